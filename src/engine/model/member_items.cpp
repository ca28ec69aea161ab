/*
 * Implements the member and structural items declared in member_items.h. Declaration texts come
 * from the item's Language(), which formats them per source language. CopyBasics and
 * WriteProperties chain down the class hierarchy: each level first runs its base and then handles
 * its own fields. A level copies its fields only when dynamic_cast shows the source has the same
 * class, so copying from another item kind transfers only the shared base part. WriteProperties
 * appends name/text pairs base first, so a derived item's list always begins with its base's
 * entries.
 */
#include "engine/model/member_items.h"

#include "engine/model/source_language.h"

namespace wf {

// --- TMemberItem

std::string TMemberItem::DataNameText() const {
    // Only C# turns an empty type into "void". Other languages return the empty text, and so does
    // a C# item whose type is set.
    if (dataName_.empty() && Language().Kind() == lanCSharp) return "void";
    return dataName_.Str();
}

void TMemberItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    // The source may be any code item. When it is not a member, only the TCodeItem basics above
    // are copied and the type and DispID here keep their old values.
    if (auto* s = dynamic_cast<const TMemberItem*>(&source)) {
        dataName_ = s->dataName_;
        SetDispID(s->DispID());
    }
}

void TMemberItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("DataName", dataName_.Str());
    t.emplace_back("DispID", std::string(DispID()));
    std::string ref;
    // Written as the property name plus ":write" or ":read", for example "Count:read". It stays
    // empty when there is no link, or when the link has no property.
    if (const TPropertyLink* link = PropRef(); link && link->Property)
        ref = link->Property->Name() + (link->IsWriter ? ":write" : ":read");
    t.emplace_back("PropRef", ref);
}

// --- TFieldItem

std::string TFieldItem::GetDeclaration() const {
    return Language().FieldDeclaration(*this);
}

uint32_t TFieldItem::AttributeFlags() const {
    uint32_t flags = TCodeItem::AttributeFlags();
    // Bit 0x1 marks a static field and bit 0x2 a constant or resourcestring. A field has a single
    // kind, so the two bits are never set together.
    if (fieldKind_ == fkStatic) flags |= 0x1;
    if (fieldKind_ == fkConst || fieldKind_ == fkResourceString) flags |= 0x2;
    return flags;
}

void TFieldItem::CopyBasics(const TCodeItem& source) {
    TMemberItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TFieldItem*>(&source)) {
        initializer_ = s->initializer_;
        directives_ = s->directives_;
        fieldKind_ = s->fieldKind_;
    }
}

void TFieldItem::WriteProperties(TPropertyList& t) const {
    TMemberItem::WriteProperties(t);
    // The directive set is written as text over its first 4 bit positions, each named by
    // FieldDirectiveName.
    t.emplace_back("Directives", SetText(directives_, 4, [](int i) {
                       return std::string(FieldDirectiveName(TFieldDirective(i)));
                   }));
    t.emplace_back("FieldKind", std::string(FieldKindName(fieldKind_)));
    t.emplace_back("Initializer", initializer_.Str());
}

// --- TPropertyItem

TPropertyItem::TTexts& TPropertyItem::Texts() {
    // Allocated on the first write. The getters in the header return "" while the block is null,
    // so reading never allocates.
    if (!texts_) texts_ = std::make_unique<TTexts>();
    return *texts_;
}

void TPropertyItem::CopyPropertyTo(TPropertyItem& target) const {
    // CopyBasics runs first so that the member data is in place. The qualified call then runs
    // TCodeItem's own Assign, even if the target's class overrides Assign.
    target.CopyBasics(*this);
    target.TCodeItem::Assign(*this);
}

std::string TPropertyItem::GetDeclaration() const {
    return Language().PropertyDeclaration(*this);
}

uint32_t TPropertyItem::AttributeFlags() const {
    uint32_t flags = TCodeItem::AttributeFlags();
    if (classProperty_) flags |= 0x1;
    if (HasDirective(prArray)) flags |= 0x2;
    return flags;
}

void TPropertyItem::CopyBasics(const TCodeItem& source) {
    TMemberItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TPropertyItem*>(&source)) {
        readSpec_ = s->readSpec_;
        writeSpec_ = s->writeSpec_;
        directives_ = s->directives_;
        defaultSpec_ = s->defaultSpec_;
        classProperty_ = s->classProperty_;
        addRemove_ = s->addRemove_;
        // The rare texts are copied deeply, so the two items never share a block. A source without
        // the block clears the target's block.
        texts_ = s->texts_ ? std::make_unique<TTexts>(*s->texts_) : nullptr;
    }
}

void TPropertyItem::WriteProperties(TPropertyList& t) const {
    TMemberItem::WriteProperties(t);
    t.emplace_back("ArrayStr", std::string(ArrayStr()));
    t.emplace_back("DefaultSpec", std::string(DefaultSpecifierName(defaultSpec_)));
    t.emplace_back("DefaultStr", std::string(DefaultStr()));
    // The property directive set spans 16 bit positions.
    t.emplace_back("Directives", SetText(directives_, 16, [](int i) {
                       return std::string(PropertyDirectiveName(TPropertyDirective(i)));
                   }));
    t.emplace_back("ImplementsStr", std::string(ImplementsStr()));
    t.emplace_back("IndexStr", std::string(IndexStr()));
    t.emplace_back("NotifyStr", std::string(NotifyStr()));
    t.emplace_back("ReadSpec", readSpec_.Str());
    t.emplace_back("StorageStr", std::string(StorageStr()));
    t.emplace_back("WriteSpec", writeSpec_.Str());
    t.emplace_back("IsClassProperty", BoolText(classProperty_));
}

void TEventItem::CopyBasics(const TCodeItem& source) {
    TPropertyItem::CopyBasics(source);
    // The initializer is copied only from another event. Copying from a plain property leaves the
    // target's initializer as it was.
    if (auto* s = dynamic_cast<const TEventItem*>(&source)) initializer_ = s->initializer_;
}

void TEventItem::WriteProperties(TPropertyList& t) const {
    TPropertyItem::WriteProperties(t);
    t.emplace_back("Initializer", initializer_.Str());
}

// --- TResClauseItem

std::string TResClauseItem::GetDeclaration() const {
    // Builds "<kind> <name> = <impl>;". If MethodKindName gives "procedure", the name "IFoo.Bar"
    // and the impl method "DoBar" yield "procedure IFoo.Bar = DoBar;".
    return std::string(Language().MethodKindName(methodKind_)) + " " + Name() + " = " +
           implMethod_.Str() + ";";
}

void TResClauseItem::CopyBasics(const TCodeItem& source) {
    TMemberItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TResClauseItem*>(&source)) {
        implMethod_ = s->implMethod_;
        methodKind_ = s->methodKind_;
    }
}

void TResClauseItem::WriteProperties(TPropertyList& t) const {
    TMemberItem::WriteProperties(t);
    t.emplace_back("ImplMethod", implMethod_.Str());
    t.emplace_back("MethodKind", std::string(MethodKindName(methodKind_)));
}

// --- Structural items

std::string TVisibilityItem::GetDeclaration() const {
    // The default visibility has no heading word, so its declaration is empty.
    if (Visibility() == scDefault) return {};
    return std::string(Language().VisibilityName(Visibility()));
}

std::string TCodeSectionItem::GetDeclaration() const {
    return std::string(CodeSectionKindText(sectionKind_));
}

void TCodeSectionItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TCodeSectionItem*>(&source)) sectionKind_ = s->sectionKind_;
}

void TCodeSectionItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("SectionKind", std::string(CodeSectionKindName(sectionKind_)));
}

} // namespace wf

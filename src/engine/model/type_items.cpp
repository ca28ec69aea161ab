/*
 * Implements the type items. Each type is kept registered in the type list of the module reached
 * through its owners, and is moved between lists as its owner chain changes. Declaration texts and
 * classifier kinds are asked of the item's language. Attribute flags are built from the base flags
 * plus subclass bits. CopyBasics and WriteProperties each run the TCodeItem version first, then
 * handle the subclass fields; CopyBasics copies those only when the source is the same class or
 * derived from it.
 */
#include "engine/model/type_items.h"

#include "engine/model/module_item.h"
#include "engine/model/source_language.h"

namespace wf {

// --- TTypeItem

TTypeItem::~TTypeItem() {
    // A destroyed type leaves its module's list, so that list does not keep a pointer to the freed
    // item.
    if (typeListModule_) typeListModule_->UnregisterType(this);
}

void TTypeItem::OwnerChanged() {
    // Owners are told first, so the registration of the scope above is current.
    TModuleItem* module = ModuleThroughScopes(Owner());
    // Moving between two scopes of the same module keeps the existing registration untouched.
    if (module == typeListModule_) return;
    // The item leaves the old module's list before joining the new one; a null module, meaning
    // detached, only unregisters.
    if (typeListModule_) typeListModule_->UnregisterType(this);
    typeListModule_ = module;
    if (module) module->RegisterType(this);
}

// --- TClassItem

TClassItem::TClassItem() : TTypeItem(ckClass) {
    // Class items start with public visibility.
    SetVisibility(scPublic);
}

void TClassItem::SetClassKind(TClassKind k) {
    // Kind is derived from the class kind here, so calling this setter keeps the two consistent.
    classKind_ = k;
    SetKind(ItemKindOfClassKind(k));
}

TClassifierKind TClassItem::Classifier() const {
    // The language maps the class kind to a classifier; Pascal and C# each override that mapping.
    return Language().Classifier(classKind_);
}

std::string TClassItem::GetDeclaration() const {
    return Language().ClassDeclaration(*this);
}

uint32_t TClassItem::AttributeFlags() const {
    // Bits 0x1 abstract, 0x2 sealed and 0x4 stub are ORed onto the base flags; a sealed stub adds
    // 0x6.
    uint32_t flags = TCodeItem::AttributeFlags();
    if (HasDirective(cldAbstract)) flags |= 0x1;
    if (HasDirective(cldSealed)) flags |= 0x2;
    if (stub_) flags |= 0x4;
    return flags;
}

void TClassItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    // A source of another class gives only the base fields; the class fields below stay as they
    // were.
    if (auto* s = dynamic_cast<const TClassItem*>(&source)) {
        ancestor_ = s->ancestor_;
        additionalAncestors_ = s->additionalAncestors_;
        interfaces_ = s->interfaces_;
        guid_ = s->guid_;
        directives_ = s->directives_;
        // Goes through SetClassKind so that Kind is updated along with classKind_.
        SetClassKind(s->classKind_);
        warnings_ = s->warnings_;
        forwardDecl_ = s->forwardDecl_;
        normalized_ = s->normalized_;
        stub_ = s->stub_;
    }
}

void TClassItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("Ancestor", ancestor_.Str());
    t.emplace_back("AdditionalAncestors", additionalAncestors_.Str());
    t.emplace_back("Interfaces", interfaces_.Str());
    t.emplace_back("ClassKind", std::string(ClassKindName(classKind_)));
    t.emplace_back("Directives", SetText(directives_, 9, [](int i) {
                       return std::string(ClassDirectiveName(TClassDirective(i)));
                   }));
    t.emplace_back("ForwardDecl", BoolText(forwardDecl_));
    t.emplace_back("GUID", guid_.Str());
    t.emplace_back("Normalized", BoolText(normalized_));
    t.emplace_back("Stub", BoolText(stub_));
    t.emplace_back("Warnings", SetText(warnings_, 4, [](int i) {
                       return std::string(ClassItemWarningName(TClassItemWarning(i)));
                   }));
}

// --- TDelegateItem

TDelegateItem::TDelegateItem(TCodeItemKind kind) : TTypeItem(kind) {
    // The constructor's kind passes through the same check as later changes, so an unsupported
    // kind becomes ckDelegate.
    SetDelegateKind(kind);
    SetVisibility(scPublic);
}

void TDelegateItem::SetDelegateKind(TCodeItemKind kind) {
    // Example: a kind outside kDelegateKinds, such as ckClass, leaves the item with Kind
    // ckDelegate.
    SetKind(InKinds(kDelegateKinds, kind) ? kind : ckDelegate);
}

std::string TDelegateItem::GetDeclaration() const {
    return Language().DelegateDeclaration(*this);
}

uint32_t TDelegateItem::AttributeFlags() const {
    // 0x8 marks only ckDelegate items, not function pointers or method references.
    return TCodeItem::AttributeFlags() | (Kind() == ckDelegate ? 0x8u : 0u);
}

void TDelegateItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TDelegateItem*>(&source)) {
        // Uses the setter so the copied kind is checked against kDelegateKinds again.
        SetDelegateKind(s->Kind());
        dataName_ = s->dataName_;
        parameters_ = s->parameters_;
        callConvention_ = s->callConvention_;
        directives_ = s->directives_;
        methodKind_ = s->methodKind_;
    }
}

void TDelegateItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("CallConvention", std::string(CallConventionName(callConvention_)));
    t.emplace_back("DataName", dataName_.Str());
    t.emplace_back("Directives", SetText(directives_, 2, [](int i) {
                       return std::string(DelegateDirectiveName(TDelegateDirective(i)));
                   }));
    t.emplace_back("MethodKind", std::string(MethodKindName(methodKind_)));
    t.emplace_back("Parameters", parameters_.Str());
}

// --- Enumerations

uint32_t TEnumItem::AttributeFlags() const {
    // Adds 0x10 when the enumeration carries the eoFlags directive.
    return TCodeItem::AttributeFlags() | (Has(directives_, eoFlags) ? 0x10u : 0u);
}

void TEnumItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TEnumItem*>(&source)) {
        baseType_ = s->baseType_;
        directives_ = s->directives_;
    }
}

void TEnumItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("BaseType", baseType_.Str());
    t.emplace_back("Directives", SetText(directives_, 2, [](int i) {
                       return std::string(EnumDirectiveName(TEnumDirective(i)));
                   }));
}

void TEnumValueItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TEnumValueItem*>(&source)) initializer_ = s->initializer_;
}

void TEnumValueItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("Initializer", initializer_.Str());
}

// --- TUnhandledTypeItem

void TUnhandledTypeItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TUnhandledTypeItem*>(&source)) text_ = s->text_;
}

void TUnhandledTypeItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("DeclarationText", text_.Str());
}

} // namespace wf

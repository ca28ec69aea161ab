/*
 * Implements the module root of the code model, its section, uses-clause, namespace and
 * single-line tag items. A module keeps a flat list of its type items, and each type stores its
 * own index and a back pointer into that list. TTypeListBatch is a per-thread scope: while one is
 * active, unregistering a type leaves a null hole instead of erasing, the module is queued once,
 * and the outermost batch's destructor compacts every queued list. Modules also assign source
 * regions to their items, shift their line data on edits, and render their own declaration text.
 */
#include "engine/model/module_item.h"

#include "common/format.h"
#include "common/text.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

TModuleItem::TModuleItem() : TCodeItem(ckModule) {
    // A module item is always public.
    SetVisibility(scPublic);
}

// --- TTypeListBatch

TTypeListBatch*& TTypeListBatch::Active() {
    // One active batch per thread. Batches on other threads neither see nor affect it.
    thread_local TTypeListBatch* active = nullptr;
    return active;
}

TTypeListBatch::TTypeListBatch() {
    // A nested batch does nothing, so only the outermost one owns the pending list and compacts it
    // on exit.
    if (Active()) return;
    Active() = this;
    outermost_ = true;
}

TTypeListBatch::~TTypeListBatch() {
    if (!outermost_) return;
    // Active is cleared before compacting, so any unregistration from here on erases directly
    // instead of adding new holes.
    Active() = nullptr;
    for (TModuleItem* m : modules_) m->CloseTypeGaps();
}

// --- TModuleItem

TModuleItem::~TModuleItem() {
    // The type list dies with the module; the type items must not reach back into it.
    for (TTypeItem* t : types_)
        if (t) t->typeListModule_ = nullptr;
    // The type items may outlive the module, so their back pointers are cleared first.
    types_.clear();
    // A module with holes is in the pending list. It is removed so the batch never compacts a
    // destroyed module.
    if (typeGaps_ && TTypeListBatch::Active()) {
        auto& pending = TTypeListBatch::Active()->modules_;
        pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    }
    typeGaps_ = 0;
    FreeChildren();
}

// Same detachment as the destructor. Because types_ is emptied before the base frees the children,
// any UnregisterType reached during that freeing returns at its range check.
void TModuleItem::FreeChildren() {
    for (TTypeItem* t : types_)
        if (t) t->typeListModule_ = nullptr;
    types_.clear();
    if (typeGaps_ && TTypeListBatch::Active()) {
        auto& pending = TTypeListBatch::Active()->modules_;
        pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    }
    typeGaps_ = 0;
    TCodeItem::FreeChildren();
}

void TModuleItem::RegisterType(TTypeItem* type) {
    // The index is the slot the type is about to occupy. For example, the third registered type
    // gets index 2.
    type->typeListIndex_ = types_.size();
    types_.push_back(type);
}

void TModuleItem::UnregisterType(TTypeItem* type) {
    const size_t i = type->typeListIndex_;
    // A stale index, or a type not held at its slot, makes this a no-op. Unregistering twice is
    // harmless.
    if (i >= types_.size() || types_[i] != type) return;
    if (TTypeListBatch* batch = TTypeListBatch::Active()) {
        types_[i] = nullptr;
        // typeGaps_ counts holes, and the module joins the batch's list only on its first hole.
        // For example, [A,B,C] without A becomes [null,B,C] with gaps 1.
        if (typeGaps_++ == 0) batch->modules_.push_back(this);
        return;
    }
    // Without a batch, the entry is erased and every later type is renumbered. For example,
    // removing A from [A,B,C] leaves B at 0 and C at 1, which costs linear time per removal.
    types_.erase(types_.begin() + std::ptrdiff_t(i));
    for (size_t k = i; k < types_.size(); ++k)
        if (types_[k]) types_[k]->typeListIndex_ = k;
}

void TModuleItem::CloseTypeGaps() {
    // A stable compaction: [null,B,null,D] becomes [B,D], with B at index 0 and D at index 1.
    size_t kept = 0;
    for (TTypeItem* t : types_)
        if (t) {
            t->typeListIndex_ = kept;
            types_[kept++] = t;
        }
    types_.resize(kept);
    typeGaps_ = 0;
}

int TModuleItem::IndexOfType(std::string_view name, TCodeItemKinds kinds) const {
    // A linear scan that returns the first type whose kind is in the mask and whose match name
    // equals name under the module language's comparison rules, or -1 if none does.
    const TSourceLanguage& lang = Language();
    for (size_t i = 0; i < types_.size(); ++i)
        if (InKinds(kinds, types_[i]->Kind()) && lang.SameNames(types_[i]->GetMatchName(), name))
            return int(i);
    return -1;
}

TTypeItem* TModuleItem::FindType(std::string_view name, TCodeItemKinds kinds) const {
    int i = IndexOfType(name, kinds);
    return i >= 0 ? types_[size_t(i)] : nullptr;
}

void TModuleItem::AssignRegions() {
    TSourceRegion* root = &rootRegion_;
    // An explicit stack instead of recursion, so deep trees cannot overflow the call stack. The
    // visiting order does not matter because each item is assigned independently.
    std::vector<TCodeItem*> stack{this};
    while (!stack.empty()) {
        TCodeItem* item = stack.back();
        stack.pop_back();
        // Items without a line, or a root with no child regions, get the root. Otherwise the item
        // gets the innermost region containing its line.
        item->SetRegion(item->LineNr() >= 0 && root->ChildCount() ? root->Innermost(item->LineNr())
                                                                  : root);
        item->ForEachChild([&](TCodeItem* c) { stack.push_back(c); });
    }
}

void TModuleItem::Reset(bool keepDocs) {
    // Returns the module to its unparsed state. Docs survive only when keepDocs is set.
    FreeChildren();
    SetName({});
    SetLineNr(-1);
    SetItemStartPos(0);
    SetPrologLine(-1);
    SetHeaderEnd(kUnknownLine, 0);
    SetEnd(-1, 0);
    intfLineNr_ = implLineNr_ = -1;
    moduleType_ = mtNone;
    if (!keepDocs) docs_.clear();
    rootRegion_.Clear();
    anonymousMethodLines_.clear();
    lineMap_.Clear();
    designInfo_.reset();
}

std::string TModuleItem::GetDeclaration() const {
    auto keyword = ModuleTypeText(moduleType_);
    // For example, mtUnit with name Foo gives "unit Foo;". mtNone and mtUnknown give just "Foo",
    // because their keyword is empty.
    return keyword.empty() ? Name() : std::string(keyword) + " " + Name() + ";";
}

void TModuleItem::ShiftLines(const TLineShifts& shifts) {
    // The base shifts the common item lines. The module then shifts its own section lines, each
    // top-level region, and the line map.
    TCodeItem::ShiftLines(shifts);
    ShiftLine(intfLineNr_, shifts);
    ShiftLine(implLineNr_, shifts);
    for (int i = 0; i < rootRegion_.ChildCount(); ++i) rootRegion_.Child(i)->Shift(shifts);
    for (const TLineShifts::TShift& s : shifts.Shifts()) {
        // A positive delta is an insertion. Zero or a negative delta is passed as a deletion of
        // -Delta lines.
        if (s.Delta > 0)
            lineMap_.LinesInserted(s.FromLine, s.Delta);
        else
            lineMap_.LinesDeleted(s.FromLine, -s.Delta);
    }
}

void TModuleItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("ModuleType", std::string(ModuleTypeName(moduleType_)));
    t.emplace_back("IntfLineNr", std::to_string(intfLineNr_));
    t.emplace_back("ImplLineNr", std::to_string(implLineNr_));
    t.emplace_back("TypeCount", std::to_string(types_.size()));
    t.emplace_back("Language", std::string(Language().KindText()));
}

// --- TModuleSectionItem

TModuleSectionItem::TModuleSectionItem(TModuleSectionKind section) : TCodeItem(ckModuleSection) {
    SetSection(section);
}

void TModuleSectionItem::SetSection(TModuleSectionKind s) {
    // The item's name is the section keyword. Only the interface section is public, and every
    // other section is private.
    section_ = s;
    SetName(std::string(ModuleSectionKindText(s)));
    SetVisibility(s == msInterface ? scPublic : scPrivate);
}

std::string TModuleSectionItem::GetDeclaration() const {
    return std::string(ModuleSectionKindText(section_));
}

void TModuleSectionItem::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    // When the source is not a module section, only the base data is copied and section_ is kept.
    if (auto* s = dynamic_cast<const TModuleSectionItem*>(&source)) section_ = s->section_;
}

void TModuleSectionItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("Section", std::string(ModuleSectionKindName(section_)));
}

// --- TUsesClause

void TUsesClause::AddUnit(std::string name, std::string path) {
    // Name and path are kept in parallel vectors at the same index. An empty path means the unit
    // has no explicit file.
    units_.push_back(std::move(name));
    modulePaths_.push_back(std::move(path));
}

std::string TUsesClause::UnitsText() const {
    std::vector<std::string> parts;
    parts.reserve(units_.size());
    for (size_t i = 0; i < units_.size(); ++i) {
        std::string part = units_[i];
        // The bounds check tolerates a path list shorter than the unit list. For example, units A
        // and B with paths "" and "b.pas" give "A, B in " followed by the path as QuotePascal
        // renders it.
        if (i < modulePaths_.size() && !modulePaths_[i].empty())
            part += " in " + QuotePascal(modulePaths_[i]);
        parts.push_back(std::move(part));
    }
    return Join(parts, ", ");
}

std::string TUsesClause::GetDeclaration() const {
    // The rendering depends on the module's language, so it is delegated to it.
    return Language().UsesDeclaration(*this);
}

void TUsesClause::CopyBasics(const TCodeItem& source) {
    TCodeItem::CopyBasics(source);
    if (auto* s = dynamic_cast<const TUsesClause*>(&source)) {
        units_ = s->units_;
        modulePaths_ = s->modulePaths_;
        externAlias_ = s->externAlias_;
        hasDirective_ = s->hasDirective_;
    }
}

void TUsesClause::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("ExternAlias", BoolText(externAlias_));
    t.emplace_back("HasDirective", BoolText(hasDirective_));
    t.emplace_back("Units", Join(units_, ","));
    t.emplace_back("ModulePaths", Join(modulePaths_, ","));
}

// --- Others

std::string TNameSpaceItem::GetDeclaration() const {
    return Format("namespace %s;", Name());
}

void TVlmTagData::SetLine(int32_t line, int32_t lineLength) {
    // A tag occupies exactly one line: it starts at column 1, and both the header and the item end
    // one column past the line. For example, a line length of 10 gives column 11.
    SetLineNr(line);
    SetItemStartPos(1);
    SetHeaderEnd(line, lineLength + 1);
    SetEnd(line, lineLength + 1);
}

} // namespace wf

/*
 * Implements the code item tree. Each item owns its children through a vector of unique_ptrs that
 * exists only while there are children, and it keeps rarely used values (documentation, range,
 * texts, parent link, user data) in a side structure. Most setters create that structure only when
 * the value is non-empty. Adding or removing a child sets owner_, fills in a missing language and
 * notifies the whole moved subtree. Destruction, language changes, owner notification, collection
 * and line shifts all walk the tree with explicit stacks instead of recursion. Name lookups
 * compare through the item's language, and line edits shift stored line numbers while skipping
 * subtrees that end above the edit.
 */
#include "engine/model/code_item.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/model/compact_text.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

// --- TEditable

namespace {
TEditable::TEditHook& EditHook() {
    // A single hook shared by every TEditable, created on first use; SetEditHook replaces it for
    // all of them.
    static TEditable::TEditHook hook;
    return hook;
}
} // namespace

bool TEditable::Edit() {
    // Without a hook, Edit does nothing and reports false.
    return EditHook() ? EditHook()(*this) : false;
}
void TEditable::SetEditHook(TEditHook hook) {
    EditHook() = std::move(hook);
}

std::string BoolText(bool b) {
    return b ? "True" : "False";
}

// --- Side data

struct TCodeItem::TExtra {
    // Values most items lack, kept out of TCodeItem itself. SetRange, SetPropRef and EditDocLines
    // always create this structure; the other setters create it only for a non-empty value.
    std::vector<std::string> DocLines;
    // -1 means no reference. DocRef and SetDocRef mask the index with 1, so any int selects one of
    // the two slots.
    int32_t DocRefs[2] = {-1, -1};
    TCompactText TypeConstraints;
    TCompactText DeprecationMsg;
    TCompactText QualifiedKey;
    TCompactText AuxText;
    TCompactText Rare[kRareTextCount];
    std::optional<int32_t> Indention;
    std::optional<TItemRange> Range;
    std::optional<TPropertyLink> PropRef;
    TCodeItem* ParentItem = nullptr;
    void* Data = nullptr;
};

TCodeItem::TCodeItem() = default;

TCodeItem::~TCodeItem() {
    if (children_) FreeChildren(); // most items have none: no call for them
}

TCodeItem::TExtra& TCodeItem::Extra() {
    if (!extra_) extra_ = std::make_unique<TExtra>();
    return *extra_;
}

namespace {
// The indention an item has without one of its own: that of its start column.
int32_t IndentionOfStart(int32_t itemStartPos) {
    // Start columns count from 1: an item starting at column 5 has indention 4, and a start of 0
    // or below gives 0.
    return itemStartPos > 0 ? itemStartPos - 1 : 0;
}
} // namespace

int32_t TCodeItem::Indention() const {
    if (extra_ && extra_->Indention) return *extra_->Indention;
    return IndentionOfStart(itemStartPos_);
}
void TCodeItem::SetIndention(int32_t v) {
    // Only a value that differs from the derived one is stored. With a start column of 5,
    // SetIndention(2) stores 2, while SetIndention(4) drops any stored value.
    if (v != IndentionOfStart(itemStartPos_))
        Extra().Indention = v;
    else if (extra_)
        extra_->Indention.reset();
}

TCodeItem* TCodeItem::ParentItem() const {
    return extra_ ? extra_->ParentItem : nullptr;
}
void TCodeItem::SetParentItem(TCodeItem* p) {
    // Clearing the parent of an item without side data allocates nothing; with side data present,
    // the link is simply overwritten.
    if (extra_ || p) Extra().ParentItem = p;
}

std::string_view TCodeItem::RareText(TRareText which) const {
    return extra_ ? extra_->Rare[which].View() : std::string_view();
}
void TCodeItem::SetRareText(TRareText which, std::string_view s) {
    // An empty text never creates side data, but once side data exists, an empty text clears the
    // stored one. The setters below follow the same rule.
    if (extra_ || !s.empty()) Extra().Rare[which] = s;
}

void TCodeItem::SetIsPublic(bool value) {
    // "Not public" means the language's default private visibility, not one fixed value.
    SetVisibility(value ? scPublic : Language().DefaultPrivateVisibility());
}

std::string_view TCodeItem::TypeConstraints() const {
    return extra_ ? extra_->TypeConstraints.View() : std::string_view();
}
void TCodeItem::SetTypeConstraints(std::string s) {
    if (extra_ || !s.empty()) Extra().TypeConstraints = s;
}
std::string_view TCodeItem::DeprecationMsg() const {
    return extra_ ? extra_->DeprecationMsg.View() : std::string_view();
}
void TCodeItem::SetDeprecationMsg(std::string s) {
    if (extra_ || !s.empty()) Extra().DeprecationMsg = s;
}
std::string_view TCodeItem::QualifiedKey() const {
    return extra_ ? extra_->QualifiedKey.View() : std::string_view();
}
void TCodeItem::SetQualifiedKey(std::string s) {
    if (extra_ || !s.empty()) Extra().QualifiedKey = s;
}
std::string_view TCodeItem::MatchKey() const {
    auto key = QualifiedKey();
    // The qualified key takes precedence, and the plain name is used when the key is empty.
    return key.empty() ? std::string_view(name_) : key;
}
void TCodeItem::SetAuxText(std::string s) {
    if (extra_ || !s.empty()) Extra().AuxText = s;
}
std::string TCodeItem::GetAuxText() const {
    return extra_ ? extra_->AuxText.Str() : std::string();
}

const TItemRange* TCodeItem::Range() const {
    // The pointer refers into the side data, so it no longer holds once the range is cleared or
    // the item is destroyed.
    return extra_ && extra_->Range ? &*extra_->Range : nullptr;
}
void TCodeItem::SetRange(const TItemRange& r) {
    Extra().Range = r;
}
void TCodeItem::ClearRange() {
    if (extra_) extra_->Range.reset();
}

void* TCodeItem::Data() const {
    return extra_ ? extra_->Data : nullptr;
}
void TCodeItem::SetData(void* data) {
    if (extra_ || data) Extra().Data = data;
}

const std::vector<std::string>* TCodeItem::DocLines() const {
    // An empty list is reported as null, the same as no documentation.
    return extra_ && !extra_->DocLines.empty() ? &extra_->DocLines : nullptr;
}
std::vector<std::string>& TCodeItem::EditDocLines() {
    // This always creates side data, even if the caller adds nothing.
    return Extra().DocLines;
}
int32_t TCodeItem::DocRef(int i) const {
    return extra_ ? extra_->DocRefs[i & 1] : -1;
}
void TCodeItem::SetDocRef(int i, int32_t ref) {
    if (extra_ || ref >= 0) Extra().DocRefs[i & 1] = ref;
}
void TCodeItem::GetDocumentation(std::vector<std::string>& lines) const {
    if (auto* doc = DocLines()) lines.insert(lines.end(), doc->begin(), doc->end());
}

const TPropertyLink* TCodeItem::PropRef() const {
    return extra_ && extra_->PropRef ? &*extra_->PropRef : nullptr;
}
void TCodeItem::SetPropRef(const TPropertyLink& link) {
    Extra().PropRef = link;
}

// --- Language

const TSourceLanguage& TCodeItem::Language() const {
    // The first language set on the item or on one of its owners wins; if none is set, the default
    // language applies.
    for (const TCodeItem* p = this; p; p = p->owner_)
        if (p->language_) return *p->language_;
    return DefaultLanguage();
}

void TCodeItem::SetLanguage(const TSourceLanguage* language) {
    const TSourceLanguage* old = language_;
    language_ = language;
    // Only children that had the old language, or none, follow the change.
    ForEachChild([&](TCodeItem* c) { c->SetLanguageTree(old, language); });
}

void TCodeItem::SetLanguageTree(const TSourceLanguage* from, const TSourceLanguage* to) {
    // Trees may be deeper than the call stack allows: walked with a stack of their own.
    std::vector<TCodeItem*> pending{this};
    while (!pending.empty()) {
        TCodeItem* item = pending.back();
        pending.pop_back();
        // A child with a language of its own keeps it, and its subtree is not visited either.
        if (item->language_ != from && item->language_ != nullptr) continue;
        item->language_ = to;
        item->ForEachChild([&](TCodeItem* c) { pending.push_back(c); });
    }
}

// --- Children

TCodeItem* TCodeItem::Child(int i) const {
    // A negative index, an index past the end and an item without children all throw.
    if (!children_ || i < 0 || size_t(i) >= children_->size())
        throw std::out_of_range(Format("List index out of bounds (%d)", i));
    return (*children_)[size_t(i)].get();
}

int TCodeItem::IndexOfChild(const TCodeItem* item) const {
    // Only direct children are found; any other item gives -1.
    if (!children_ || !item || item->owner_ != this) return -1;
    for (size_t i = 0; i < children_->size(); ++i)
        if ((*children_)[i].get() == item) return int(i);
    return -1;
}

TCodeItem* TCodeItem::NextSibling() const {
    if (!owner_) return nullptr;
    int i = owner_->IndexOfChild(this);
    // Each call scans the owner's list, so walking all siblings this way takes quadratic time.
    return i >= 0 && i + 1 < owner_->ChildCount() ? owner_->Child(i + 1) : nullptr;
}

TCodeItem* TCodeItem::PreviousSibling() const {
    if (!owner_) return nullptr;
    int i = owner_->IndexOfChild(this);
    return i > 0 ? owner_->Child(i - 1) : nullptr;
}

TCodeItem* TCodeItem::AddChild(std::unique_ptr<TCodeItem> item) {
    if (!item) return nullptr;
    // An item that already has an owner must first be detached, through RemoveChild or SetOwner.
    if (item->owner_) throw std::logic_error("AddChild: the item has an owner");
    if (!children_) children_ = std::make_unique<std::vector<std::unique_ptr<TCodeItem>>>();
    TCodeItem* raw = item.get();
    raw->owner_ = this;
    // A child without a language takes the one resolved here, so it keeps that language even after
    // a later move.
    if (!raw->language_) raw->language_ = &Language();
    children_->push_back(std::move(item));
    // The item is notified only after it is in the list, so OwnerChanged already sees it among its
    // owner's children.
    raw->NotifySubtreeOwnerChanged();
    return raw;
}

std::unique_ptr<TCodeItem> TCodeItem::RemoveChild(TCodeItem* item) {
    if (!children_ || !item || item->owner_ != this) return nullptr;
    for (size_t i = children_->size(); i-- > 0;) {
        if ((*children_)[i].get() != item) continue;
        std::unique_ptr<TCodeItem> out = std::move((*children_)[i]);
        children_->erase(children_->begin() + std::ptrdiff_t(i));
        // The vector is dropped when it becomes empty, so "no children" always means a null
        // pointer; the destructor and many getters test exactly that.
        if (children_->empty()) children_.reset();
        out->owner_ = nullptr;
        out->NotifySubtreeOwnerChanged();
        return out;
    }
    return nullptr;
}

std::unique_ptr<TCodeItem> TCodeItem::SetOwner(TCodeItem* newOwner) {
    // A move to the current owner does nothing and returns null.
    if (newOwner == owner_) return nullptr;
    std::unique_ptr<TCodeItem> self;
    if (owner_) self = owner_->RemoveChild(this);
    // With no new owner, the detached item is handed back to the caller, who now owns it.
    if (!newOwner) return self;
    // A root has no owner to release it from, so there is no unique_ptr to pass to the new owner.
    if (!self) throw std::logic_error("SetOwner: a root item cannot be moved by itself");
    newOwner->AddChild(std::move(self));
    return nullptr;
}

TModuleItem* TCodeItem::ModuleThroughScopes(TCodeItem* item) {
    // The search walks up through parents. An item whose parent is also its owner may report its
    // module directly through KnownModule.
    for (TCodeItem* p = item; p; p = p->Parent()) {
        if (p->kind_ == ckModule) return static_cast<TModuleItem*>(p);
        TModuleItem* known = nullptr;
        if (p->Parent() == p->Owner() && p->KnownModule(known)) return known;
    }
    return nullptr;
}

void TCodeItem::NotifySubtreeOwnerChanged() {
    // Parents first: a nested item finds its module through the scopes above it. Types leaving a
    // module's list leave gaps that are closed once, after the whole subtree.
    TTypeListBatch batch;
    // Most items are added while the parser builds them, before they have children.
    if (!children_ || children_->empty()) {
        OwnerChanged();
        return;
    }
    std::vector<TCodeItem*> pending{this};
    while (!pending.empty()) {
        TCodeItem* item = pending.back();
        pending.pop_back();
        item->OwnerChanged();
        if (item->children_)
            for (auto c = item->children_->rbegin(); c != item->children_->rend(); ++c)
                pending.push_back(c->get());
    }
}

void TCodeItem::FreeChildren() {
    if (!children_) return;
    // Destroyed without recursion (a tree may be deeper than the call stack allows): an item is
    // freed once its own children are gone. Last to first, so that back references (type lists)
    // are removed from the end.
    TTypeListBatch batch;
    std::vector<std::unique_ptr<TCodeItem>> pending;
    // Traced for A with children B and C, where B holds D: the stack is [B, C]; C has no children
    // and is destroyed; B's child D is moved up, giving [B, D]; D is destroyed and then B. Each
    // item is destroyed only after its children are moved out, so its own destructor finds no
    // children and does not recurse.
    for (auto& c : *children_) pending.push_back(std::move(c));
    children_.reset();
    while (!pending.empty()) {
        TCodeItem* top = pending.back().get();
        if (top->children_ && !top->children_->empty()) {
            for (auto& c : *top->children_) pending.push_back(std::move(c));
            top->children_.reset();
            continue;
        }
        // The owner link is cleared before the item is destroyed.
        top->owner_ = nullptr;
        pending.pop_back();
    }
}

void TCodeItem::SortChildren(const std::function<bool(const TCodeItem*, const TCodeItem*)>& less) {
    if (ChildCount() < 2) return;
    // A stable sort keeps items that compare equal in their current order.
    std::stable_sort(children_->begin(), children_->end(),
                     [&](const auto& a, const auto& b) { return less(a.get(), b.get()); });
}

// --- Navigation

TModuleItem* TCodeItem::Module() const {
    // The search starts with the item itself, so a module returns itself.
    for (const TCodeItem* p = this; p; p = p->Parent())
        if (p->kind_ == ckModule) return static_cast<TModuleItem*>(const_cast<TCodeItem*>(p));
    return nullptr;
}

TCodeItem* TCodeItem::EnclosingType() const {
    // Unlike Module, the search starts with the parent, so a type is never its own enclosing type.
    for (TCodeItem* p = Parent(); p; p = p->Parent())
        if (InKinds(kTypeKinds, p->kind_)) return p;
    return nullptr;
}

TCodeItem* TCodeItem::ScopeItem() const {
    // A routine implementation's scope is that of its declaration (the class it belongs to).
    const TCodeItem* p = this;
    // The walk stops after 1024 steps and returns null, so declaration links that lead back into a
    // loop cannot hang it.
    for (int guard = 0; p && guard < 1024; ++guard) {
        TCodeItem* parent = p->Parent();
        if (!parent) return nullptr;
        if (InKinds(kScopeKinds, parent->kind_)) {
            auto* proc = dynamic_cast<const TProcItem*>(p);
            // A method implementation continues from its declaration, so its scope is that of the
            // declaring class rather than of the place where it is written.
            if (proc && p->kind_ == ckMethodImpl && proc->DeclItem()) {
                p = proc->DeclItem();
                continue;
            }
            return parent;
        }
        p = parent;
    }
    return nullptr;
}

bool TCodeItem::IsAncestorOf(const TCodeItem* item) const {
    for (const TCodeItem* p = item ? item->Parent() : nullptr; p; p = p->Parent())
        if (p == this) return true;
    return false;
}

std::string TCodeItem::QualifiedName() const {
    std::string s = name_;
    // The module's name is left out. For example, method M in class TFoo in a module gives
    // "TFoo.M".
    for (const TCodeItem* p = Parent(); p && InKinds(kScopeKinds, p->kind_) && p->kind_ != ckModule;
         p = p->Parent())
        s = p->name_ + "." + s;
    return s;
}

std::string TCodeItem::QualifiedKeyName() const {
    // The same walk as QualifiedName, but each part is a match key, which is the qualified key
    // when one is set.
    std::string s(MatchKey());
    for (const TCodeItem* p = Parent(); p && InKinds(kScopeKinds, p->kind_) && p->kind_ != ckModule;
         p = p->Parent())
        s = std::string(p->MatchKey()) + "." + s;
    return s;
}

// --- Lookup

int TCodeItem::IndexOfName(std::string_view name) const {
    if (!children_) return -1;
    const TSourceLanguage& lang = Language();
    // The first child whose match name the language considers the same wins.
    for (size_t i = 0; i < children_->size(); ++i)
        if (lang.SameNames((*children_)[i]->GetMatchName(), name)) return int(i);
    return -1;
}

int TCodeItem::IndexOfNameInKinds(std::string_view name, TCodeItemKinds kinds) const {
    if (!children_) return -1;
    const TSourceLanguage& lang = Language();
    for (size_t i = 0; i < children_->size(); ++i) {
        const TCodeItem* c = (*children_)[i].get();
        if (InKinds(kinds, c->kind_) && lang.SameNames(c->GetMatchName(), name)) return int(i);
    }
    return -1;
}

TCodeItem* TCodeItem::FindChild(std::string_view name, TCodeItemKinds kinds) const {
    int i = IndexOfNameInKinds(name, kinds);
    return i >= 0 ? Child(i) : nullptr;
}

void TCodeItem::CollectItems(TCodeItemList& list, TCodeItemKinds kinds) const {
    // In a language without nested scopes, only direct children are collected.
    const bool nested = Language().NestedScopes();
    // Depth first in child order, with a stack of child positions instead of recursion.
    std::vector<std::pair<const TCodeItem*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        auto& [item, next] = pending.back();
        if (next >= item->ChildCount()) {
            pending.pop_back();
            continue;
        }
        // The counter is advanced before push_back, because push_back may move the stack's
        // elements and so invalidate the reference taken above.
        TCodeItem* c = (*item->children_)[size_t(next++)].get();
        if (InKinds(kinds, c->kind_)) list.push_back(c);
        if (nested && InKinds(kScopeKinds, c->kind_)) pending.push_back({c, 0});
    }
}

// --- Positions

TCodeItem* TCodeItem::ItemAtLine(int32_t line) {
    auto contains = [line](const TCodeItem* item) {
        // An item with a negative line number holds no lines.
        return item->lineNr_ >= 0 && line >= item->FirstLine() && line <= item->LastLine();
    };
    if (!contains(this)) return nullptr;
    // The first child holding the line, descended into without recursion.
    TCodeItem* item = this;
    for (;;) {
        TCodeItem* hit = nullptr;
        if (item->children_)
            for (auto& c : *item->children_)
                if (contains(c.get())) {
                    hit = c.get();
                    break;
                }
        // The descent ends at the deepest item that still holds the line; among siblings, the
        // first one holding it is taken.
        if (!hit) return item;
        item = hit;
    }
}

namespace {
bool Before(int32_t line, int32_t col, int32_t refLine, int32_t refCol) {
    return line < refLine || (line == refLine && col < refCol);
}
bool ContainsLine(const TCodeItem& item, int32_t line) {
    return item.LineNr() >= 0 && line >= item.FirstLine() && line <= item.LastLine();
}
} // namespace

TCodeItem* TCodeItem::ItemAt(int32_t line, int32_t col) {
    if (!ContainsLine(*this, line)) return nullptr;
    TCodeItem* item = this;
    for (;;) {
        if (!item->children_) return item;
        // A position before the item's range start, or else before the end of its heading, belongs
        // to the item itself and not to any child.
        if (const TItemRange* r = item->Range()) {
            if (Before(line, col, r->Line1, r->Col1)) return item;
        } else if (item->HeaderEndLine() >= 0 &&
                   Before(line, col, item->HeaderEndLine(), item->headerEndPos_)) {
            return item;
        }
        TCodeItem* child = item->ChildAt(line, col);
        if (!child) return item;
        item = child;
    }
}

TCodeItem* TCodeItem::ChildAt(int32_t line, int32_t col) const {
    if (!children_) return nullptr;
    TCodeItem* first = nullptr;
    TCodeItem* lastStarted = nullptr;
    for (auto& c : *children_) {
        if (!ContainsLine(*c, line)) continue;
        if (!first) first = c.get();
        // A child that began on an earlier line has started whatever its column: a type whose
        // heading follows "type" on its line still holds the members below it.
        if (c->lineNr_ < line || c->itemStartPos_ - 1 <= col) lastStarted = c.get();
    }
    // If no child holding the line has started at the column, the first one holding the line is
    // taken.
    return lastStarted ? lastStarted : first;
}

void TCodeItem::ShiftLines(const TLineShifts& shifts) {
    // Every stored line number goes through ShiftLine, including the range's lines when there is a
    // range.
    ShiftLine(lineNr_, shifts);
    ShiftLine(prologLine_, shifts);
    ShiftLine(headerEndLineValue_, shifts);
    ShiftLine(endLineValue_, shifts);
    if (extra_ && extra_->Range) {
        ShiftLine(extra_->Range->Line1, shifts);
        ShiftLine(extra_->Range->Line2, shifts);
    }
}

// Children lie within their parent's lines, so a child that ends above the edit keeps all of its
// own and its children's lines: its subtree need not be visited.
static bool EndsAbove(const TCodeItem* item, int32_t fromLine) {
    const int32_t last = item->LastLine();
    return last >= 0 && last < fromLine && item->LineNr() >= 0;
}

void TCodeItem::ShiftTree(const TCodeItem* except, const TLineShifts& shifts) {
    const int32_t fromLine = shifts.FirstLine();
    std::vector<TCodeItem*> pending{this};
    while (!pending.empty()) {
        TCodeItem* item = pending.back();
        pending.pop_back();
        // Decided before the item moves, as its parent decided for it.
        item->ForEachChild([&](TCodeItem* c) {
            // The children are judged before this item's lines move, by the line limits they
            // already have.
            if (!EndsAbove(c, fromLine)) pending.push_back(c);
        });
        // The excepted item keeps its own lines, but its children are still visited and shifted.
        if (item != except) item->ShiftLines(shifts);
    }
}

void TCodeItem::LinesInserted(const TCodeItem* except, int32_t fromLine, int32_t count) {
    // A count of zero or below changes nothing.
    if (count <= 0) return;
    ShiftTree(except, TLineShifts(fromLine, count));
}

void TCodeItem::LinesDeleted(const TCodeItem* except, int32_t fromLine, int32_t count) {
    if (count <= 0) return;
    // A deletion is handled as a negative shift from the same first line.
    ShiftTree(except, TLineShifts(fromLine, -count));
}

void TCodeItem::LinesShifted(const TCodeItem* except, const TLineShifts& shifts) {
    if (!shifts.Empty()) ShiftTree(except, shifts);
}

// --- Texts and comparison

std::string TCodeItem::GetOwnerName() const {
    return owner_ ? owner_->name_ : std::string();
}

int TCodeItem::CompareNames(const TCodeItem& other) const {
    return Language().CompareNames(name_, other.name_);
}

int TCodeItem::CompareSortText(const TCodeItem& other) const {
    return Language().CompareNames(GetSortText(), other.GetSortText());
}

uint32_t TCodeItem::AttributeFlags() const {
    // scProtected gives 0x1400, which sets both the 0x400 and 0x1000 bits. Every visibility not
    // listed here, such as public, gives 0x2000.
    switch (visibility_) {
    case scDefault: return 0;
    case scStrictPrivate: return 0x800;
    case scPrivate: return 0x400;
    case scStrictProtected: return 0x1000;
    case scProtected: return 0x1400;
    default: return 0x2000;
    }
}

// --- Renaming

void TCodeItem::CheckRename(std::string_view oldName, std::string_view newName) const {
    // A rename to a name the language considers the same always passes, even when a sibling
    // carries it. Any other new name throws if a child of the owner already has it.
    if (Language().SameNames(oldName, newName)) return;
    if (owner_ && owner_->IndexOfName(newName) >= 0)
        throw EVlmToolsException(Format("\"%s\" already exists", std::string(newName)));
}

void TCodeItem::ValidateName(std::string_view oldName, std::string_view newName) const {
    // The name must be a valid identifier before uniqueness is checked.
    if (!Language().IsValidIdent(newName))
        throw EVlmToolsException(Format("\"%s\" is not a valid identifier", std::string(newName)));
    CheckRename(oldName, newName);
}

bool TCodeItem::IsNameFree(const TCodeItem* container) const {
    // Without a container, any name counts as free.
    return !container || container->IndexOfName(GetMatchName()) < 0;
}

// --- Copying

void TCodeItem::CopyBasics(const TCodeItem& source) {
    // Children, positions, range and documentation are not copied here. The texts go through their
    // setters, so empty ones allocate no side data.
    name_ = source.name_;
    visibility_ = source.visibility_;
    hintDirectives_ = source.hintDirectives_;
    language_ = source.language_;
    SetTypeConstraints(std::string(source.TypeConstraints()));
    SetQualifiedKey(std::string(source.QualifiedKey()));
    SetDeprecationMsg(std::string(source.DeprecationMsg()));
    SetAuxText(source.GetAuxText());
}

void TCodeItem::Assign(const TCodeItem& source) {
    // Assigning an item to itself does nothing.
    if (&source == this) return;
    CopyBasics(source);
    if (const TItemRange* r = source.Range())
        SetRange(*r);
    else
        ClearRange();
    if (auto* doc = source.DocLines())
        EditDocLines() = *doc;
    else if (extra_)
        extra_->DocLines.clear();
    endLineValue_ = source.endLineValue_;
    endPos_ = source.endPos_;
    headerEndLineValue_ = source.headerEndLineValue_;
    headerEndPos_ = source.headerEndPos_;
    itemStartPos_ = source.itemStartPos_;
    // This comes after itemStartPos_ on purpose: the resolved indention is stored only where it
    // differs from the one derived from the new start column.
    SetIndention(source.Indention());
    lineNr_ = source.lineNr_;
    prologLine_ = source.prologLine_;
    options_ = source.options_;
    // Only the user data pointer is copied, not the object it points to.
    SetData(source.Data());
}

// --- Dumping

void TCodeItem::WriteProperties(TPropertyList& t) const {
    auto put = [&t](std::string name, std::string value) {
        t.emplace_back(std::move(name), std::move(value));
    };
    auto num = [](int32_t v) { return std::to_string(v); };
    put("Kind", std::string(CodeItemKindName(kind_)));
    put("Name", name_);
    put("Visibility", std::string(VisibilityName(visibility_)));
    put("IsPublic", BoolText(IsPublic()));
    // The hint directive set is written through SetText with four named values.
    put("HintDirectives", SetText(hintDirectives_, 4, [](int i) {
            return std::string(HintDirectiveName(THintDirective(i)));
        }));
    put("DeprecationMsg", std::string(DeprecationMsg()));
    put("TypeConstraints", std::string(TypeConstraints()));
    put("QualifiedKey", std::string(QualifiedKey()));
    put("LineNr", num(lineNr_));
    put("ItemStartPos", num(itemStartPos_));
    put("Indention", num(Indention()));
    put("PrologLine", num(prologLine_));
    put("HeaderEndLineValue", num(headerEndLineValue_));
    put("HeaderEndPos", num(headerEndPos_));
    put("EndLineValue", num(endLineValue_));
    put("EndPos", num(endPos_));
    put("ChildCount", num(ChildCount()));
    put("Declaration", GetDeclaration());
    put("BadFormat", BoolText(BadFormat()));
    put("EndLine", num(EndLine()));
    put("HeaderEndLine", num(HeaderEndLine()));
}

// --- The code item model

std::unique_ptr<TDelegateItem> TNullCodeItemModel::FindDelegate(std::string_view,
                                                                TSourceLanguageKind) const {
    // The null model finds no delegate for any name.
    return nullptr;
}

namespace {
TNullCodeItemModel g_NullModel;
// The model is not owned here; SetCodeItemModel(nullptr) restores the fallback.
std::atomic<TCodeItemModel*> g_Model{nullptr};
} // namespace

TCodeItemModel& CodeItemModel() {
    TCodeItemModel* m = g_Model.load();
    // While no model is set, callers get the shared null model instead of a null reference.
    return m ? *m : g_NullModel;
}

void SetCodeItemModel(TCodeItemModel* model) {
    g_Model.store(model);
}

} // namespace wf

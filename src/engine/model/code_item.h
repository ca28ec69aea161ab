#pragma once
// TCodeItem: one node of a module's code model. An item owns its children; every other link
// (owner, logical parent, region, declaration/implementation partner) is a plain pointer.
//
// Layout: the item is kept small because a unit has hundreds of them and every cached module
// holds its tree. Positions are int32, enumerations and flags bytes, texts other than the name
// TCompactText; what few items carry (documentation, qualified key, constraints, range record, a
// logical parent, an indention of its own...) lives in a side struct allocated on first write.
#include "engine/model/line_shifts.h"
#include "engine/model/model_types.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wf {

class TSourceLanguage;
class TSourceRegion;
class TModuleItem;
class TCodeItem;

// The heading-end line value that means "no heading end known".
inline constexpr int32_t kUnknownLine = -16777215;

// Item option flags.
inline constexpr uint8_t kOptionFlag1 = 1;
inline constexpr uint8_t kOptionBadFormat = 2;

// Name/value pairs written by WriteProperties, in a fixed order.
using TPropertyList = std::vector<std::pair<std::string, std::string>>;

using TCodeItemList = std::vector<TCodeItem*>;

// Base of objects that a registered member editor can edit and the explorer can picture.
class TEditable {
public:
    virtual ~TEditable() = default;
    // Opens the editor registered for the object; false when there is none. The editing layers
    // install the hook.
    virtual bool Edit();
    // Index of the object's picture in the explorer's image list; -1 for none.
    virtual int ImageIndex() const { return -1; }

    using TEditHook = std::function<bool(TEditable&)>;
    static void SetEditHook(TEditHook hook);
};

// Used when locating children with ItemAt: the heading ends before (Line1, Col1); the second
// pair is filled by the parser as it needs.
struct TItemRange {
    int32_t Line1 = -1, Col1 = 0, Line2 = -1, Col2 = 0;
};

// Which property reads or writes a member.
struct TPropertyLink {
    TCodeItem* Property = nullptr;
    TRWAccessEx Access = rwNone;
    bool IsWriter = false;
};

class TCodeItem : public TEditable {
public:
    TCodeItem();
    ~TCodeItem() override;
    TCodeItem(const TCodeItem&) = delete;
    TCodeItem& operator=(const TCodeItem&) = delete;

    // Creates an item of class T as the last child of `owner`, taking the owner's language.
    // The owner owns the new item. Root items (modules) are made with std::make_unique.
    template <class T, class... Args> static T* Create(TCodeItem* owner, Args&&... args) {
        return owner->AddNew<T>(std::forward<Args>(args)...);
    }
    template <class T, class... Args> T* AddNew(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = item.get();
        AddChild(std::move(item));
        return raw;
    }

    // --- Identity
    TCodeItemKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TVisibility Visibility() const { return visibility_; }
    virtual void SetVisibility(TVisibility v) { visibility_ = v; }
    bool IsPublic() const { return visibility_ != scStrictPrivate && visibility_ != scPrivate; }
    void SetIsPublic(bool value);
    THintDirectives HintDirectives() const { return hintDirectives_; }
    void SetHintDirectives(THintDirectives d) { hintDirectives_ = d; }
    virtual THintDirectives GetHintDirectives() const { return hintDirectives_; }
    std::string_view TypeConstraints() const;
    void SetTypeConstraints(std::string s);
    // The text after "deprecated", as written (quotes included).
    std::string_view DeprecationMsg() const;
    void SetDeprecationMsg(std::string s);
    std::string_view QualifiedKey() const;
    void SetQualifiedKey(std::string s);
    // The key used to match declarations and implementations: QualifiedKey, else Name.
    std::string_view MatchKey() const;
    void SetAuxText(std::string s);
    virtual std::string GetAuxText() const;

    // --- Positions (lines 0-based, columns 1-based)
    int32_t LineNr() const { return lineNr_; }
    void SetLineNr(int32_t v) { lineNr_ = v; }
    int32_t ItemStartPos() const { return itemStartPos_; }
    void SetItemStartPos(int32_t v) {
        itemStartPos_ = v;
        SetIndention(v - 1);
    }
    // The indention follows the start column unless it was set on its own.
    int32_t Indention() const;
    void SetIndention(int32_t v);
    int32_t PrologLine() const { return prologLine_; }
    void SetPrologLine(int32_t v) { prologLine_ = v < -1 ? -1 : v; }
    int32_t HeaderEndLineValue() const { return headerEndLineValue_; }
    void SetHeaderEndLineValue(int32_t v) { headerEndLineValue_ = v; }
    int32_t HeaderEndPos() const { return headerEndPos_; }
    void SetHeaderEndPos(int32_t v) { headerEndPos_ = v; }
    int32_t EndLineValue() const { return endLineValue_; }
    void SetEndLineValue(int32_t v) { endLineValue_ = v; }
    int32_t EndPos() const { return endPos_; }
    void SetEndPos(int32_t v) { endPos_ = v; }
    // Convenience for parsers: heading end / end as (line, column).
    void SetHeaderEnd(int32_t line, int32_t pos) {
        headerEndLineValue_ = line;
        headerEndPos_ = pos;
    }
    void SetEnd(int32_t line, int32_t pos) {
        endLineValue_ = line;
        endPos_ = pos;
    }

    int32_t HeaderEndLine() const {
        if (headerEndLineValue_ == kUnknownLine) return -1;
        return std::max(lineNr_, headerEndLineValue_);
    }
    int32_t EndLine() const { return std::max(HeaderEndLine(), endLineValue_); }
    int32_t FirstLine() const { return prologLine_ < 0 ? lineNr_ : std::min(prologLine_, lineNr_); }
    bool HasProlog() const { return prologLine_ >= 0 && prologLine_ < lineNr_; }
    virtual bool HasValidPositions() const {
        return itemStartPos_ >= 1 && headerEndPos_ >= 1 && endPos_ > 0;
    }
    virtual int32_t LastLine() const { return EndLine(); }

    const TItemRange* Range() const;
    void SetRange(const TItemRange& r);
    void ClearRange();

    // --- Flags
    bool GetOption(uint8_t mask) const { return (options_ & mask) != 0; }
    void SetOption(uint8_t mask, bool value) {
        options_ = value ? uint8_t(options_ | mask) : uint8_t(options_ & ~mask);
    }
    uint8_t Options() const { return options_; }
    bool BadFormat() const { return GetOption(kOptionBadFormat); }
    void SetBadFormat(bool v) { SetOption(kOptionBadFormat, v); }

    // --- Links
    TCodeItem* Owner() const { return owner_; }
    // The logical parent, where it differs from the owner (rare: kept with the side data).
    TCodeItem* ParentItem() const;
    void SetParentItem(TCodeItem* p);
    TCodeItem* Parent() const {
        TCodeItem* p = extra_ ? ParentItem() : nullptr;
        return p ? p : owner_;
    }
    TSourceRegion* Region() const { return region_; }
    void SetRegion(TSourceRegion* r) { region_ = r; }
    const TSourceLanguage& Language() const;
    // Sets the language of this item and of every item below it that had the same language.
    void SetLanguage(const TSourceLanguage* language);
    // An opaque reference for other layers (a tree node, a bookmark); copied by Assign.
    void* Data() const;
    void SetData(void* data);

    // --- Documentation
    const std::vector<std::string>* DocLines() const;
    std::vector<std::string>& EditDocLines();
    // Indexes into the module's documentation collection; -1 for none.
    int32_t DocRef(int i) const;
    void SetDocRef(int i, int32_t ref);
    virtual void GetDocumentation(std::vector<std::string>& lines) const;

    // --- Member link record (members only, but kept with the side data of any item)
    const TPropertyLink* PropRef() const;
    void SetPropRef(const TPropertyLink& link);

    // --- Children
    int ChildCount() const { return children_ ? int(children_->size()) : 0; }
    // Index checked: an index out of range throws std::out_of_range.
    TCodeItem* Child(int i) const;
    TCodeItem* FirstChild() const { return ChildCount() ? children_->front().get() : nullptr; }
    TCodeItem* LastChild() const { return ChildCount() ? children_->back().get() : nullptr; }
    int IndexOfChild(const TCodeItem* item) const;
    TCodeItem* NextSibling() const;
    TCodeItem* PreviousSibling() const;
    // Appends a detached item (Owner() == null) and returns it.
    TCodeItem* AddChild(std::unique_ptr<TCodeItem> item);
    // Detaches a child and hands it to the caller (null when it is not a child).
    std::unique_ptr<TCodeItem> RemoveChild(TCodeItem* item);
    // Detaches and destroys a child.
    void DeleteChild(TCodeItem* item) { RemoveChild(item); }
    // Moves this item to the end of `newOwner`'s children (or detaches it when null, returning it).
    std::unique_ptr<TCodeItem> SetOwner(TCodeItem* newOwner);
    virtual void FreeChildren();
    void SortChildren(const std::function<bool(const TCodeItem*, const TCodeItem*)>& less);
    template <class F> void ForEachChild(F&& f) const {
        if (children_)
            for (auto& c : *children_) f(c.get());
    }

    // --- Navigation
    TModuleItem* Module() const;
    TCodeItem* EnclosingType() const;
    TCodeItem* ScopeItem() const;
    bool IsAncestorOf(const TCodeItem* item) const;
    std::string QualifiedName() const;
    // Like QualifiedName with QualifiedKey (or Name) at each level.
    std::string QualifiedKeyName() const;

    // --- Lookup (language comparison of match names); -1 when absent
    int IndexOfName(std::string_view name) const;
    bool IndexOfName(std::string_view name, int& index) const {
        index = IndexOfName(name);
        return index >= 0;
    }
    int IndexOfNameInKinds(std::string_view name, TCodeItemKinds kinds) const;
    bool IndexOfNameInKinds(std::string_view name, TCodeItemKinds kinds, int& index) const {
        index = IndexOfNameInKinds(name, kinds);
        return index >= 0;
    }
    TCodeItem* FindChild(std::string_view name, TCodeItemKinds kinds = ~0u) const;
    void CollectItems(TCodeItemList& list, TCodeItemKinds kinds) const;

    // --- Positions in the tree
    virtual TCodeItem* ItemAtLine(int32_t line);
    TCodeItem* ItemAt(int32_t line, int32_t col);
    // The child ItemAt descends into, whatever this item's own position: of the children holding
    // the line, the last one begun at or before the position, else the first.
    TCodeItem* ChildAt(int32_t line, int32_t col) const;
    virtual void LinesInserted(const TCodeItem* except, int32_t fromLine, int32_t count);
    virtual void LinesDeleted(const TCodeItem* except, int32_t fromLine, int32_t count);
    // Applies many shifts in one pass over the tree.
    void LinesShifted(const TCodeItem* except, const TLineShifts& shifts);

    // --- Texts and comparison
    std::string Declaration() const { return GetDeclaration(); }
    virtual std::string GetDeclaration() const { return name_; }
    virtual std::string GetDisplayDeclaration() const { return GetDeclaration(); }
    virtual std::string GetMatchName() const { return name_; }
    std::string GetOwnerName() const;
    virtual std::string GetSortText() const { return GetMatchName(); }
    virtual int CompareNames(const TCodeItem& other) const;
    virtual int CompareSortText(const TCodeItem& other) const;
    virtual uint32_t AttributeFlags() const;
    virtual TClassItemWarnings GetWarnings() const { return 0; }

    // --- Renaming
    virtual bool CanRename() const { return true; }
    // Raises EVlmToolsException "\"%s\" already exists" when a sibling has the new name.
    virtual void CheckRename(std::string_view oldName, std::string_view newName) const;
    // The language's identifier check, then CheckRename.
    virtual void ValidateName(std::string_view oldName, std::string_view newName) const;
    virtual bool IsNameFree(const TCodeItem* container) const;

    // --- Copying
    virtual void CopyBasics(const TCodeItem& source);
    virtual void Assign(const TCodeItem& source);

    // --- Dumping
    virtual void WriteProperties(TPropertyList& target) const;

protected:
    explicit TCodeItem(TCodeItemKind kind) : TCodeItem() { kind_ = kind; }
    // Texts that only some kinds of items carry, and few of those: kept with the side data.
    enum TRareText : uint8_t { rtDispID, rtExternalSpec, kRareTextCount };
    std::string_view RareText(TRareText which) const;
    void SetRareText(TRareText which, std::string_view s);
    void SetKind(TCodeItemKind k) { kind_ = k; }
    // Called after the item got a new owner (or lost it).
    virtual void OwnerChanged() {}
    // Moves this item's own line values; children are handled by the caller.
    virtual void ShiftLines(const TLineShifts& shifts);
    // Lines at or below a shift's line move; a line inside a deleted block lands on that line.
    // Negative values (unknown) never move.
    static void ShiftLine(int32_t& line, const TLineShifts& shifts) { line = shifts.Map(line); }
    void NotifySubtreeOwnerChanged();
    // Types and routines keep the module they were attached to, so that an item attached below
    // them finds its module without walking up to it (trees may be very deep).
    virtual bool KnownModule(TModuleItem*& module) const { return false; }
    // The module of `item`, through the nearest item above it that knows its module.
    static TModuleItem* ModuleThroughScopes(TCodeItem* item);

private:
    struct TExtra;
    TExtra& Extra();
    void ShiftTree(const TCodeItem* except, const TLineShifts& shifts);
    void SetLanguageTree(const TSourceLanguage* from, const TSourceLanguage* to);

    TCodeItem* owner_ = nullptr;
    const TSourceLanguage* language_ = nullptr;
    TSourceRegion* region_ = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<TCodeItem>>> children_;
    std::unique_ptr<TExtra> extra_;
    std::string name_;
    int32_t lineNr_ = -1;
    int32_t itemStartPos_ = 0;
    int32_t prologLine_ = -1;
    int32_t headerEndLineValue_ = kUnknownLine;
    int32_t headerEndPos_ = 0;
    int32_t endLineValue_ = -1;
    int32_t endPos_ = 0;
    TCodeItemKind kind_ = ckNone;
    TVisibility visibility_ = scDefault;
    THintDirectives hintDirectives_ = 0;
    uint8_t options_ = 0;

    friend class TModuleItem;
};

// Writes the basic property forms used by WriteProperties.
std::string BoolText(bool b);

// Source order of items: by line, then by the column where they start.
inline bool ByPosition(const TCodeItem* a, const TCodeItem* b) {
    if (a->LineNr() != b->LineNr()) return a->LineNr() < b->LineNr();
    return a->ItemStartPos() < b->ItemStartPos();
}

// An item made by other tools.
class TCustomCodeItem : public TCodeItem {
public:
    TCustomCodeItem() : TCodeItem(ckCustom) {}
};

// Abstract access from items to the other modules of the project; installed by the module cache.
class TDelegateItem;
class TClassItem;
class TCodeItemModel {
public:
    virtual ~TCodeItemModel() = default;
    // A copy of the delegate type of that name, or null.
    virtual std::unique_ptr<TDelegateItem> FindDelegate(std::string_view name,
                                                        TSourceLanguageKind language) const = 0;
    // Appends the members that `cls` inherits from ancestors in other modules.
    virtual void InheritedMembers(const TClassItem& cls, TCodeItemList& list) const = 0;
    virtual std::vector<std::string> DelegateNames(TSourceLanguageKind language) const = 0;
    // The name of the module that declares a type, empty when unknown.
    virtual std::string ModuleOfType(std::string_view typeName,
                                     TSourceLanguageKind language) const = 0;
};

// The model used until the module cache installs its own: knows nothing.
class TNullCodeItemModel : public TCodeItemModel {
public:
    std::unique_ptr<TDelegateItem> FindDelegate(std::string_view,
                                                TSourceLanguageKind) const override;
    void InheritedMembers(const TClassItem&, TCodeItemList&) const override {}
    std::vector<std::string> DelegateNames(TSourceLanguageKind) const override { return {}; }
    std::string ModuleOfType(std::string_view, TSourceLanguageKind) const override { return {}; }
};

TCodeItemModel& CodeItemModel();
// Installs a model (not owned); null restores the default.
void SetCodeItemModel(TCodeItemModel* model);

} // namespace wf

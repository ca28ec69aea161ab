#pragma once
// The module root and the items that only occur at module level.
#include "engine/model/code_item.h"
#include "engine/model/source_region.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class TTypeItem;

// While one is alive (on this thread), types that leave a module's list leave gaps, closed once
// when the outermost batch ends: a subtree of many types moves or dies in linear time.
class TTypeListBatch {
public:
    TTypeListBatch();
    ~TTypeListBatch();
    TTypeListBatch(const TTypeListBatch&) = delete;
    TTypeListBatch& operator=(const TTypeListBatch&) = delete;

private:
    friend class TModuleItem;
    static TTypeListBatch*& Active();
    bool outermost_ = false;
    std::vector<TModuleItem*> modules_; // with gaps to close
};

class TModuleItem : public TCodeItem {
public:
    TModuleItem();
    ~TModuleItem() override;

    TModuleType ModuleType() const { return moduleType_; }
    // A unit, program, library or package heading was read (its line is the item's line).
    bool HasHeading() const { return LineNr() >= 0 && !ModuleTypeText(moduleType_).empty(); }
    void SetModuleType(TModuleType t) { moduleType_ = t; }
    int32_t IntfLineNr() const { return intfLineNr_; }
    void SetIntfLineNr(int32_t l) { intfLineNr_ = l; }
    int32_t ImplLineNr() const { return implLineNr_; }
    void SetImplLineNr(int32_t l) { implLineNr_ = l; }

    // Every type item below the module, in creation order.
    const std::vector<TTypeItem*>& Types() const { return types_; }
    int IndexOfType(std::string_view name, TCodeItemKinds kinds) const;
    bool IndexOfType(std::string_view name, TCodeItemKinds kinds, int& index) const {
        index = IndexOfType(name, kinds);
        return index >= 0;
    }
    TTypeItem* FindType(std::string_view name, TCodeItemKinds kinds) const;

    std::vector<TDocEntry>& Docs() { return docs_; }
    const std::vector<TDocEntry>& Docs() const { return docs_; }
    TSourceRegion& RootRegion() { return rootRegion_; }
    const TSourceRegion& RootRegion() const { return rootRegion_; }
    // Gives every item its innermost containing region.
    void AssignRegions();
    // 1-based lines on which anonymous methods begin; not shifted by edits.
    std::vector<int32_t>& AnonymousMethodLines() { return anonymousMethodLines_; }
    const std::vector<int32_t>& AnonymousMethodLines() const { return anonymousMethodLines_; }
    TLineMap& LineMap() { return lineMap_; }
    const TLineMap& LineMap() const { return lineMap_; }
    TModuleDesignInfo* DesignInfo() const { return designInfo_.get(); }
    void SetDesignInfo(std::unique_ptr<TModuleDesignInfo> info) { designInfo_ = std::move(info); }

    // Back to the state of a new module: name, positions, type, sections, documentation, regions,
    // design information, children.
    void Reset(bool keepDocs = false);

    std::string GetDeclaration() const override;
    void WriteProperties(TPropertyList& target) const override;
    void FreeChildren() override;

protected:
    void ShiftLines(const TLineShifts& shifts) override;

private:
    friend class TTypeItem;
    friend class TTypeListBatch;
    void RegisterType(TTypeItem* type);
    void UnregisterType(TTypeItem* type);
    // Closes the gaps that a batch left in the list, keeping the order.
    void CloseTypeGaps();

    std::vector<TTypeItem*> types_;
    size_t typeGaps_ = 0;
    std::vector<TDocEntry> docs_;
    TSourceRegion rootRegion_;
    std::vector<int32_t> anonymousMethodLines_;
    TLineMap lineMap_;
    std::unique_ptr<TModuleDesignInfo> designInfo_;
    int32_t intfLineNr_ = -1;
    int32_t implLineNr_ = -1;
    TModuleType moduleType_ = mtNone;
};

class TModuleSectionItem : public TCodeItem {
public:
    explicit TModuleSectionItem(TModuleSectionKind section = msInterface);
    TModuleSectionKind Section() const { return section_; }
    // Also sets the name to the section keyword.
    void SetSection(TModuleSectionKind s);
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TModuleSectionKind section_;
};

class TUsesClause : public TCodeItem {
public:
    TUsesClause() : TCodeItem(ckUses) { SetName("uses"); }
    bool ExternAlias() const { return externAlias_; }
    void SetExternAlias(bool b) { externAlias_ = b; }
    bool HasDirective() const { return hasDirective_; }
    void SetHasDirective(bool b) { hasDirective_ = b; }
    // Unit names in order, and the "in '...'" file names parallel to them.
    std::vector<std::string>& Units() { return units_; }
    const std::vector<std::string>& Units() const { return units_; }
    std::vector<std::string>& ModulePaths() { return modulePaths_; }
    const std::vector<std::string>& ModulePaths() const { return modulePaths_; }
    void AddUnit(std::string name, std::string path = {});
    // The units joined by ", ".
    std::string UnitsText() const;
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    std::vector<std::string> units_;
    std::vector<std::string> modulePaths_;
    bool externAlias_ = false;
    bool hasDirective_ = false;
};

// A C# namespace.
class TNameSpaceItem : public TCodeItem {
public:
    TNameSpaceItem() : TCodeItem(ckNameSpace) { SetVisibility(scPublic); }
    std::string GetDeclaration() const override;
};

// A tag comment kept as an item: the name is the comment text.
class TVlmTagData : public TCodeItem {
public:
    TVlmTagData() : TCodeItem(ckVlmTag) {}
    // Places the tag on `line` from column 1 to `lineLength`.
    void SetLine(int32_t line, int32_t lineLength);
};

} // namespace wf

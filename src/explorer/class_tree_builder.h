#pragma once
// Fills the explorer tree from a module: its containers in source order, by name, or by
// inheritance, with the synthetic nodes around them (ancestors outside the module, supported
// interfaces, source regions, messages, the module search entry).
#include "engine/model/model_types.h"
#include "explorer/reference_items.h"
#include "explorer/view_model.h"
#include "settings/rook_options.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wf {

class TCodeItem;
class TModuleItem;
class TMessagesItem;
class TSourceLanguage;
class TTypeItem;
class TClassItem;

// Kind sets of the views.
inline constexpr TCodeItemKinds kContentsKinds = 0x01FC0808;
inline constexpr TCodeItemKinds kContainerKinds = 0x01FC1808;
inline constexpr TCodeItemKinds kNonContainerTypes = 0x000011C0;
inline constexpr TCodeItemKinds kUnhandledTypes = 0x00004000;
inline constexpr TCodeItemKinds kModuleProcedures = 0x00020000;

inline constexpr const char* kRecursiveInheritanceMessage =
    "Unable to display recursive inheritance relations";
inline constexpr const char* kDisplayErrorsCategory = "Display Errors";
inline constexpr const char* kModuleSearchCaption = "Module Search";
inline constexpr const char* kModuleCaption = "Module";

class TClassTreeBuilder {
public:
    // Makes a display item of a reference kind; the caller owns it for the life of the tree.
    using TFactory = std::function<TExplorerReferenceItem*(TReferenceKind kind)>;
    // Whether the designer knows a class of that name (the designed form's class).
    using TDesignerQuery = std::function<bool(const std::string& className)>;

    TClassTreeBuilder(TExplorerTree& tree, TFactory factory, TModuleItem& module,
                      TDesignerQuery designer = {});

    // The three flags hold only while there is a factory to make their display items.
    void SetShowAncestors(bool on) { showAncestors_ = on && factory_; }
    void SetShowContainedRegions(bool on) { showRegions_ = on && factory_; }
    void SetShowInterfaceSupport(bool on) { showInterfaces_ = on && factory_; }
    void SetQualifyNestedNames(bool on) { qualify_ = on; }

    void Build(TContentsDisplayMode mode);
    bool RecursionError() const { return recursionError_; }
    TExplorerNode* ModuleNode() const { return moduleNode_; }

    // Nodes the caller adds after the build.
    void AddModuleSubItems(TCodeItemKinds kinds);
    // Nothing when the item holds neither messages nor children; `bareCaption` leaves the
    // message count out of the caption.
    TExplorerNode* AddMessagesNode(TMessagesItem& messages, TExplorerNode* parent = nullptr,
                                   bool bareCaption = false);
    TExplorerNode* AddModuleSearchNode();

private:
    struct TTypeEntry {
        std::string Key;
        std::string Ancestor; // resolved
        TClassItem* Item = nullptr;
        bool Placed = false;
        bool HoldsDescendants = false; // the first entry of its key: the full declaration
    };

    TExplorerNode* AddItem(TCodeItem& item, TExplorerNode* parent, TCodeItemKinds kinds);
    TExplorerNode* AddTypeNode(TClassItem& type, TExplorerNode* parent);
    void AddRegionNodes(const TCodeItem& owner, TExplorerNode* parent);
    void BuildHierarchy();
    void AddDescendants(const std::string& name, TExplorerNode* parent);
    TExplorerNode* AddAncestorNode(const std::string& key, TClassKind kind);
    // The ancestor a type without one has: TObject for classes, IInterface for interfaces.
    static std::string DefaultAncestor(const TClassItem& type);
    std::string TypeCaption(const TClassItem& type) const;
    bool SameNames(std::string_view a, std::string_view b) const;
    int CompareNames(std::string_view a, std::string_view b) const;

    TExplorerTree& tree_;
    TFactory factory_;
    TModuleItem& module_;
    const TSourceLanguage& language_;
    TDesignerQuery designer_;
    TCodeItemKinds kinds_ = kContentsKinds;
    TContentsDisplayMode mode_ = dmCode;
    bool showAncestors_ = false, showRegions_ = false, showInterfaces_ = false, qualify_ = false;
    bool recursionError_ = false;
    TExplorerNode* moduleNode_ = nullptr;
    std::vector<TTypeEntry> types_;
    // The types already in the hierarchy.
    std::unordered_set<const TClassItem*> placed_;
    // Type-list indexes by normalised ancestor name, in type-list order.
    std::unordered_map<std::string, std::vector<size_t>> children_;
    // For the regions: which container owns each region, found once per build.
    std::vector<std::pair<const void*, const TCodeItem*>> regionOwners_;
};

// The container whose lines hold `line` most closely: the module, a namespace, an enumeration or
// a type.
const TCodeItem* InnermostContainerAt(const TCodeItem& module, int32_t line);

} // namespace wf

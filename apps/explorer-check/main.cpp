// explorer-check: builds the explorer tree of every unit in the three display modes and checks
// that every container appears exactly once in code and sorted order, that in hierarchy order
// each class sits under its ancestor when the ancestor is in the unit (cycles reported, not
// followed), and that locating each declaration's own position selects that declaration.
#include "check_common.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "explorer/class_tree_builder.h"
#include "explorer/explorer_model.h"
#include "host/environment.h"

#include <iostream>
#include <map>

using namespace wf;

namespace {

// `found` is filled per unit. `failures` is filled only in the merged totals, where it counts
// every failure by reason.
struct TCounts {
    int files = 0, trees = 0, containers = 0, misplaced = 0, cycles = 0, located = 0;
    std::map<std::string, int> failures;
    // A unit's failures in the order found: the totals decide which are printed.
    std::vector<std::pair<std::string, std::string>> found;
};

// The containers code order can show: those reached from the module through containers.
void Reachable(TCodeItem& item, std::vector<TCodeItem*>& out) {
    // The walk descends only through container kinds, so a container nested inside a non-container
    // item is never collected.
    item.ForEachChild([&](TCodeItem* c) {
        if (!InKinds(kContentsKinds, c->Kind())) return;
        out.push_back(c);
        Reachable(*c, out);
    });
}

bool Locatable(const TCodeItem& item) {
    const TCodeItem* owner = item.Owner();
    // An item is located only if it has an owner, a line of 0 or more and a start column of 1 or
    // more.
    if (!owner || item.LineNr() < 0 || item.ItemStartPos() < 1) return false;
    if (InKinds(kTypeKinds, item.Kind())) return true;
    // Members are the kinds from ckField to ckResClause in the kind enumeration, and they are
    // checked only when their owner is itself a type.
    const bool member = item.Kind() >= ckField && item.Kind() <= ckResClause;
    return member && InKinds(kTypeKinds, owner->Kind());
}

void CheckUnit(const std::string& path, TCounts& n) {
    LoadResult loaded = LoadTextFile(path);
    if (!loaded.decoded) return;
    // The file is counted even if its parse is not clean. Only a missing module stops the check.
    ++n.files;
    bool clean = false;
    std::unique_ptr<TModuleItem> module = check::Parse(loaded.decoded->text, clean);
    if (!module) return;
    // Failures are only recorded here. The merge in main decides which of them are printed.
    auto fail = [&](const std::string& reason, const std::string& what) {
        n.found.emplace_back(reason, path + ": " + reason + ": " + what);
    };
    std::vector<TCodeItem*> containers;
    Reachable(*module, containers);
    for (TContentsDisplayMode mode : {dmCode, dmSorted, dmHierarchy}) {
        // Each mode gets a fresh model with its own options and state, so no mode affects another.
        TRookOptions options;
        options.SetContentsDisplayMode(mode);
        TExplorerFormState state;
        TSearchBarOptions search;
        TExplorerModel explorer(options, state, search);
        explorer.Refresh(module.get(), nullptr);
        ++n.trees;
        std::map<const TCodeItem*, std::vector<const TExplorerNode*>> nodes;
        explorer.Tree().ForEach([&](TExplorerNode& node) {
            // Items are mapped to every node that shows them, so a missing item and a duplicated
            // one can both be detected.
            if (node.Data) nodes[node.Data].push_back(&node);
            return true;
        });
        if (mode != dmHierarchy) {
            for (TCodeItem* c : containers) {
                ++n.containers;
                // The map's operator[] gives an empty list for an item with no node, and that case
                // is reported as missing.
                if (nodes[c].size() != 1)
                    fail(nodes[c].empty() ? "container missing" : "container twice", c->Name());
            }
            continue;
        }
        // Any display error in hierarchy mode is counted as a cycle. Ancestor placement is then
        // not checked for that unit, although a class that is missing or twice is still reported.
        bool cycle = explorer.DisplayErrors().MsgCount() > 0;
        if (cycle) ++n.cycles;
        for (TTypeItem* t : module->Types()) {
            if (!InKinds(kTypeKinds, t->Kind())) continue;
            if (nodes[t].size() != 1) {
                fail(nodes[t].empty() ? "class missing in hierarchy" : "class twice in hierarchy",
                     t->Name());
                continue;
            }
            const std::string_view ancestor = static_cast<TClassItem*>(t)->Ancestor();
            TTypeItem* base = nullptr;
            // The first type whose qualified name matches is kept, unless it is a forward
            // declaration, in which case a later match replaces it. With "TFoo = class;" followed
            // by "TFoo = class(TBase) ... end", `base` ends up as the second declaration.
            for (TTypeItem* b : module->Types())
                if (InKinds(kTypeKinds, b->Kind()) && SameText(b->QualifiedName(), ancestor) &&
                    (!base || static_cast<TClassItem*>(base)->ForwardDecl()))
                    base = b;
            // The check is skipped when the ancestor is outside the unit or when a class names
            // itself as its ancestor.
            if (!base || base == t || cycle) continue;
            const TExplorerNode* parent = nodes[t].front()->Parent;
            if (!parent || parent->Data != base) {
                ++n.misplaced;
                fail("class not under its ancestor",
                     t->Name() + " (" + std::string(ancestor) + ")");
            }
        }
    }
    TRookOptions options;
    options.SetContentsDisplayMode(dmCode);
    TExplorerFormState state;
    TSearchBarOptions search;
    TExplorerModel explorer(options, state, search);
    explorer.Refresh(module.get(), nullptr);
    std::vector<TCodeItem*> all;
    // The mask ~0u passes every bit, so CollectItems is asked for items of every kind.
    module->CollectItems(all, ~0u);
    for (TCodeItem* item : all) {
        if (!Locatable(*item)) continue;
        // Locating is done in code order, and it must select exactly the item declared at that
        // line and column. The printed line is 1-based.
        explorer.Locate(item->LineNr(), item->ItemStartPos());
        if (explorer.SelectedItem() == item)
            ++n.located;
        else
            fail("position does not select its declaration",
                 item->QualifiedName() + " at " + std::to_string(item->LineNr() + 1) + ":" +
                     std::to_string(item->ItemStartPos()) + " selects " +
                     (explorer.SelectedItem() ? explorer.SelectedItem()->QualifiedName()
                                              : std::string("nothing")));
    }
}

} // namespace

int main(int argc, char** argv) {
    TCounts n;
    // Three examples a reason, or every failure with EXPLORER_CHECK_ALL set.
    const bool all = EnvironmentVariable("EXPLORER_CHECK_ALL").has_value();
    // Units are merged in file order, so the printed examples are the same for any -j. A bad
    // command line exits with 2.
    if (!check::CheckUnitsInOrder<TCounts>(
            argc, argv, "explorer-check",
            [](const std::string& path, size_t) {
                TCounts unit;
                CheckUnit(path, unit);
                return unit;
            },
            [&](TCounts& unit) {
                n.files += unit.files;
                n.trees += unit.trees;
                n.containers += unit.containers;
                n.misplaced += unit.misplaced;
                n.cycles += unit.cycles;
                n.located += unit.located;
                for (const auto& [reason, text] : unit.found)
                    if (n.failures[reason]++ < 3 || all) std::cerr << text << "\n";
            }))
        return 2;
    int failed = 0;
    for (auto& [reason, count] : n.failures) failed += count;
    std::cout << "files: " << n.files << "\n"
              << "trees built: " << n.trees << "\n"
              << "containers checked in code and sorted order: " << n.containers << "\n"
              << "units with inheritance cycles reported: " << n.cycles << "\n"
              << "declarations located: " << n.located << "\n";
    check::PrintReasons(std::cout, "failures", n.failures);
    // The tree and located counts only inform. The exit code is 1 as soon as any failure was
    // recorded.
    return failed ? 1 : 0;
}

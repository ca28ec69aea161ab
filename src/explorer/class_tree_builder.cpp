/*
 * Fills an explorer tree with nodes for a module's code items, either in module order, sorted by
 * name, or as an inheritance hierarchy. Build is the entry point: it records which container owns
 * each source region, then walks the items through AddItem, or in hierarchy mode first lays out
 * the types by ancestor through BuildHierarchy and AddDescendants. Type nodes come from
 * AddTypeNode, which also adds interface and region children; reference items for interfaces,
 * regions, ancestors and the module search node come from the factory. AddModuleSubItems relies on
 * the module node that Build leaves in moduleNode_.
 */
#include "explorer/class_tree_builder.h"

#include "common/format.h"
#include "common/text.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"
#include "explorer/explorer_images.h"
#include "explorer/item_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace wf {

namespace {

bool HoldsLine(const TCodeItem& item, int32_t line) {
    // Items with a negative line number hold no line, so they are never chosen as a region's
    // container.
    return item.LineNr() >= 0 && line >= item.FirstLine() && line <= item.LastLine();
}

// A generic type is known by its name and its number of parameters: "TList<T>",
// "TList<Integer>" and "TList<T: class>" are one type ("TList<>"), "TList<K, V>" another
// ("TList<,>") and a plain "TList" a third. Constraints after ":" hold commas of their own.
std::string TypeFamilyKey(std::string_view name) {
    // Only the outermost brackets are written, and inside them only top-level separators:
    // "TDict<K, TList<V>>" gives "TDict<,>", and "TPair<K: class, constructor; V>" gives
    // "TPair<,>" because ';' ends a constraint.
    std::string out;
    int depth = 0;
    bool constraint = false;
    for (char c : name) {
        if (c == '<') {
            if (depth++ == 0) {
                out += '<';
                constraint = false;
            }
        } else if (c == '>' && depth > 0) {
            if (--depth == 0) out += '>';
        } else if (depth == 1 && c == ':') {
            constraint = true;
        } else if (depth == 1 && (c == ';' || (c == ',' && !constraint))) {
            out += ',';
            constraint = false;
        } else if (depth == 0 && c != ' ') {
            out += c;
        }
    }
    return out;
}

// An ancestor outside the unit is captioned by its bare name.
std::string WithoutGenericArgs(std::string_view name) {
    // "Unit.TList<>" and "TList<Integer>" become "Unit.TList" and "TList"; spaces outside brackets
    // are dropped too.
    std::string out;
    int depth = 0;
    for (char c : name) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0 && c != ' ')
            out += c;
    }
    return out;
}

} // namespace

const TCodeItem* InnermostContainerAt(const TCodeItem& module, int32_t line) {
    const TCodeItem* container = &module;
    // Descends one level per pass into the first child container that spans the line, until none
    // does; the module itself is the answer when no container holds the line.
    for (bool descended = true; descended;) {
        descended = false;
        for (int i = 0; i < container->ChildCount(); ++i) {
            const TCodeItem* c = container->Child(i);
            if (InKinds(kContainerKinds, c->Kind()) && HoldsLine(*c, line)) {
                container = c;
                descended = true;
                break;
            }
        }
    }
    return container;
}

TClassTreeBuilder::TClassTreeBuilder(TExplorerTree& tree, TFactory factory, TModuleItem& module,
                                     TDesignerQuery designer)
    : tree_(tree), factory_(std::move(factory)), module_(module), language_(module.Language()),
      designer_(std::move(designer)) {}

bool TClassTreeBuilder::SameNames(std::string_view a, std::string_view b) const {
    return language_.SameNames(a, b);
}

int TClassTreeBuilder::CompareNames(std::string_view a, std::string_view b) const {
    return language_.CompareNames(a, b);
}

void TClassTreeBuilder::Build(TContentsDisplayMode mode) {
    // Per-build state is reset, so a rebuild does not inherit a cycle flag or a module node from
    // the last tree.
    recursionError_ = false;
    mode_ = mode;
    moduleNode_ = nullptr;
    if (showRegions_) {
        regionOwners_.clear();
        // Every region at any depth is paired with the innermost container at its start line;
        // AddRegionNodes later attaches a region only under that owner.
        std::function<void(const TSourceRegion&)> own = [&](const TSourceRegion& r) {
            for (int i = 0; i < r.ChildCount(); ++i) {
                const TSourceRegion* c = r.Child(i);
                regionOwners_.emplace_back(c, InnermostContainerAt(module_, c->StartLine()));
                own(*c);
            }
        };
        own(module_.RootRegion());
    }
    // Types are laid out by ancestor first; the module walk that follows leaves out the type
    // kinds, so no type appears twice.
    if (mode == dmHierarchy) {
        BuildHierarchy();
        moduleNode_ = AddItem(module_, nullptr, kinds_ & ~kTypeKinds);
        return;
    }
    // Pascal puts the types at the root and the module's own node after them.
    const TCodeItemKinds kinds = kinds_ & ~KindBit(ckModule);
    std::vector<TCodeItem*> children;
    module_.ForEachChild([&](TCodeItem* c) {
        if (InKinds(kinds, c->Kind())) children.push_back(c);
    });
    // Stable, so items with equal names keep their module order.
    if (mode == dmSorted)
        std::stable_sort(children.begin(), children.end(),
                         [](TCodeItem* a, TCodeItem* b) { return a->CompareNames(*b) < 0; });
    for (TCodeItem* c : children) AddItem(*c, nullptr, kinds);
    // Added directly so that the module node comes after its items, which were added at the root
    // above rather than under it.
    moduleNode_ = tree_.Add(nullptr, kModuleCaption, images::kModule, &module_);
    if (showRegions_) AddRegionNodes(module_, moduleNode_);
}

TExplorerNode* TClassTreeBuilder::AddItem(TCodeItem& item, TExplorerNode* parent,
                                          TCodeItemKinds kinds) {
    TExplorerNode* node = nullptr;
    const TCodeItemKind kind = item.Kind();
    if (kind == ckModule) {
        // When the module kind is filtered out, no node is made, yet the module's children are
        // still added under parent below.
        if (InKinds(kinds, ckModule))
            node = tree_.Add(parent, kModuleCaption, images::kModule, &item);
    } else if (kind == ckNameSpace) {
        node = tree_.Add(parent, item.Name(), images::kNameSpace, &item);
    } else if (kind == ckEnum) {
        node = tree_.Add(parent, item.Name(), images::kEnum, &item);
    } else if (InKinds(kTypeKinds, kind)) {
        node = AddTypeNode(static_cast<TClassItem&>(item), parent);
    } else {
        // Other kinds get no node, and their children are not visited.
        return nullptr;
    }
    // Types attach their regions in AddTypeNode, so only the other kinds do it here.
    if (showRegions_ && node && !InKinds(kTypeKinds, kind)) AddRegionNodes(item, node);
    std::vector<TCodeItem*> children;
    item.ForEachChild([&](TCodeItem* c) {
        if (InKinds(kinds, c->Kind())) children.push_back(c);
    });
    if (mode_ == dmSorted)
        std::stable_sort(children.begin(), children.end(),
                         [](TCodeItem* a, TCodeItem* b) { return a->CompareNames(*b) < 0; });
    // A child of an item that got no node goes under the nearest ancestor that did.
    for (TCodeItem* c : children) AddItem(*c, node ? node : parent, kinds);
    return node;
}

std::string TClassTreeBuilder::TypeCaption(const TClassItem& type) const {
    std::string caption = type.Name();
    // In hierarchy mode with qualify_ set, the names of the owning types are prefixed: TInner
    // inside TOuter reads TOuter.TInner.
    if (mode_ == dmHierarchy && qualify_)
        for (const TCodeItem* p = type.Owner(); p && InKinds(kTypeKinds, p->Kind()); p = p->Owner())
            caption = p->Name() + "." + caption;
    return caption;
}

TExplorerNode* TClassTreeBuilder::AddTypeNode(TClassItem& type, TExplorerNode* parent) {
    int image = images::kTypeBase + type.ClassKind();
    // A class for which the designer query answers true gets the plain base image instead of the
    // one for its class kind.
    if (type.Kind() == ckClass && designer_ && designer_(type.Name())) image = images::kTypeBase;
    TExplorerNode* node = tree_.Add(parent, TypeCaption(type), image, &type);
    node->Bold = type.BadFormat();
    // Marks the type as placed, so the cycle pass in BuildHierarchy does not add it again.
    if (mode_ == dmHierarchy) placed_.insert(&type);
    if (showInterfaces_) {
        // Splits the interface list at commas outside angle brackets: "IFoo, IBar<K, V>" yields
        // IFoo and IBar<K, V>.
        for (std::string_view rest = type.Interfaces(); !rest.empty();) {
            size_t comma = rest.find(',');
            // Generic interfaces hold commas inside their brackets.
            int depth = 0;
            for (size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] == '<')
                    ++depth;
                else if (rest[i] == '>')
                    --depth;
                else if (rest[i] == ',' && depth <= 0) {
                    comma = i;
                    break;
                }
                // The comma found first may lie inside brackets; when the scan reaches the end
                // without a top-level one, the rest is the last name.
                if (i + 1 == rest.size()) comma = std::string_view::npos;
            }
            std::string name = Trim(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            // Empty pieces, such as the one after a trailing comma, get no node.
            if (name.empty()) continue;
            // Each interface gets its own reference item from the factory, so a factory is needed
            // whenever interfaces are shown.
            TExplorerReferenceItem* ref = factory_(rkInterface);
            ref->SetName(name);
            tree_.Add(node, name, images::kInterfaceRef, ref);
        }
    }
    if (showRegions_) AddRegionNodes(type, node);
    return node;
}

void TClassTreeBuilder::AddRegionNodes(const TCodeItem& owner, TExplorerNode* parent) {
    // A linear search over all region pairs, made once for each region visited.
    auto ownerOf = [&](const TSourceRegion* r) -> const TCodeItem* {
        for (auto& [region, item] : regionOwners_)
            if (region == r) return item;
        return nullptr;
    };
    std::function<void(const TSourceRegion&, TExplorerNode*)> visit = [&](const TSourceRegion& r,
                                                                          TExplorerNode* node) {
        // Walks the whole region tree. Only regions owned by this item get a node, and the regions
        // inside any region are visited under the nearest node made so far, so an owned region
        // nested in a foreign one still hangs under this item's node.
        for (int i = 0; i < r.ChildCount(); ++i) {
            TSourceRegion* c = r.Child(i);
            TExplorerNode* target = node;
            if (ownerOf(c) == &owner) {
                TExplorerReferenceItem* ref = factory_(rkRegion);
                ref->SetName(c->Name());
                ref->SetRegion(c, c->StartLine(), c->EndLine());
                ref->SetLineNr(c->StartLine());
                ref->SetItemStartPos(1);
                target = tree_.Add(node, c->Name(), images::kRegion, ref);
            }
            visit(*c, target);
        }
    };
    visit(module_.RootRegion(), parent);
}

std::string TClassTreeBuilder::DefaultAncestor(const TClassItem& type) {
    // A type without a stated ancestor hangs under TObject or IInterface; other kinds get an empty
    // ancestor, which becomes a root with no ancestor node.
    if (type.ClassKind() == clClass) return "TObject";
    if (type.ClassKind() == clInterface) return "IInterface";
    return {};
}

TExplorerNode* TClassTreeBuilder::AddAncestorNode(const std::string& key, TClassKind kind) {
    // The key may be a family key such as TList<>, and the caption drops the brackets.
    const std::string name = WithoutGenericArgs(key);
    auto* ref = static_cast<TAncestorRef*>(factory_(rkAncestor));
    ref->SetName(name);
    ref->SetAncestorClassKind(kind);
    return tree_.Add(nullptr, name, images::kAncestor, ref);
}

void TClassTreeBuilder::BuildHierarchy() {
    types_.clear();
    placed_.clear();
    std::vector<TClassItem*> moduleOrder;
    for (TTypeItem* t : module_.Types()) {
        if (!InKinds(kTypeKinds, t->Kind())) continue;
        auto* cls = static_cast<TClassItem*>(t);
        std::string key = cls->QualifiedName();
        // The key uses the qualified name when there is one, else the plain name, folded to its
        // generic family.
        types_.push_back({TypeFamilyKey(key.empty() ? cls->Name() : key), {}, cls, false});
        moduleOrder.push_back(cls);
    }
    // A forward declaration sorts after the declaration it announces, so that descendants
    // hang under the full declaration.
    std::stable_sort(types_.begin(), types_.end(), [&](const TTypeEntry& a, const TTypeEntry& b) {
        const int names = CompareNames(a.Key, b.Key);
        if (names) return names < 0;
        // Among equal keys a full declaration comes before a forward one; otherwise module order
        // is kept.
        return !a.Item->ForwardDecl() && b.Item->ForwardDecl();
    });
    // Keys are looked up once per type, through a map of normalised names.
    const bool caseSensitive = language_.CaseSensitive();
    auto norm = [&](std::string_view s) { return caseSensitive ? std::string(s) : UpperCase(s); };
    std::unordered_map<std::string, size_t> keyIndex;
    for (size_t i = 0; i < types_.size(); ++i)
        types_[i].HoldsDescendants = keyIndex.emplace(norm(types_[i].Key), i).second;
    // Descendants go under the first entry of their ancestor's key: the full declaration.
    auto isKey = [&](const std::string& s) { return keyIndex.count(norm(s)) > 0; };
    for (TTypeEntry& e : types_) {
        std::string name = TypeFamilyKey(e.Item->Ancestor());
        if (name.empty())
            e.Ancestor = DefaultAncestor(*e.Item);
        else {
            e.Ancestor = name;
            // Tries the ancestor name, then drops one leading qualifier at a time: Unit.TBase is
            // tried as Unit.TBase, then as TBase. A match takes the stored key's spelling, so
            // children_ and keyIndex agree.
            for (std::string_view c = name;;) {
                if (isKey(std::string(c))) {
                    e.Ancestor = types_[keyIndex[norm(c)]].Key;
                    break;
                }
                size_t dot = c.find('.');
                if (dot == std::string_view::npos) break;
                c.remove_prefix(dot + 1);
            }
        }
    }
    children_.clear();
    // Each ancestor's list holds entries in sorted key order, so siblings appear in that order.
    for (size_t i = 0; i < types_.size(); ++i) children_[norm(types_[i].Ancestor)].push_back(i);

    // Root ancestors: names that are no type of this module, sorted, each once.
    std::vector<std::pair<std::string, TClassKind>> roots;
    std::unordered_set<std::string> rootNames;
    // A root takes the class kind of the first type found under it; names are compared normalised,
    // so spellings that differ only in case count once when the language ignores case.
    for (const TTypeEntry& e : types_)
        if (!isKey(e.Ancestor) && rootNames.insert(norm(e.Ancestor)).second)
            roots.emplace_back(e.Ancestor, e.Item->ClassKind());
    std::stable_sort(roots.begin(), roots.end(),
                     [&](auto& a, auto& b) { return CompareNames(a.first, b.first) < 0; });
    // An empty root name, from types without a default ancestor, puts its types at the top level.
    for (auto& [name, kind] : roots) {
        TExplorerNode* parent =
            showAncestors_ && !name.empty() ? AddAncestorNode(name, kind) : nullptr;
        AddDescendants(name, parent);
    }
    // What is left sits in an inheritance cycle; it is placed in module order.
    std::unordered_map<const TClassItem*, size_t> entryOf;
    for (size_t i = 0; i < types_.size(); ++i) entryOf.emplace(types_[i].Item, i);
    bool unplaced = false;
    // Each type left over gets its own ancestor node when ancestors are shown, even if several
    // share an ancestor.
    for (TClassItem* type : moduleOrder) {
        if (placed_.count(type)) continue;
        unplaced = true;
        auto entry = entryOf.find(type);
        if (entry != entryOf.end()) types_[entry->second].Placed = true;
        TExplorerNode* parent = nullptr;
        if (showAncestors_ && entry != entryOf.end() && !types_[entry->second].Ancestor.empty())
            parent = AddAncestorNode(types_[entry->second].Ancestor, type->ClassKind());
        AddTypeNode(*type, parent);
    }
    // A single unplaced type in a module with only one type does not raise the flag.
    recursionError_ = unplaced && types_.size() > 1;
}

// Depth first, with a stack of its own: inheritance chains can be as long as the unit.
void TClassTreeBuilder::AddDescendants(const std::string& name, TExplorerNode* parent) {
    // Each level remembers which child list it is walking, how far it has got, and the node its
    // entries hang under.
    struct TLevel {
        const std::vector<size_t>* Children;
        size_t Next;
        TExplorerNode* Parent;
    };
    auto childrenOf = [&](const std::string& ancestor) -> const std::vector<size_t>* {
        auto it = children_.find(language_.CaseSensitive() ? ancestor : UpperCase(ancestor));
        return it == children_.end() ? nullptr : &it->second;
    };
    std::vector<TLevel> stack;
    if (const auto* children = childrenOf(name)) stack.push_back({children, 0, parent});
    while (!stack.empty()) {
        // The reference is not used after the push_back below, which may move the stack's
        // elements.
        TLevel& level = stack.back();
        if (level.Next == level.Children->size()) {
            stack.pop_back();
            continue;
        }
        TTypeEntry& e = types_[(*level.Children)[level.Next++]];
        // Entries placed earlier are skipped, so no type gets a second node.
        if (e.Placed) continue;
        e.Placed = true;
        TExplorerNode* node = AddTypeNode(*e.Item, level.Parent);
        // A forward declaration can be reached first; its descendants wait for the full one.
        if (e.HoldsDescendants)
            if (const auto* children = childrenOf(e.Key)) stack.push_back({children, 0, node});
    }
}

void TClassTreeBuilder::AddModuleSubItems(TCodeItemKinds kinds) {
    // Does nothing before Build has made a module node, or for an empty kind set.
    if (!moduleNode_ || !kinds) return;
    module_.ForEachChild([&](TCodeItem* c) {
        if (!InKinds(kinds, c->Kind())) return;
        // Only the module's direct children, with an image chosen by whether each is public.
        tree_.Add(moduleNode_, DisplayCaption(*c),
                  c->IsPublic() ? images::kPublicModuleSubItem : images::kModuleSubItem, c);
    });
}

TExplorerNode* TClassTreeBuilder::AddMessagesNode(TMessagesItem& messages, TExplorerNode* parent,
                                                  bool bareCaption) {
    // A messages item with no messages and no children gets no node.
    if (messages.MsgCount() == 0 && messages.ChildCount() == 0) return nullptr;
    std::string caption = messages.Category();
    // Only leaf categories show their count, as in "Category (3)"; bareCaption leaves it out.
    if (messages.ChildCount() == 0 && !bareCaption)
        caption = Format("%s (%d)", caption, messages.MsgCount());
    TExplorerNode* node =
        tree_.Add(parent, caption, images::kMessages + messages.WorstSeverity(), &messages);
    messages.ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckError) AddMessagesNode(static_cast<TMessagesItem&>(*c), node);
    });
    return node;
}

TExplorerNode* TClassTreeBuilder::AddModuleSearchNode() {
    TCodeItem* data = nullptr;
    // Without a factory the node carries no data item.
    if (factory_) {
        TExplorerReferenceItem* ref = factory_(rkModuleSearch);
        ref->SetName(kModuleSearchCaption);
        data = ref;
    }
    return tree_.Add(nullptr, kModuleSearchCaption, images::kModuleSearch, data);
}

} // namespace wf

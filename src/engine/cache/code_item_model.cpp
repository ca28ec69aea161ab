/*
 * Answers cross-module code-model questions through the module cache. Delegate and type-to-module
 * questions are forwarded to the cache, while ancestor questions walk the inheritance chain across
 * modules. WalkAncestors holds the cache lock, resolves each ancestor name to a module file, makes
 * sure that module is parsed, finds the class in its model and hands it to a visitor;
 * InheritedMembers and InheritedMethods are visitors that collect children. Ancestor names are
 * looked up in a normalized form without unit prefix or generic arguments.
 */
#include "engine/cache/code_item_model.h"

#include "engine/cache/qor_module_cache.h"
#include "engine/model/source_language.h"

namespace wf {

namespace {

// The kinds an ancestor may be declared as, used both to find its module and to find it in that
// module's model.
constexpr TCodeItemKinds kAncestorKinds =
    Kinds(ckClass, ckInterface, ckObject, ckRecord, ckDispInterface);
constexpr TCodeItemKinds kMemberKinds = Kinds(ckField, ckMethod, ckProperty, ckEvent);

// Procedures and functions fall into one category so that they match each other by name;
// constructors, destructors and other kinds stay apart.
TMethodKind Category(TMethodKind kind) {
    return kind == mkProcedure || kind == mkFunction ? mkMethod : kind;
}

} // namespace

std::string TModCacheCodeItemModel::NormalizedTypeName(std::string_view name) {
    // Example: "Unit.TDict<string, TList<Integer>>" gives the base "TDict"; only the comma at
    // depth 1 is kept, so the result is "TDict<,>". Dots inside the arguments do not affect the
    // base.
    size_t open = name.find('<');
    std::string_view base = name.substr(0, open);
    size_t dot = base.rfind('.');
    std::string result(dot == std::string_view::npos ? base : base.substr(dot + 1));
    if (open != std::string_view::npos) {
        // Keep only the arity: one comma per further parameter at the outer level.
        result += '<';
        int depth = 0;
        for (char c : name.substr(open)) {
            if (c == '<')
                ++depth;
            else if (c == '>')
                --depth;
            else if (c == ',' && depth == 1)
                result += ',';
        }
        result += '>';
    }
    return result;
}

std::unique_ptr<TDelegateItem>
TModCacheCodeItemModel::FindDelegate(std::string_view name, TSourceLanguageKind language) const {
    return cache_.FindDelegate(name, language);
}

std::vector<std::string> TModCacheCodeItemModel::DelegateNames(TSourceLanguageKind language) const {
    return cache_.DelegateNames(language);
}

std::string TModCacheCodeItemModel::ModuleOfType(std::string_view typeName,
                                                 TSourceLanguageKind language) const {
    // Besides type and delegate kinds, enums and unhandled types count as declaring the name.
    return cache_.FindModuleOfType(language, std::string(typeName),
                                   kTypeKinds | kDelegateKinds | Kinds(ckEnum, ckUnhandledType));
}

void TModCacheCodeItemModel::WalkAncestors(
    const TClassItem& cls, const std::function<bool(const TClassItem&)>& visit) const {
    // The lock is held for the whole walk, including every visitor call and parse.
    TCacheLockGuard lock(cache_);
    const TSourceLanguage& language = cls.Language();
    std::vector<std::string> visited;
    const TClassItem* current = &cls;
    for (;;) {
        std::string name = NormalizedTypeName(current->Ancestor());
        if (name.empty()) return;
        for (const std::string& v : visited)
            if (language.SameNames(v, name)) return; // a cycle in the ancestry
        visited.push_back(name);
        std::string file = cache_.FindModuleOfType(language.Kind(), name, kAncestorKinds);
        if (file.empty()) return;
        TModuleInfo* module = cache_.GetModule(file);
        // A missing module or one that cannot be parsed ends the walk.
        if (!module || !cache_.EnsureParsed(*module)) return;
        auto* ancestor =
            dynamic_cast<const TClassItem*>(module->Model()->FindType(name, kAncestorKinds));
        // A type that is not a class item also ends the walk, as does a visitor answering true.
        if (!ancestor || visit(*ancestor)) return;
        current = ancestor;
    }
}

void TModCacheCodeItemModel::InheritedMembers(const TClassItem& cls, TCodeItemList& list) const {
    WalkAncestors(cls, [&list](const TClassItem& ancestor) {
        ancestor.ForEachChild([&list](TCodeItem* c) {
            if (InKinds(kMemberKinds, c->Kind())) list.push_back(c);
        });
        // Answering false keeps walking, so members of every reachable ancestor are collected.
        return false;
    });
}

void TModCacheCodeItemModel::InheritedMethods(const TClassItem& cls, const TProcItem& method,
                                              TCodeItemList& list) const {
    const TMethodKind category = Category(method.MethodKind());
    const TSourceLanguage& language = cls.Language();
    WalkAncestors(cls, [&](const TClassItem& ancestor) {
        size_t before = list.size();
        ancestor.ForEachChild([&](TCodeItem* c) {
            auto* candidate = dynamic_cast<TProcItem*>(c);
            if (!candidate || c->Kind() != ckMethod) return;
            if (Category(candidate->MethodKind()) != category) return;
            // Constructors and destructors match whatever their names; other methods must have the
            // same name as the language compares names.
            if (category == mkConstructor || category == mkDestructor ||
                language.SameNames(candidate->Name(), method.Name()))
                list.push_back(c);
        });
        // True once this ancestor added any method, so the walk stops at the nearest ancestor that
        // declares matches.
        return list.size() > before;
    });
}

} // namespace wf

/*
 * Keeps names and modules in vectors sorted by CompareText, so lookups and inserts share one
 * binary search. LowerBound finds the first item not less than the name, and a SameText check on
 * that item tells whether the name is already there.
 */
#include "analysis/dependency_module.h"

#include "common/text.h"

#include <algorithm>

namespace wf {

namespace {

template <typename Vec, typename Key> auto LowerBound(Vec& v, std::string_view name, Key key) {
    return std::lower_bound(v.begin(), v.end(), name, [&](const auto& item, std::string_view n) {
        return CompareText(key(item), n) < 0;
    });
}

} // namespace

bool TNameList::Add(std::string_view name) {
    auto it = LowerBound(items_, name, [](const std::string& s) -> std::string_view { return s; });
    // A match can only sit at the lower bound, so one comparison there rejects a duplicate, such
    // as "sysutils" after "SysUtils".
    if (it != items_.end() && SameText(*it, name)) return false;
    items_.insert(it, std::string(name));
    return true;
}

bool TNameList::Contains(std::string_view name) const {
    auto it = LowerBound(items_, name, [](const std::string& s) -> std::string_view { return s; });
    return it != items_.end() && SameText(*it, name);
}

TDependencyModule* TUnitDependencyList::Find(std::string_view name) const {
    auto it = LowerBound(modules_, name, [](const auto& m) -> std::string_view { return m->Name; });
    return (it != modules_.end() && SameText((*it)->Name, name)) ? it->get() : nullptr;
}

// Unlike TNameList::Add, this does not check for duplicates. The modules live on the heap, so
// pointers already handed out stay valid when later inserts shift the vector.
TDependencyModule* TUnitDependencyList::Add(std::string name, std::string fileName) {
    auto it = LowerBound(modules_, name, [](const auto& m) -> std::string_view { return m->Name; });
    auto module = std::make_unique<TDependencyModule>();
    module->Name = std::move(name);
    module->FileName = std::move(fileName);
    return modules_.insert(it, std::move(module))->get();
}

} // namespace wf

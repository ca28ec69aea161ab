#pragma once
// The units of a dependency analysis: one module per unit found or referenced, kept in a list
// sorted by name (case-insensitive) and searched by binary search.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// A sorted, case-insensitive list of names without duplicates.
class TNameList {
public:
    // False when the name was there already.
    bool Add(std::string_view name);
    bool Contains(std::string_view name) const;
    const std::vector<std::string>& Items() const { return items_; }
    size_t Count() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::string> items_;
};

enum : uint8_t {
    umVisited = 1,       // scratch mark of the cycle searches
    umInCycle = 2,       // in some cycle (global search)
    umInModuleCycle = 4, // in a cycle through the selected unit
};

struct TDependencyModule {
    std::string Name;        // as used, after alias and prefix resolution
    std::string FileName;    // full path; empty when the unit was not found
    TNameList InterfaceUses; // a package's contains clause lands here
    TNameList ImplementationUses;
    std::vector<std::string> Errors;
    // Where the errors that have a place point to, by their index in Errors; the file is the
    // unit or one of its include files, line and column count from 1.
    struct TErrorPlace {
        std::string File;
        int Line = 0, Col = 0;
    };
    std::map<size_t, TErrorPlace> ErrorPlaces;
    // Errors of the conditional compilation: the uses read from such a file may be wrong.
    int ConditionErrors = 0;
    bool Unreadable = false; // the file exists but could not be read or decoded
    uint8_t Marks = 0;

    // The used units that are known, in the order of the name lists; filled after analysis.
    std::vector<TDependencyModule*> InterfaceUnits;
    std::vector<TDependencyModule*> ImplementationUnits;

    bool Found() const { return !FileName.empty(); }
};

class TUnitDependencyList {
public:
    // The module of that name, or null.
    TDependencyModule* Find(std::string_view name) const;
    // Inserts a new module (the name must not be known yet).
    TDependencyModule* Add(std::string name, std::string fileName);
    void Clear() { modules_.clear(); }
    size_t Count() const { return modules_.size(); }
    TDependencyModule& operator[](size_t i) const { return *modules_[i]; }
    auto begin() const { return modules_.begin(); }
    auto end() const { return modules_.end(); }

private:
    std::vector<std::unique_ptr<TDependencyModule>> modules_;
};

} // namespace wf

#pragma once
// The not-sorted hints: every class of a module whose members or method implementations are not
// in the order that the sorting options give gets a hint at its line.
#include "editing/pascal/sorting/sorting_options.h"

#include <string>
#include <vector>

namespace wf {

class TCodeItem;
class TMessagesItem;
class TModuleItem;

class TSortingHintsExtractor {
public:
    explicit TSortingHintsExtractor(const TPascalSortingOptions& options) : options_(options) {}
    // Adds "%s is not sorted" hints (category "Unsorted classes") to `messages`. An explicit
    // check runs even without shShowHints and also looks at classes with nested types.
    // Answers the number of hints added.
    int CheckSorted(TModuleItem& module, TMessagesItem& messages, bool explicitCheck = false);
    // Whether one class is in its sorted order.
    bool IsSorted(TCodeItem& cls) const;
    // Whether the check looks at the class at all (records, directives, nested types...).
    bool ShouldCheck(const TCodeItem& cls, bool explicitCheck) const;
    // The classes of the module that a sort would rewrite, in source order.
    static std::vector<TCodeItem*> ClassLikeTypes(const TModuleItem& module);

private:
    const TPascalSortingOptions& options_;
};

} // namespace wf

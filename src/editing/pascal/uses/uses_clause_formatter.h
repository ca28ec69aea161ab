#pragma once
// Lays out the unit list of a uses clause: the lines after the "uses" keyword, either one unit
// per line or wrapped at a right margin.
#include <string>
#include <vector>

namespace wf {

class TPascalSortingOptions;

class TUsesClauseFormatter {
public:
    TUsesClauseFormatter(int blockIndention, bool singleLine);

    // The clause's lines for the units, in order; every unit but the last ends with ",", the
    // last with ";". `margin` only matters when wrapping.
    std::vector<std::string> Format(const std::vector<std::string>& units, int margin) const;

private:
    std::string indent_;
    bool singleLine_;
};

// The right margin for wrapping: the sorting options' own width when they ask for one, else the
// editor's wrap margin.
int UsesWrapMargin(const TPascalSortingOptions& options, int wrapMargin);

} // namespace wf

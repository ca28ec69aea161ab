/*
 * Builds the nested {$REGION} tree, finds the deepest region holding a line, moves regions with
 * line shifts, and maps parsed lines to current ones by replaying recorded edits in order.
 */
#include "engine/model/source_region.h"

#include <algorithm>

namespace wf {

TSourceRegion* TSourceRegion::AddRegion(std::string name, int32_t startLine) {
    children_.push_back(std::make_unique<TSourceRegion>(std::move(name), startLine, this));
    return children_.back().get();
}

TSourceRegion* TSourceRegion::Innermost(int32_t line) {
    for (auto& c : children_)
        if (c->Contains(line)) return c->Innermost(line);
    return this;
}

void TSourceRegion::Shift(const TLineShifts& shifts) {
    startLine_ = shifts.Map(startLine_);
    endLine_ = shifts.Map(endLine_);
    for (auto& c : children_) c->Shift(shifts);
}

int32_t TLineMap::MapLine(int32_t line) const {
    for (const auto& e : edits_) {
        if (line < e.FromLine) continue;
        if (e.Delta >= 0)
            line += e.Delta;
        else
            line = (line < e.FromLine - e.Delta) ? e.FromLine : line + e.Delta;
    }
    return line;
}

} // namespace wf

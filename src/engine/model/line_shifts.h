#pragma once
// Line shifts that move a model's lines in one pass. Each shift moves the lines at or below its
// line by its delta, as an insertion (delta > 0) or a deletion (delta < 0: a line inside the
// deleted block lands on the shift's line) does. Shifts apply from the bottom up, shifts at the
// same line in the order given, so a batch of edits recorded against the same text maps each
// line in about log(shifts) steps instead of costing one pass over the model per edit.
#include <cstdint>
#include <vector>

namespace wf {

class TLineShifts {
public:
    struct TShift {
        int32_t FromLine;
        int32_t Delta;
    };

    TLineShifts() = default;
    TLineShifts(int32_t fromLine, int32_t delta)
        : TLineShifts(std::vector<TShift>{{fromLine, delta}}) {}
    explicit TLineShifts(std::vector<TShift> shifts);

    bool Empty() const { return shifts_.empty(); }
    // The topmost line that may move; lines above it keep their place.
    int32_t FirstLine() const { return shifts_.empty() ? INT32_MAX : shifts_.back().FromLine; }
    // Where `line` ends up; negative lines (unknown) stay.
    int32_t Map(int32_t line) const;
    // The shifts in the order they apply.
    const std::vector<TShift>& Shifts() const { return shifts_; }

private:
    std::vector<TShift> shifts_;    // bottom up
    std::vector<int64_t> before_;   // sum of the deltas of the shifts before each one
    std::vector<int64_t> plainSum_; // at or past this line a suffix of shifts is a plain sum
};

} // namespace wf

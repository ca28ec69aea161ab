#include "engine/model/line_shifts.h"

#include <algorithm>

namespace wf {

TLineShifts::TLineShifts(std::vector<TShift> shifts) : shifts_(std::move(shifts)) {
    std::stable_sort(shifts_.begin(), shifts_.end(),
                     [](const TShift& a, const TShift& b) { return a.FromLine > b.FromLine; });
    const size_t n = shifts_.size();
    before_.resize(n + 1);
    before_[0] = 0;
    for (size_t i = 0; i < n; ++i) before_[i + 1] = before_[i] + shifts_[i].Delta;
    // From shift i on, a line that reaches every later shift's line, and the end of its deleted
    // block, with the deltas before that shift applied, simply moves by their sum. The test is
    // one comparison: the largest of those thresholds, taken relative to shift i.
    plainSum_.resize(n);
    int64_t worst = INT64_MIN;
    for (size_t i = n; i-- > 0;) {
        const TShift& s = shifts_[i];
        int64_t reach = int64_t(s.FromLine) + std::max(0, -s.Delta) - before_[i];
        worst = std::max(worst, reach);
        plainSum_[i] = worst + before_[i];
    }
}

int32_t TLineShifts::Map(int32_t line) const {
    if (line < 0) return line;
    // The first shift (bottom up) at or above the line; the ones below it never reach it.
    size_t i = size_t(std::partition_point(shifts_.begin(), shifts_.end(),
                                           [&](const TShift& s) { return s.FromLine > line; }) -
                      shifts_.begin());
    int64_t current = line;
    for (; i < shifts_.size(); ++i) {
        if (current >= plainSum_[i]) return int32_t(current + before_.back() - before_[i]);
        const TShift& s = shifts_[i];
        if (current < s.FromLine) continue;
        current =
            s.Delta >= 0 ? current + s.Delta : std::max<int64_t>(s.FromLine, current + s.Delta);
    }
    return int32_t(current);
}

} // namespace wf

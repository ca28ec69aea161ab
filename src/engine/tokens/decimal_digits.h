#pragma once
// The decimal part of a number that the C-like tokenizers share: the digits, then a `.` with the
// digits after it when a digit follows the `.`. What may come next (an exponent, a type suffix, a
// lone `.`) each tokenizer decides itself.
#include "engine/tokens/identifier_chars.h"

#include <cstddef>
#include <string_view>

namespace wf::identchars {

struct TDecimalDigits {
    size_t End = 0;    // just after the last digit read
    bool Real = false; // a fraction was read
};

// Reads from `start`, which is a digit or a `.` followed by a digit.
inline TDecimalDigits ScanDecimalDigits(std::string_view line, size_t start) {
    TDecimalDigits scan{start, false};
    const size_t n = line.size();
    size_t& i = scan.End;
    while (i < n && IsDigit(line[i])) ++i;
    if (i + 1 < n && line[i] == '.' && IsDigit(line[i + 1])) {
        scan.Real = true;
        ++i;
        while (i < n && IsDigit(line[i])) ++i;
    }
    return scan;
}

} // namespace wf::identchars

/*
 * Turns the type-erased argument list into fmt's dynamic printf argument store and formats with
 * fmt's printf engine, so each argument prints at the width its kind records. Doubles get fmt's
 * shortest round-trip text.
 */
#include "common/format.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <fmt/printf.h>

namespace wf {

std::string FormatArgs(std::string_view fmtText, const TFormatArg* args, size_t count) {
    using TKind = TFormatArg::TKind;
    fmt::dynamic_format_arg_store<fmt::printf_context> store;
    store.reserve(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const TFormatArg& a = args[i];
        switch (a.Kind()) {
        case TKind::Bool: store.push_back(a.Signed() != 0); break;
        case TKind::Char: store.push_back(static_cast<char>(a.Signed())); break;
        // Int and UInt narrow back to int and unsigned, so %x of an Int -1 prints ffffffff rather
        // than the sixteen-digit long long value.
        case TKind::Int: store.push_back(static_cast<int>(a.Signed())); break;
        case TKind::UInt: store.push_back(static_cast<unsigned>(a.Unsigned())); break;
        case TKind::LongLong: store.push_back(a.Signed()); break;
        case TKind::ULongLong: store.push_back(a.Unsigned()); break;
        case TKind::Double: store.push_back(a.Real()); break;
        case TKind::Text: store.push_back(a.Text()); break;
        }
    }
    return fmt::vsprintf(fmt::string_view(fmtText.data(), fmtText.size()), store);
}

std::string ShortestText(double v) {
    return fmt::format("{}", v);
}

} // namespace wf

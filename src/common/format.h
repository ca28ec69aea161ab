#pragma once
// printf-style formatting, so that the system's "%s ... %d" message texts are used as they stand.
// The arguments reach one compiled function type-erased, which keeps the formatting library out
// of the many files that word a message.
#include <string>
#include <string_view>
#include <type_traits>

namespace wf {

// One argument of Format, keeping the type that decides how a conversion prints it.
class TFormatArg {
public:
    enum class TKind { Bool, Char, Int, UInt, LongLong, ULongLong, Double, Text };

    TFormatArg(bool v) : kind_(TKind::Bool), int_(v) {}
    TFormatArg(char v) : kind_(TKind::Char), int_(v) {}
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    TFormatArg(T v) : kind_(KindOf<T>()) {
        if constexpr (std::is_floating_point_v<T>)
            double_ = static_cast<double>(v);
        else if constexpr (std::is_signed_v<T>)
            int_ = v;
        else
            uint_ = v;
    }
    TFormatArg(std::string_view v) : kind_(TKind::Text), text_(v) {}
    TFormatArg(const std::string& v) : kind_(TKind::Text), text_(v) {}
    TFormatArg(const char* v) : kind_(TKind::Text), text_(v ? v : "(null)") {}

    TKind Kind() const { return kind_; }
    long long Signed() const { return int_; }
    unsigned long long Unsigned() const { return uint_; }
    double Real() const { return double_; }
    std::string_view Text() const { return text_; }

private:
    template <class T> static constexpr TKind KindOf() {
        if constexpr (std::is_floating_point_v<T>)
            return TKind::Double;
        else if constexpr (sizeof(T) <= sizeof(int))
            return std::is_signed_v<T> ? TKind::Int : TKind::UInt;
        else
            return std::is_signed_v<T> ? TKind::LongLong : TKind::ULongLong;
    }
    TKind kind_;
    long long int_ = 0;
    unsigned long long uint_ = 0;
    double double_ = 0;
    std::string_view text_;
};

std::string FormatArgs(std::string_view fmtText, const TFormatArg* args, size_t count);

template <typename... Args> std::string Format(std::string_view fmtText, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(fmtText, nullptr, 0);
    } else {
        const TFormatArg list[] = {TFormatArg(args)...};
        return FormatArgs(fmtText, list, sizeof...(Args));
    }
}

// The shortest text that reads back as the same double ("0.1", "100", "1e+16").
std::string ShortestText(double v);

} // namespace wf

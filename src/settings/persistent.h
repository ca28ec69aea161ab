#pragma once
// Published properties: each option class lists its properties once, in a table of names with
// text conversions, and every store streams any such object generically (one value per
// property, named like it). Adding a property to the table is all it takes to persist it.
#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/text.h"

namespace wf {

// Identifier names of an enumeration, in value order. Specialised with WF_ENUM_NAMES.
template <class E> struct TEnumNames;

#define WF_ENUM_NAMES(E, ...)                                                                      \
    template <> struct TEnumNames<E> { static constexpr std::string_view Names[] = {__VA_ARGS__}; }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    TEnumNames<E>::Names;
};

template <NamedEnum E> std::string_view EnumName(E value) {
    auto i = static_cast<size_t>(value);
    const auto& names = TEnumNames<E>::Names;
    return i < std::size(names) ? names[i] : std::string_view();
}

template <NamedEnum E> bool EnumFromName(std::string_view name, E& value) {
    const auto& names = TEnumNames<E>::Names;
    for (size_t i = 0; i < std::size(names); ++i)
        if (SameText(names[i], name)) {
            value = static_cast<E>(i);
            return true;
        }
    return false;
}

// A set of up to 32 enumeration values, bit n for value n.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) Include(e);
    }
    static constexpr TSet FromBits(uint32_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
    constexpr void Include(E e) { bits_ |= 1u << static_cast<unsigned>(e); }
    constexpr void Exclude(E e) { bits_ &= ~(1u << static_cast<unsigned>(e)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet operator|(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator&(TSet o) const { return FromBits(bits_ & o.bits_); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    uint32_t bits_ = 0;
};

// A colour as red | green << 8 | blue << 16.
using TColor = int32_t;
constexpr TColor RGB(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

enum class TPropKind { pkInteger, pkChar, pkEnumeration, pkFloat, pkSet, pkString };

// Text conversions of the property types. FromText answers false for text that does not
// convert, so the property keeps its value.
template <class T> struct TPropCodec;

template <> struct TPropCodec<int> {
    static constexpr TPropKind Kind = TPropKind::pkInteger;
    static std::string ToText(int v) { return std::to_string(v); }
    static bool FromText(std::string_view s, int& v);
};
template <> struct TPropCodec<bool> {
    static constexpr TPropKind Kind = TPropKind::pkEnumeration;
    static std::string ToText(bool v) { return v ? "True" : "False"; }
    static bool FromText(std::string_view s, bool& v);
};
template <> struct TPropCodec<double> {
    static constexpr TPropKind Kind = TPropKind::pkFloat;
    static std::string ToText(double v);
    static bool FromText(std::string_view s, double& v);
};
template <> struct TPropCodec<char32_t> {
    static constexpr TPropKind Kind = TPropKind::pkChar;
    static std::string ToText(char32_t v);
    static bool FromText(std::string_view s, char32_t& v);
};
template <> struct TPropCodec<std::string> {
    static constexpr TPropKind Kind = TPropKind::pkString;
    static std::string ToText(const std::string& v) { return v; }
    static bool FromText(std::string_view s, std::string& v) {
        v = std::string(s);
        return true;
    }
};
template <NamedEnum E> struct TPropCodec<E> {
    static constexpr TPropKind Kind = TPropKind::pkEnumeration;
    static std::string ToText(E v) { return std::string(EnumName(v)); }
    static bool FromText(std::string_view s, E& v) { return EnumFromName(TrimView(s), v); }
};
template <NamedEnum E> struct TPropCodec<TSet<E>> {
    static constexpr TPropKind Kind = TPropKind::pkSet;
    static std::string ToText(TSet<E> v) {
        std::string out = "[";
        const auto& names = TEnumNames<E>::Names;
        for (size_t i = 0; i < std::size(names); ++i) {
            if (!v.Contains(static_cast<E>(i))) continue;
            if (out.size() > 1) out += ",";
            out += names[i];
        }
        return out + "]";
    }
    static bool FromText(std::string_view s, TSet<E>& v) {
        s = TrimView(s);
        if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
        TSet<E> result;
        std::string_view inner = TrimView(s.substr(1, s.size() - 2));
        while (!inner.empty()) {
            size_t comma = inner.find(',');
            E e;
            if (!EnumFromName(TrimView(inner.substr(0, comma)), e)) return false;
            result.Include(e);
            inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
        }
        v = result;
        return true;
    }
};

class TPersistent;

struct TPropertyInfo {
    std::string Name;
    TPropKind Kind;
    std::function<std::string(const TPersistent&)> GetText;
    // Answers false when the text does not convert; the property is then unchanged.
    std::function<bool(TPersistent&, std::string_view)> SetText;
    // Whether the value is worth storing; every property is by default.
    std::function<bool(const TPersistent&)> IsStored;
};

using TPropertyTable = std::vector<TPropertyInfo>;

class TPersistent {
public:
    virtual ~TPersistent() = default;
    // The published properties in declaration order.
    virtual const TPropertyTable& Properties() const = 0;
};

// A property read and written through a getter and a setter of class C.
template <class C, class G, class S>
TPropertyInfo PublishedProperty(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
    using T = std::remove_cvref_t<G>;
    return TPropertyInfo{std::move(name),
                         TPropCodec<T>::Kind,
                         [getter](const TPersistent& o) {
                             return TPropCodec<T>::ToText((static_cast<const C&>(o).*getter)());
                         },
                         [setter](TPersistent& o, std::string_view text) {
                             T value{};
                             if (!TPropCodec<T>::FromText(text, value)) return false;
                             (static_cast<C&>(o).*setter)(std::move(value));
                             return true;
                         },
                         {}};
}

// Finds a property by name (without regard to case); null when there is none.
const TPropertyInfo* FindProperty(const TPersistent& object, std::string_view name);

// The X-macro helpers used by option classes that list their properties as
//   P(Type, Name, Default)  — or with more arguments the class itself interprets.
#define WF_PROP_FIELD(Type, Name, Default, ...) Type f##Name = Default;
#define WF_PROP_GETTER(Type, Name, ...)                                                            \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }
#define WF_PROP_TABLE_ENTRY(Class, Type, Name)                                                     \
    PublishedProperty<Class>(#Name, &Class::Name, &Class::Set##Name),

} // namespace wf

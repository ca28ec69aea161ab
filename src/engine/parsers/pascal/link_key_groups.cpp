#include "engine/parsers/pascal/link_key_groups.h"

#include "common/text.h"

#include <cstring>

namespace wf {

namespace {

bool SameUpperForm(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Names found again are mostly written alike: equal runs of eight bytes are passed whole.
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) break;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// A hash that upper and lower case share: bit 5 of every byte is left out (it tells the cases
// of ASCII letters apart), eight bytes at a time. Tells whether all bytes were ASCII.
uint64_t UpperFormHash(std::string_view s, bool& ascii) {
    constexpr uint64_t kCaseBits = 0x2020202020202020ull, kHighBits = 0x8080808080808080ull;
    uint64_t h = s.size() * 0x9E3779B97F4A7C15ull, high = 0;
    size_t i = 0;
    auto mix = [&](uint64_t word) {
        high |= word;
        h = (h ^ (word & ~kCaseBits)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        mix(word);
    }
    if (i < s.size()) {
        uint64_t word = 0;
        std::memcpy(&word, s.data() + i, s.size() - i);
        mix(word);
    }
    ascii = (high & kHighBits) == 0;
    return h;
}

} // namespace

TLinkKeyGroups::TLinkKeyGroups(size_t expected) {
    size_t size = 8;
    while (size < expected * 2) size *= 2;
    slots_.assign(size, -1);
    groups_.reserve(expected);
}

TLinkKeyGroups::TProbe TLinkKeyGroups::ProbeOf(std::string_view name) {
    TProbe probe;
    bool ascii = true;
    probe.hash = UpperFormHash(name, ascii);
    if (ascii) {
        probe.form = name;
        return probe;
    }
    // Hashed the same way as an ASCII name: the upper-case form may be one ("ſ" is "S").
    probe.upper = UpperCase(name);
    probe.hash = UpperFormHash(probe.upper, ascii);
    return probe;
}

size_t TLinkKeyGroups::SlotOf(const TProbe& probe) const {
    const std::string_view form = probe.upper.empty() ? probe.form : std::string_view(probe.upper);
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(probe.hash) & mask;; i = (i + 1) & mask) {
        const int32_t g = slots_[i];
        if (g < 0) return i;
        const TGroup& group = groups_[static_cast<size_t>(g)];
        if (group.hash == probe.hash && SameUpperForm(group.Form(), form)) return i;
    }
}

int TLinkKeyGroups::Add(std::string_view name) {
    TProbe probe = ProbeOf(name);
    size_t slot = SlotOf(probe);
    if (slots_[slot] >= 0) return slots_[slot];
    if ((groups_.size() + 1) * 2 > slots_.size()) {
        Grow();
        slot = SlotOf(probe);
    }
    const int g = Count();
    groups_.push_back(TGroup{name, std::move(probe.upper), probe.hash});
    slots_[slot] = g;
    return g;
}

int TLinkKeyGroups::Find(std::string_view name) const {
    return slots_[SlotOf(ProbeOf(name))];
}

void TLinkKeyGroups::Grow() {
    slots_.assign(slots_.size() * 2, -1);
    const size_t mask = slots_.size() - 1;
    for (size_t g = 0; g < groups_.size(); ++g) {
        size_t i = static_cast<size_t>(groups_[g].hash) & mask;
        while (slots_[i] >= 0) i = (i + 1) & mask;
        slots_[i] = static_cast<int32_t>(g);
    }
}

} // namespace wf

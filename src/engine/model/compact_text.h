#pragma once
// TCompactText: a text member of model items in 16 bytes, where std::string takes 32. Texts of up
// to 15 bytes are kept inside the object, longer ones in one heap block of their exact size. The
// object is byte-aligned, so that it packs next to the small fields of an item without padding.
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace wf {

class TCompactText {
public:
    TCompactText() noexcept { SetInlineSize(0); }
    TCompactText(std::string_view s) { Init(s); }
    TCompactText(const TCompactText& other) { Init(other.View()); }
    TCompactText(TCompactText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.SetInlineSize(0);
    }
    TCompactText& operator=(const TCompactText& other) {
        if (this != &other) Assign(other.View());
        return *this;
    }
    TCompactText& operator=(TCompactText&& other) noexcept {
        if (this != &other) {
            Free();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.SetInlineSize(0);
        }
        return *this;
    }
    TCompactText& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }
    ~TCompactText() { Free(); }

    // `s` may be a view of this text itself.
    void Assign(std::string_view s) {
        TCompactText copy(s);
        *this = std::move(copy);
    }

    std::string_view View() const noexcept {
        if (IsHeap()) return {HeapData(), HeapSize()};
        return {bytes_, size_t(kInlineCapacity - uint8_t(bytes_[kTagByte]))};
    }
    operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }
    bool empty() const noexcept { return View().empty(); }
    size_t size() const noexcept { return View().size(); }

    friend bool operator==(const TCompactText& a, std::string_view b) noexcept {
        return a.View() == b;
    }

private:
    // Inline: the last byte holds 15 minus the length (so a 15-byte text ends in a 0 byte).
    // On the heap: the data pointer, then the length in the next seven bytes, then the tag.
    static constexpr size_t kInlineCapacity = 15;
    static constexpr size_t kTagByte = 15;
    static constexpr uint8_t kHeapTag = 0xFF;
    static constexpr uint64_t kSizeMask = 0x00FF'FFFF'FFFF'FFFFull;

    bool IsHeap() const noexcept { return uint8_t(bytes_[kTagByte]) == kHeapTag; }
    void SetInlineSize(size_t n) noexcept { bytes_[kTagByte] = char(kInlineCapacity - n); }
    const char* HeapData() const noexcept {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    size_t HeapSize() const noexcept {
        uint64_t word;
        std::memcpy(&word, bytes_ + 8, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            return size_t(word & kSizeMask);
        else
            return size_t(word >> 8);
    }
    void Init(std::string_view s) {
        if (s.size() <= kInlineCapacity) {
            // An empty view may carry a null pointer, which memcpy must not see.
            if (!s.empty()) std::memcpy(bytes_, s.data(), s.size());
            SetInlineSize(s.size());
            return;
        }
        if (uint64_t(s.size()) > kSizeMask) throw std::bad_alloc();
        char* p = static_cast<char*>(::operator new(s.size()));
        std::memcpy(p, s.data(), s.size());
        std::memcpy(bytes_, &p, sizeof p);
        uint64_t word;
        if constexpr (std::endian::native == std::endian::little)
            word = uint64_t(s.size()) | (uint64_t(kHeapTag) << 56);
        else
            word = (uint64_t(s.size()) << 8) | kHeapTag;
        std::memcpy(bytes_ + 8, &word, sizeof word);
    }
    void Free() noexcept {
        if (IsHeap()) ::operator delete(const_cast<char*>(HeapData()));
    }

    char bytes_[16];
};

static_assert(sizeof(TCompactText) == 16 && alignof(TCompactText) == 1);

} // namespace wf

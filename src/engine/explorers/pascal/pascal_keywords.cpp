#include "engine/explorers/pascal/pascal_keywords.h"

#include <array>
#include <cstring>

namespace wf {

namespace {

constexpr const char* kKeywordTexts[] = {"begin",
                                         "asm",
                                         "end",
                                         "implementation",
                                         "initialization",
                                         "finalization",
                                         "var",
                                         "const",
                                         "resourcestring",
                                         "type",
                                         "label",
                                         "threadvar",
                                         "case",
                                         "try",
                                         "packed",
                                         "class",
                                         "interface",
                                         "record",
                                         "object",
                                         "dispinterface",
                                         "constructor",
                                         "destructor",
                                         "procedure",
                                         "function",
                                         "operator",
                                         "property",
                                         "uses",
                                         "private",
                                         "protected",
                                         "public",
                                         "published",
                                         "automated",
                                         "strict",
                                         "forward",
                                         "external",
                                         "overload",
                                         "unsafe",
                                         "inline",
                                         "delayed",
                                         "register",
                                         "pascal",
                                         "cdecl",
                                         "stdcall",
                                         "export",
                                         "safecall",
                                         "far",
                                         "virtual",
                                         "dynamic",
                                         "abstract",
                                         "message",
                                         "override",
                                         "static",
                                         "reintroduce",
                                         "final",
                                         "read",
                                         "write",
                                         "add",
                                         "remove",
                                         "index",
                                         "implements",
                                         "stored",
                                         "default",
                                         "nodefault",
                                         "readonly",
                                         "writeonly",
                                         "dispid",
                                         "deprecated",
                                         "platform",
                                         "library",
                                         "experimental"};
constexpr int kKeywordCount = sizeof(kKeywordTexts) / sizeof(kKeywordTexts[0]);
constexpr size_t kMaxKeywordLength = 14;
constexpr size_t kTableSize = 512;

constexpr uint32_t Hash(const char* s, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
    return h;
}

struct Table {
    std::array<int8_t, kTableSize> slots{};
    std::array<uint8_t, kKeywordCount> lengths{};
    Table() {
        slots.fill(kwNone);
        for (int k = 0; k < kKeywordCount; ++k) {
            const char* t = kKeywordTexts[k];
            lengths[static_cast<size_t>(k)] = static_cast<uint8_t>(std::strlen(t));
            uint32_t h = Hash(t, std::strlen(t)) & (kTableSize - 1);
            while (slots[h] != kwNone) h = (h + 1) & (kTableSize - 1);
            slots[h] = static_cast<int8_t>(k);
        }
    }
};

const Table& KeywordTable() {
    static const Table table;
    return table;
}

} // namespace

TPascalKeyword KeywordOf(std::string_view word) {
    const size_t n = word.size();
    if (n < 3 || n > kMaxKeywordLength) return kwNone;
    char lower[kMaxKeywordLength];
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        // Keywords are plain letters: OR-ing 0x20 lower-cases them; anything else cannot match.
        const unsigned char c = static_cast<unsigned char>(word[i]) | 0x20;
        if (c < 'a' || c > 'z') return kwNone;
        lower[i] = static_cast<char>(c);
        h = (h ^ c) * 16777619u;
    }
    static const Table& table = KeywordTable();
    h &= kTableSize - 1;
    for (;;) {
        int8_t k = table.slots[h];
        if (k == kwNone) return kwNone;
        if (table.lengths[static_cast<size_t>(k)] == n &&
            std::memcmp(kKeywordTexts[k], lower, n) == 0)
            return static_cast<TPascalKeyword>(k);
        h = (h + 1) & (kTableSize - 1);
    }
}

bool IsExtraRoutineDirective(std::string_view w) {
    static constexpr std::string_view kWords[] = {"assembler",
                                                  "varargs",
                                                  "winapi",
                                                  "nostackframe",
                                                  "noreturn",
                                                  "interrupt",
                                                  "near",
                                                  "local",
                                                  "compilerproc",
                                                  "iocheck",
                                                  "hardfloat",
                                                  "softfloat",
                                                  "oldfpccall",
                                                  "mwpascal",
                                                  "vectorcall",
                                                  "cppdecl",
                                                  "syscall",
                                                  "noinline",
                                                  "rtlproc",
                                                  "internproc",
                                                  "extdecl",
                                                  "ms_abi_default",
                                                  "sysv_abi_default",
                                                  "saveregisters",
                                                  "is_nested"};
    if (w.size() < 4 || w.size() > 16) return false;
    for (auto k : kWords)
        if (w.size() == k.size()) {
            bool same = true;
            for (size_t i = 0; i < w.size() && same; ++i) same = (w[i] | 0x20) == k[i];
            if (same) return true;
        }
    return false;
}

} // namespace wf

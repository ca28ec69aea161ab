/*
 * Maps identifiers to keyword numbers, ignoring case, through a table built at compile time and
 * indexed by word length and first letter; each cell lists up to three keyword indices and ends
 * with kwNone. A second compile-time table holds, for each length, a bitmask of the first letters
 * of the keywords from index 0 to kLastStructureKeyword. That table is exported as
 * kStructureKeywordLetters, so a caller can reject most words by length and letter before calling
 * KeywordOf. IsExtraRoutineDirective checks a separate word list by linear comparison.
 */
#include "engine/explorers/pascal/pascal_keywords.h"

#include <array>
#include <cstring>

namespace wf {

namespace {

// A text's position is its keyword number: KeywordOf returns the index as a TPascalKeyword, and
// StructureLetters treats indices 0 to kLastStructureKeyword as the structure keywords, so
// reordering this list changes both results. The table building and matching assume that every
// text consists of lower-case letters only.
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
// The bounds of the texts above: "asm", "end", "var", "far" and "add" have 3 letters, and
// "implementation", "initialization" and "resourcestring" have 14. kStructureKeywordLetters has 15
// entries to match.
constexpr size_t kMinKeywordLength = 3;
constexpr size_t kMaxKeywordLength = 14;
// Slots per cell. The last keyword in a cell must be followed by kwNone, so a cell holds at most
// three. For example, length 6 with 'p' holds "packed", "public" and "pascal", and its fourth slot
// stays kwNone.
constexpr int kCandidates = 4;

// Keywords by length and first letter: most identifiers find no candidate, or fail on the first
// characters of the one or two there are.
struct Table {
    // Indexed as [length][first letter - 'a'][slot]. Rows 0 to 2 stay all kwNone because no
    // keyword is that short.
    int8_t cells[kMaxKeywordLength + 1][26][kCandidates];
    uint8_t lengths[kKeywordCount];
    constexpr Table() : cells(), lengths() {
        // Every slot starts as kwNone, which marks a free slot and the end of a cell's list.
        for (auto& byLength : cells)
            for (auto& cell : byLength)
                for (auto& k : cell) k = kwNone;
        for (int k = 0; k < kKeywordCount; ++k) {
            const char* t = kKeywordTexts[k];
            size_t n = 0;
            while (t[n]) ++n;
            lengths[k] = static_cast<uint8_t>(n);
            // The letter index relies on every text starting with a lower-case letter.
            auto& cell = cells[n][t[0] - 'a'];
            int slot = 0;
            while (cell[slot] != kwNone) ++slot; // the static_assert below keeps this in range
            cell[slot] = static_cast<int8_t>(k);
        }
    }
    // The largest number of keywords that share one length and first letter; only the
    // static_assert below uses it, at compile time.
    constexpr int MostCandidates() const {
        int most = 0;
        for (auto& byLength : cells)
            for (auto& cell : byLength) {
                int used = 0;
                for (auto k : cell) used += k != kwNone;
                most = used > most ? used : most;
            }
        return most;
    }
};

constexpr Table kTable;
// If a keyword added to the list fills all four slots of a cell, this fails the build instead of
// letting the constructor write past the cell.
static_assert(kTable.MostCandidates() < kCandidates, "a cell needs a free slot as its end");

struct StructureLetters {
    uint32_t bits[kMaxKeywordLength + 1];
    constexpr StructureLetters() : bits() {
        for (int k = 0; k <= kLastStructureKeyword; ++k) {
            const char* t = kKeywordTexts[k];
            size_t n = 0;
            while (t[n]) ++n;
            // One bit per first letter. For example, "begin" sets bit 1 (for 'b') in bits[5], and
            // "asm" sets bit 0 in bits[3].
            bits[n] |= 1u << (t[0] - 'a');
        }
    }
};

constexpr StructureLetters kStructureLetters;

} // namespace

// A plain copy of the bitmasks for use outside this file; entries 0 to 2 are zero.
const uint32_t kStructureKeywordLetters[15] = {
    kStructureLetters.bits[0],  kStructureLetters.bits[1],  kStructureLetters.bits[2],
    kStructureLetters.bits[3],  kStructureLetters.bits[4],  kStructureLetters.bits[5],
    kStructureLetters.bits[6],  kStructureLetters.bits[7],  kStructureLetters.bits[8],
    kStructureLetters.bits[9],  kStructureLetters.bits[10], kStructureLetters.bits[11],
    kStructureLetters.bits[12], kStructureLetters.bits[13], kStructureLetters.bits[14]};

TPascalKeyword KeywordOf(std::string_view word) {
    const size_t n = word.size();
    // The length test comes first, so the cell index below never goes beyond the table.
    if (n < kMinKeywordLength || n > kMaxKeywordLength) return kwNone;
    // Keywords are plain letters: OR-ing 0x20 lower-cases them; anything else cannot match.
    const unsigned first = (static_cast<unsigned char>(word[0]) | 0x20u) - 'a';
    // A byte outside A-Z and a-z fails here or finds no equal keyword letter. For a digit such as
    // '1' (0x31), the subtraction wraps to a huge unsigned value, so the test rejects it.
    if (first >= 26) return kwNone;
    // The cell already fixes the length and first letter, so each candidate is compared from the
    // second character on, and kwNone ends the search.
    for (int8_t k : kTable.cells[n][first]) {
        if (k == kwNone) return kwNone;
        const char* t = kKeywordTexts[k];
        size_t i = 1;
        while (i < n &&
               (static_cast<unsigned char>(word[i]) | 0x20u) == static_cast<unsigned char>(t[i]))
            ++i;
        // i reaches n only if every character matched, and the candidate has the same length, so
        // this is a full match.
        if (i == n) return static_cast<TPascalKeyword>(k);
    }
    return kwNone;
}

// A linear scan over a short list. A word is compared only with entries of its own length, and its
// bytes are OR-ed with 0x20 before the comparison.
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
    // 4 and 16 are the lengths of the shortest entry, "near", and the longest, "sysv_abi_default",
    // so words outside that range are rejected at once.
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

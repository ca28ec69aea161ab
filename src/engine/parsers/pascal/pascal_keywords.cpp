/*
 * Maps a word, regardless of case, to its Pascal keyword number, and tells whether a word is one
 * of a fixed list of extra routine directives. At compile time the keyword texts are built into a
 * table keyed by length and first letter, and each keyword is kept as packed eight-byte integers,
 * so KeywordOf compares a word with each candidate in one or two integer comparisons. Per-length
 * first-letter bitmasks are exported, one for all keywords and one for those numbered up to
 * kLastStructureKeyword. With them, a word can be ruled out by its length and first letter before
 * KeywordOf is called.
 */
#include "engine/parsers/pascal/pascal_keywords.h"

#include <bit>
#include <cstring>

namespace wf {

namespace {

// A text's position here is the TPascalKeyword value KeywordOf returns for it, so the order must
// follow that numbering. The texts are lower-case letters only, which both t[0] - 'a' in the table
// build and the case folding in KeywordOf rely on.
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
// These bounds are the shortest and longest texts ("asm", "implementation"). KeywordOf returns
// kwNone outside them, and the maximum sets the 15 rows of the cells and of the letter masks.
constexpr size_t kMinKeywordLength = 3;
constexpr size_t kMaxKeywordLength = 14;
// These are the slots per cell; the static_assert keeps at least one unused, so kwNone always ends
// a cell's list.
constexpr int kCandidates = 4;

// Up to eight bytes of a word as one number, the first byte lowest, so that a word is compared
// with a keyword in one or two steps instead of byte by byte.
constexpr uint64_t PackBytes(const char* p, size_t n) {
    uint64_t v = 0;
    // Walking from the last byte down and shifting left each time puts p[0] in the lowest byte:
    // "end" becomes 0x646E65, with every byte above n zero.
    for (size_t i = n; i-- > 0;) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// Keywords by length and first letter: most identifiers find no candidate, or fail on the first
// comparison with the one or two there are. Each keyword is kept packed: its first eight
// characters, and for longer ones its last eight (which overlap the first when shorter than 16).
struct Table {
    // Indexed by exact length, then first letter; each cell lists keyword numbers ending with
    // kwNone. Rows 0 to 2 stay empty.
    int8_t cells[kMaxKeywordLength + 1][26][kCandidates];
    uint64_t head[kKeywordCount];
    uint64_t tail[kKeywordCount];
    constexpr Table() : cells(), head(), tail() {
        for (auto& byLength : cells)
            for (auto& cell : byLength)
                for (auto& k : cell) k = kwNone;
        for (int k = 0; k < kKeywordCount; ++k) {
            const char* t = kKeywordTexts[k];
            size_t n = 0;
            while (t[n]) ++n;
            head[k] = PackBytes(t, n < 8 ? n : 8);
            // The tail stays 0 for keywords of eight letters or fewer, since KeywordOf compares it
            // only for longer words. For "implementation" (14 letters) it packs bytes 6 to 13,
            // which overlap the head at bytes 6 and 7.
            tail[k] = n > 8 ? PackBytes(t + n - 8, 8) : 0;
            auto& cell = cells[n][t[0] - 'a'];
            int slot = 0;
            while (cell[slot] != kwNone) ++slot; // the static_assert below keeps this in range
            cell[slot] = static_cast<int8_t>(k);
        }
    }
    // Returns the largest number of keywords sharing one length and first letter; it is evaluated
    // only for the static_assert.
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
// Keeps a kwNone after the last candidate of every cell, which both the constructor's slot scan
// and the loops in KeywordOf stop on.
static_assert(kTable.MostCandidates() < kCandidates, "a cell needs a free slot as its end");

// Per length, a bit for each first letter of the keywords numbered up to `last`.
struct StructureLetters {
    uint32_t bits[kMaxKeywordLength + 1];
    // Sets bit (first letter - 'a') of bits[length] for each keyword numbered 0 to last; the 26
    // letters fit in 32 bits.
    constexpr explicit StructureLetters(int last) : bits() {
        for (int k = 0; k <= last; ++k) {
            const char* t = kKeywordTexts[k];
            size_t n = 0;
            while (t[n]) ++n;
            bits[n] |= 1u << (t[0] - 'a');
        }
    }
};

constexpr StructureLetters kStructureLetters(kLastStructureKeyword);
constexpr StructureLetters kAllLetters(kKeywordCount - 1);

} // namespace

// These are copied out of the constexpr object into a plain array that other files can read. If
// the bit for a word's first letter is clear in entry n (n at most 14), no keyword of this set has
// that length and first letter.
const uint32_t kStructureKeywordLetters[15] = {
    kStructureLetters.bits[0],  kStructureLetters.bits[1],  kStructureLetters.bits[2],
    kStructureLetters.bits[3],  kStructureLetters.bits[4],  kStructureLetters.bits[5],
    kStructureLetters.bits[6],  kStructureLetters.bits[7],  kStructureLetters.bits[8],
    kStructureLetters.bits[9],  kStructureLetters.bits[10], kStructureLetters.bits[11],
    kStructureLetters.bits[12], kStructureLetters.bits[13], kStructureLetters.bits[14]};

// The same test as kStructureKeywordLetters, over every keyword.
const uint32_t kKeywordLetters[15] = {
    kAllLetters.bits[0],  kAllLetters.bits[1],  kAllLetters.bits[2],  kAllLetters.bits[3],
    kAllLetters.bits[4],  kAllLetters.bits[5],  kAllLetters.bits[6],  kAllLetters.bits[7],
    kAllLetters.bits[8],  kAllLetters.bits[9],  kAllLetters.bits[10], kAllLetters.bits[11],
    kAllLetters.bits[12], kAllLetters.bits[13], kAllLetters.bits[14]};

namespace {

template <typename T> T LoadBytes(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    // On a big-endian machine the value is byte-swapped so that, as in PackBytes, the first byte
    // in memory lands in the lowest bits; on a little-endian machine the memcpy alone does this.
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof v == 8) v = __builtin_bswap64(v);
        if constexpr (sizeof v == 4) v = __builtin_bswap32(v);
        if constexpr (sizeof v == 2) v = __builtin_bswap16(v);
    }
    return v;
}

// The first n (3 to 8) bytes of p packed as PackBytes does, read in two overlapping loads.
inline uint64_t PackShort(const char* p, size_t n) {
    // Take "public" (n = 6): bytes 0 to 3 come from the first load, and bytes 2 to 5 from the
    // second, shifted by 16 bits. The overlap holds the same characters in the same places, so the
    // OR leaves them as they are, and the result equals PackBytes(p, 6). No byte past n is read.
    if (n >= 4)
        return LoadBytes<uint32_t>(p) | uint64_t{LoadBytes<uint32_t>(p + n - 4)} << (8 * (n - 4));
    // For n = 3 the two 16-bit loads cover bytes 0 to 1 and 1 to 2, with the second shifted by 8
    // bits.
    return LoadBytes<uint16_t>(p) | uint64_t{LoadBytes<uint16_t>(p + n - 2)} << (8 * (n - 2));
}

} // namespace

TPascalKeyword KeywordOf(std::string_view word) {
    const size_t n = word.size();
    if (n < kMinKeywordLength || n > kMaxKeywordLength) return kwNone;
    // Keywords are plain letters: OR-ing 0x20 lower-cases them; anything else cannot match.
    const char* p = word.data();
    // The subtraction is unsigned, so a folded byte below 'a' wraps to a huge value; only an ASCII
    // letter gives 0 to 25. For example, '_' folds to 0x7F and gives 30.
    const unsigned first = (static_cast<unsigned char>(p[0]) | 0x20u) - 'a';
    if (first >= 26) return kwNone;
    const int8_t* cell = kTable.cells[n][first];
    // Most identifiers stop here, because no keyword has this length and first letter.
    if (cell[0] == kwNone) return kwNone;
    constexpr uint64_t kLower = 0x2020202020202020u;
    if (n <= 8) {
        // kLower shifted right by 8 * (8 - n) sets 0x20 only in the n low bytes, so letters fold
        // to lower case while the bytes above n stay zero, as in the table's head; for n = 3 the
        // mask is 0x202020. A non-letter byte may change under the OR but never becomes a letter,
        // so it still fails.
        const uint64_t head = PackShort(p, n) | kLower >> (8 * (8 - n));
        for (; *cell != kwNone; ++cell)
            if (head == kTable.head[*cell]) return static_cast<TPascalKeyword>(*cell);
        return kwNone;
    }
    // For nine to fourteen letters, the head holds bytes 0 to 7 and the tail holds bytes n - 8 to
    // n - 1. Both are folded in full and both must match, which also covers the bytes they share.
    const uint64_t head = LoadBytes<uint64_t>(p) | kLower;
    const uint64_t tail = LoadBytes<uint64_t>(p + n - 8) | kLower;
    for (; *cell != kwNone; ++cell)
        if (head == kTable.head[*cell] && tail == kTable.tail[*cell])
            return static_cast<TPascalKeyword>(*cell);
    return kwNone;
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
    // Words outside 4 to 16 characters, the shortest and longest listed lengths, are rejected
    // before any scan.
    if (w.size() < 4 || w.size() > 16) return false;
    for (auto k : kWords)
        if (w.size() == k.size()) {
            bool same = true;
            // OR-ing 0x20 folds an upper-case letter to the listed lower-case one. The list is
            // scanned in order, and only words of equal length are compared byte by byte.
            for (size_t i = 0; i < w.size() && same; ++i) same = (w[i] | 0x20) == k[i];
            if (same) return true;
        }
    return false;
}

} // namespace wf

/*
 * Maps each TDataType to its Pascal name, C# name and signature code through one table whose row
 * index is the enum value, and maps a type name back to a TDataType. C# names are compared exactly
 * by a linear scan. ASCII Pascal names are compared without regard to case through a constexpr
 * index by length and first letter, built at compile time. AppendTypeCode ties these together: it
 * compresses a type text that holds blanks, looks it up, and writes the code, followed by the
 * compressed text for a user type.
 */
#include "engine/tokens/data_types.h"

#include "common/text.h"
#include "common/utf8.h"
#include "engine/tokens/code_compare.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

// One row of kDataTypes; a row's position is the TDataType value it describes.
struct TDataTypeInfo {
    std::string_view pascal;
    std::string_view csharp;
    std::string_view code;
};

// Rows must stay in the order of the TDataType enumerators, because Info and both Find functions
// convert between row index and enum value with a plain cast.
constexpr std::array<TDataTypeInfo, kDataTypeCount> kDataTypes{{
    {"Integer", "int", "I"},
    {"ShortInt", "sbyte", "I16"},
    {"SmallInt", "short", "I8"},
    {"LongInt", "LongInt", "I32"},
    {"Byte", "byte", "B8"},
    {"Int64", "long", "I64"},
    {"Word", "ushort", "W"},
    {"LongWord", "uint", "LW"},
    {"Cardinal", "ulong", "CA"},
    {"Boolean", "bool", "B"},
    {"ByteBool", "ByteBool", "BB"},
    {"WordBool", "WordBool", "WB"},
    {"LongBool", "LongBool", "LB"},
    {"Extended", "Extended", "E"},
    {"Single", "float", "SF"},
    {"Double", "double", "D"},
    {"Comp", "decimal", "CO"},
    {"Currency", "Currency", "CU"},
    {"Real", "Real", "R"},
    {"Real48", "Real48", "R48"},
    {"string", "string", "S"},
    {"ShortString", "ShortString", "SS"},
    {"AnsiString", "AnsiString", "AS"},
    {"Char", "char", "C"},
    {"AnsiChar", "AnsiChar", "AC"},
    {"WideChar", "WideChar", "WC"},
    {"PChar", "PChar", "PC"},
    {"PAnsiChar", "PAnsiChar", "PA"},
    {"PWideChar", "PWideChar", "PW"},
    {"PString", "PString", "PS"},
    {"Pointer", "pointer", "P"},
    {"Class", "class", "U"},
    {"Variant", "variant", "V"},
    {"OLEVariant", "OLEVariant", "OV"},
    {"User defined", "User defined", "U"},
    {"Void", "void", ""},
}};

// No range check: `type` must be an enumerator below kDataTypeCount.
const TDataTypeInfo& Info(TDataType type) {
    return kDataTypes[static_cast<size_t>(type)];
}

// The Pascal names by length and first letter (lower case), a few at most in each cell.
constexpr size_t kLongestPascalName = 12;
// cells[length][letter] lists the kDataTypes indices of the Pascal names with that length and
// lower-cased first letter, ending at the first -1; the longest name, "User defined", has 12
// characters, hence the extra row.
struct TPascalNameCells {
    int8_t cells[kLongestPascalName + 1][26][4];
    constexpr TPascalNameCells() : cells() {
        for (auto& byLength : cells)
            for (auto& cell : byLength)
                for (auto& i : cell) i = -1;
        for (size_t i = 0; i < kDataTypes.size(); ++i) {
            const std::string_view name = kDataTypes[i].pascal;
            // OR-ing 0x20 lower-cases an ASCII letter, so "Integer" gives 'i' - 'a' = 8, the same
            // as "integer".
            const int first = (name[0] | 0x20) - 'a';
            int8_t* cell = cells[name.size()][first];
            int slot = 0;
            while (cell[slot] >= 0) ++slot; // the static_assert below keeps this in range
            cell[slot] = static_cast<int8_t>(i);
        }
    }
    // True when no cell uses its fourth slot, so every cell keeps a -1 after its last index and
    // FindPascal's loop stops inside the cell.
    constexpr bool EveryCellEnds() const {
        for (auto& byLength : cells)
            for (auto& cell : byLength)
                if (cell[3] >= 0) return false;
        return true;
    }
};
constexpr TPascalNameCells kPascalNames;
static_assert(kPascalNames.EveryCellEnds(), "a cell needs a free slot as its end");

// Called for every parameter when implementations are linked to declarations, so it allocates
// nothing and compares a plain ASCII name with the few names of its length and first letter.
TDataType FindPascal(std::string_view name) {
    // Non-ASCII text cannot use the ASCII index, so it is compared with every name of equal byte
    // length.
    if (!utf8::IsAscii(name)) {
        // Folding may match names of other characters (SameText decides).
        for (size_t i = 0; i < kDataTypes.size(); ++i) {
            std::string_view candidate = kDataTypes[i].pascal;
            if (candidate.size() == name.size() && SameText(candidate, name))
                return static_cast<TDataType>(i);
        }
        return dtUser;
    }
    // No name in the table is longer, and a longer name would index past `cells`.
    if (name.size() > kLongestPascalName) return dtUser;
    // Unsigned wrap-around sends every non-letter to 26 or more: '1' gives 0x31 - 0x61, which
    // wraps to a huge value, and '_' gives 0x7F - 0x61 = 30.
    const unsigned first = (static_cast<unsigned char>(name[0]) | 0x20u) - 'a';
    if (first >= 26) return dtUser;
    for (const int8_t* cell = kPascalNames.cells[name.size()][first]; *cell >= 0; ++cell) {
        const std::string_view candidate = kDataTypes[static_cast<size_t>(*cell)].pascal;
        // The cell already matched the first letter, so comparison starts at index 1; "INTEGER"
        // finds cell [7][8], which holds only Integer, and matches it.
        size_t i = 1;
        while (i < name.size() && AsciiLower(name[i]) == AsciiLower(candidate[i])) ++i;
        if (i == name.size()) return static_cast<TDataType>(*cell);
    }
    return dtUser;
}

// Case-sensitive: "int" gives dtInteger but "Int" gives dtUser.
TDataType FindCSharp(std::string_view name) {
    for (size_t i = 0; i < kDataTypes.size(); ++i)
        if (kDataTypes[i].csharp == name) return static_cast<TDataType>(i);
    return dtUser;
}

} // namespace

std::string_view DataTypePascalName(TDataType type) {
    return Info(type).pascal;
}
std::string_view DataTypeCSharpName(TDataType type) {
    return Info(type).csharp;
}
std::string_view DataTypeCode(TDataType type) {
    return Info(type).code;
}

TDataType DataTypeOf(TSourceLanguageKind language, std::string_view typeName) {
    if (typeName.empty()) return dtVoid;
    if (language == lanCSharp) return FindCSharp(typeName);
    // No Pascal name in the table is shorter than four characters, so this only skips the lookup.
    if (typeName.size() < 4) return dtUser;
    return FindPascal(typeName);
}

void AppendTypeCode(std::string& out, TSourceLanguageKind language, std::string_view typeName) {
    // Most type names hold no blanks and are their own compressed form.
    std::string storage;
    std::string_view compressed = typeName;
    // Any byte up to 32 (space, tab, line break or other control character) sends the text through
    // CompressCode; otherwise the view is used as it stands and nothing is allocated.
    if (std::any_of(typeName.begin(), typeName.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 32; })) {
        storage = CompressCode(typeName, language);
        compressed = storage;
    }
    TDataType type = DataTypeOf(language, compressed);
    out += DataTypeCode(type);
    // A user type is spelled out after its code, so "TFoo" gives "U" then "TFoo"; Void adds the
    // empty code and nothing after it.
    if (type == dtUser) out += compressed;
}

std::string TypeCode(TSourceLanguageKind language, std::string_view typeName) {
    std::string code;
    AppendTypeCode(code, language, typeName);
    return code;
}

} // namespace wf

#include "engine/tokens/data_types.h"

#include "common/text.h"
#include "engine/tokens/code_compare.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

struct TDataTypeInfo {
    std::string_view pascal;
    std::string_view csharp;
    std::string_view code;
};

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

const TDataTypeInfo& Info(TDataType type) {
    return kDataTypes[static_cast<size_t>(type)];
}

// Called for every parameter when implementations are linked to declarations, so it compares
// lengths first and allocates nothing.
TDataType FindPascal(std::string_view name) {
    for (size_t i = 0; i < kDataTypes.size(); ++i) {
        std::string_view candidate = kDataTypes[i].pascal;
        if (candidate.size() == name.size() && SameText(candidate, name))
            return static_cast<TDataType>(i);
    }
    return dtUser;
}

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
    if (typeName.size() < 4) return dtUser;
    return FindPascal(typeName);
}

void AppendTypeCode(std::string& out, TSourceLanguageKind language, std::string_view typeName) {
    // Most type names hold no blanks and are their own compressed form.
    std::string storage;
    std::string_view compressed = typeName;
    if (std::any_of(typeName.begin(), typeName.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 32; })) {
        storage = CompressCode(typeName, language);
        compressed = storage;
    }
    TDataType type = DataTypeOf(language, compressed);
    out += DataTypeCode(type);
    if (type == dtUser) out += compressed;
}

std::string TypeCode(TSourceLanguageKind language, std::string_view typeName) {
    std::string code;
    AppendTypeCode(code, language, typeName);
    return code;
}

} // namespace wf

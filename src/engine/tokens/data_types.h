#pragma once
// The built-in data types: their Pascal and C# names and the short codes that stand for a
// parameter's type in signature keys.
#include "engine/tokens/token_kinds.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

enum TDataType : uint8_t {
    dtInteger,
    dtShortInt,
    dtSmallInt,
    dtLongInt,
    dtByte,
    dtInt64,
    dtWord,
    dtLongWord,
    dtCardinal,
    dtBoolean,
    dtByteBool,
    dtWordBool,
    dtLongBool,
    dtExtended,
    dtSingle,
    dtDouble,
    dtComp,
    dtCurrency,
    dtReal,
    dtReal48,
    dtString,
    dtShortString,
    dtAnsiString,
    dtChar,
    dtAnsiChar,
    dtWideChar,
    dtPChar,
    dtPAnsiChar,
    dtPWideChar,
    dtPString,
    dtPointer,
    _dtClass,
    dtVariant,
    dtOLEVariant,
    dtUser,
    dtVoid,
};

inline constexpr int kDataTypeCount = dtVoid + 1;

std::string_view DataTypePascalName(TDataType type);
std::string_view DataTypeCSharpName(TDataType type);
// The signature code of a built-in type ("I" for Integer, "" for Void).
std::string_view DataTypeCode(TDataType type);

// The built-in type a type name stands for. Empty text is dtVoid, anything unknown dtUser. Pascal
// names match without regard to case and only from four characters on; C# names match exactly.
TDataType DataTypeOf(TSourceLanguageKind language, std::string_view typeName);

// The code of a type text in signature keys: the text is compressed and looked up; a user type
// gives "U" followed by the compressed text.
std::string TypeCode(TSourceLanguageKind language, std::string_view typeName);
void AppendTypeCode(std::string& out, TSourceLanguageKind language, std::string_view typeName);

} // namespace wf

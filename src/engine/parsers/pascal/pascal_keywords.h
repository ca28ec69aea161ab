#pragma once
// The keywords the Pascal parser works with. A keyword is an identifier of at least three
// characters found, without regard to case, in the structure table (numbers up to kwUses) or the
// directive table (all numbers).
#include <cstdint>
#include <string_view>

namespace wf {

enum TPascalKeyword : int8_t {
    kwNone = -1,
    kwBegin = 0,
    kwAsm,
    kwEnd,
    kwImplementation,
    kwInitialization,
    kwFinalization,
    kwVar,
    kwConst,
    kwResourcestring,
    kwType,
    kwLabel,
    kwThreadvar,
    kwCase,
    kwTry,
    kwPacked,
    kwClass,
    kwInterface,
    kwRecord,
    kwObject,
    kwDispinterface,
    kwConstructor,
    kwDestructor,
    kwProcedure,
    kwFunction,
    kwOperator,
    kwProperty,
    kwUses,
    kwPrivate = 27,
    kwProtected,
    kwPublic,
    kwPublished,
    kwAutomated,
    kwStrict,
    kwForward,
    kwExternal,
    kwOverload,
    kwUnsafe,
    kwInline,
    kwDelayed,
    kwRegister,
    kwPascal,
    kwCdecl,
    kwStdcall,
    kwExport,
    kwSafecall,
    kwFar,
    kwVirtual,
    kwDynamic,
    kwAbstract,
    kwMessage,
    kwOverride,
    kwStatic,
    kwReintroduce,
    kwFinal,
    kwRead,
    kwWrite,
    kwAdd,
    kwRemove,
    kwIndex,
    kwImplements,
    kwStored,
    kwDefault,
    kwNodefault,
    kwReadonly,
    kwWriteonly,
    kwDispid,
    kwDeprecated,
    kwPlatform,
    kwLibrary,
    kwExperimental,
};

inline constexpr int kLastStructureKeyword = kwUses;

// The keyword number of a word in the directive table (every keyword), or kwNone.
TPascalKeyword KeywordOf(std::string_view word);

inline bool IsStructureKeyword(TPascalKeyword k) {
    return k >= 0 && k <= kLastStructureKeyword;
}

// Per length (up to 14), a bit for each first letter that some structure keyword has.
extern const uint32_t kStructureKeywordLetters[15];

// False when no structure keyword has the word's length and first letter, as for most words of
// a statement; true means that KeywordOf has to decide.
inline bool MayBeStructureKeyword(std::string_view word) {
    if (word.size() < 3 || word.size() > 14) return false;
    const unsigned first = (static_cast<unsigned char>(word[0]) | 0x20u) - 'a';
    return first < 26 && (kStructureKeywordLetters[word.size()] >> first & 1u);
}
// The same for every keyword: false rules KeywordOf's answer out as kwNone.
extern const uint32_t kKeywordLetters[15];
inline bool MayBeKeyword(std::string_view word) {
    if (word.size() < 3 || word.size() > 14) return false;
    const unsigned first = (static_cast<unsigned char>(word[0]) | 0x20u) - 'a';
    return first < 26 && (kKeywordLetters[word.size()] >> first & 1u);
}
// Keywords that never stand inside a routine's parameter list: an unclosed "(" ends before them.
inline bool EndsParameterList(TPascalKeyword k) {
    switch (k) {
    case kwBegin:
    case kwAsm:
    case kwEnd:
    case kwImplementation:
    case kwInitialization:
    case kwFinalization:
    case kwResourcestring:
    case kwType:
    case kwLabel:
    case kwThreadvar:
    case kwTry:
    case kwConstructor:
    case kwDestructor:
    case kwProcedure:
    case kwFunction:
    case kwProperty:
    case kwUses: return true;
    default: return false;
    }
}
inline bool IsVisibilityKeyword(TPascalKeyword k) {
    return k >= kwPrivate && k <= kwStrict;
}
inline bool IsCallingConvention(TPascalKeyword k) {
    return k >= kwRegister && k <= kwFar;
}
// Modifiers of other compilers and older versions that may follow a routine heading or a
// procedural type; accepted so that the declaration does not end early on them.
bool IsExtraRoutineDirective(std::string_view word);

inline bool IsHintDirective(TPascalKeyword k) {
    return k >= kwDeprecated && k <= kwExperimental;
}

// A word that may follow a routine heading as a directive (overload, stdcall, deprecated ...).
inline bool IsRoutineDirective(std::string_view word) {
    const TPascalKeyword k = KeywordOf(word);
    return (k >= kwForward && k <= kwFinal) || k == kwDispid || IsHintDirective(k) ||
           IsExtraRoutineDirective(word);
}

} // namespace wf

/*
 * Tests the Pascal and C# parameter list parsers and the text and key functions built on them.
 * CreateParamList parses text into a TParamList of TParam entries, each with a kind, name, type
 * and default, and Describe flattens such a list into one string that can be compared. Further
 * tests check several things: the regrouped declaration text, and signature keys that must match
 * between the free functions and the list's own methods. They also cover editing calls on a list,
 * default value checks, kind keywords and the built-in data type table behind TypeCode.
 */
#include "engine/tokens/param_list.h"

#include "common/exceptions.h"
#include "engine/tokens/data_types.h"
#include "engine/tokens/link_signature.h"
#include "engine/tokens/param_parsers.h"
#include "engine/tokens/same_keyword.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace wf {
namespace {

// One line per parameter field set: "kind|name|type|default", parameters joined by " / ".
std::string Describe(const TParamList& list) {
    // Each entry becomes its kind keyword, name, type and default joined by "|", so an empty field
    // shows as adjacent bars; for example "var C" with no type gives "var|C||".
    std::string s;
    for (int i = 0; i < list.Count(); ++i) {
        const TParam& p = list.Params(i);
        if (i > 0) s += " / ";
        s += std::string(ParamKindKeyword(p.Kind)) + "|" + p.Name + "|" + p.DataType + "|" +
             p.DefaultValue();
    }
    return s;
}

// Parses and describes in one call, so any parse exception reaches the calling test unchanged.
std::string ParseDescribe(std::string_view text, TSourceLanguageKind language = lanPascal) {
    return Describe(*CreateParamList(text, language));
}

// One input text and the Describe string expected for it.
struct TextCase {
    const char* text;
    const char* expected;
};

TEST(PascalParamParser, ReadsNamesKindsTypesAndDefaults) {
    // "A, B: Integer" gives each name its own entry with the shared type, and keywords are folded
    // to lower case ("OUT" becomes out). Comments between names vanish, and ";" or ":" inside a
    // quoted default does not split the text.
    const TextCase cases[] = {
        {"A, B: Integer; var C", "|A|Integer| / |B|Integer| / var|C||"},
        {"const S: string = 'x'; N: Integer = 0", "const|S|string|'x' / |N|Integer|0"},
        {"X: array of const", "|X|array of const|"},
        {"OUT Buf; Const Size: LongInt", "out|Buf|| / const|Size|LongInt|"},
        {"Map: TDictionary<string, Integer>", "|Map|TDictionary<string, Integer>|"},
        {"S: TCharSet = ['a', 'b']; P: Pointer = nil", "|S|TCharSet|['a', 'b'] / |P|Pointer|nil"},
        {"A {first}, B (* second *): Byte", "|A|Byte| / |B|Byte|"},
        {"S: string = 'a;b:c'; T: Byte", "|S|string|'a;b:c' / |T|Byte|"},
        {"Größe, Ähnlich: Double", "|Größe|Double| / |Ähnlich|Double|"},
        {"", ""},
        {"  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDescribe(c.text), c.expected) << c.text;
}

TEST(PascalParamParser, TextOverSeveralLinesBecomesOneLine) {
    // Any kind of line break, and blank lines, collapse, so a type split over lines reads "array
    // of Byte" with single spaces.
    const TextCase cases[] = {
        {"A: Integer;\r\n  var B:\r\n    string = 'x';\r\n\r\n  C: array\r\n of Byte",
         "|A|Integer| / var|B|string|'x' / |C|array of Byte|"},
        {"Größe:\n  Integer; Ä,\n Ö: TFoo", "|Größe|Integer| / |Ä|TFoo| / |Ö|TFoo|"},
        {"A: Integer\r;B: Byte\n", "|A|Integer| / |B|Byte|"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDescribe(c.text), c.expected) << c.text;
}

TEST(PascalParamParser, AttributesAreSkippedAndRemembered) {
    // Attributes in brackets are dropped from the entries, but the list still reports that it saw
    // some.
    auto list = CreateParamList("[Ref] const A: Integer; [Weak, Attr([1])] B: TObject", lanPascal);
    EXPECT_EQ(Describe(*list), "const|A|Integer| / |B|TObject|");
    EXPECT_TRUE(list->HasAttributes());
    EXPECT_FALSE(CreateParamList("A: Integer", lanPascal)->HasAttributes());
}

TEST(PascalParamParser, MalformedTextRaisesQuietErrorWithTheText) {
    // Each malformed text must raise EParamListError whose message is the fixed prefix, a lone
    // carriage return and the text as given.
    for (const char* text : {"X: Integer)", "A + B", "(A: Integer)", "A: Integer = (1",
                             "A: Integer = 1); B: Byte", "S: string = 'abc", "A := 1"}) {
        try {
            CreateParamList(text, lanPascal);
            // Reached only when CreateParamList returned without throwing.
            ADD_FAILURE() << "no error for " << text;
        } catch (const EParamListError& e) {
            EXPECT_EQ(std::string(e.what()), "Illegal parameter list:\r" + std::string(text));
        }
    }
    // A silent abort: callers that only want a key treat it as "no result".
    EXPECT_THROW(ParamsSignatureKey("X: Integer)", lanPascal), EAbort);
}

TEST(CSharpParamParser, ReadsModifiersTypesNamesAndDefaults) {
    // The C# modifiers ref, out, params and this become the kind, and the type comes before the
    // name. Commas inside generic arguments, strings or call parentheses do not split the text,
    // and a lone name gets an empty type.
    const TextCase cases[] = {
        {"int a, ref string b, out double c", "|a|int| / ref|b|string| / out|c|double|"},
        {"params object[] args", "params|args|object[]|"},
        {"this Foo self, Dictionary<string, List<int>> map, int? n = null",
         "this|self|Foo| / |map|Dictionary<string, List<int>>| / |n|int?|null"},
        {"string s = \"a,b\", int x = Max(1, 2)", "|s|string|\"a,b\" / |x|int|Max(1, 2)"},
        {"int @class,\r\n  long\r\n  big = 0", "|@class|int| / |big|long|0"},
        {"x, y", "|x|| / |y||"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDescribe(c.text, lanCSharp), c.expected) << c.text;

    // C# attributes such as [In, Out] are likewise dropped and flagged.
    auto list = CreateParamList("[In, Out] ref int x", lanCSharp);
    EXPECT_EQ(Describe(*list), "ref|x|int|");
    EXPECT_TRUE(list->HasAttributes());
}

TEST(CSharpParamParser, MalformedTextRaises) {
    // Dangling commas, an unclosed generic, a stray ")", a missing default, attributes with no
    // parameter and an unclosed default each throw.
    for (const char* text :
         {"int a,", ", int a", "List<int a", "int a)", "int a =", "[In]", "int a = (1"})
        EXPECT_THROW(CreateParamList(text, lanCSharp), EParamListError) << text;
}

TEST(ParamList, DeclarationTextGroupsEqualKindsAndTypes) {
    // Adjacent entries with the same kind and the same type, ignoring case and spacing, merge into
    // one group that keeps the first spelling of the type. A default breaks a group, and a default
    // shared by "A, B" is split into two declarations.
    const TextCase pascal[] = {
        {"A, B: Integer; var C", "A, B: Integer; var C"},
        {"const S: string = 'x'; N: Integer = 0", "const S: string = 'x'; N: Integer = 0"},
        {"A: Integer; B: integer", "A, B: Integer"},
        {"A: TList< Integer >; B: TList<Integer>", "A, B: TList< Integer >"},
        {"A: Integer = 1; B: Integer; C: Integer", "A: Integer = 1; B, C: Integer"},
        {"A, B: Integer = 1", "A: Integer = 1; B: Integer = 1"},
        {"A: Integer; const B: Integer; var C; var D", "A: Integer; const B: Integer; var C, D"},
    };
    for (const auto& c : pascal)
        EXPECT_EQ(CreateParamList(c.text, lanPascal)->DeclarationText(), c.expected);

    // C# lists come back in their own comma-separated form, with modifiers and defaults kept.
    EXPECT_EQ(
        CreateParamList("int a, ref List<int> b, string s = \"x\"", lanCSharp)->DeclarationText(),
        "int a, ref List<int> b, string s = \"x\"");
}

TEST(ParamList, SignatureKeysIgnoreNamesKindsAndLayout) {
    // Each entry gives a type code followed by "+", and names, Pascal kinds and defaults are
    // dropped. Untyped var or out becomes "U&", user types get a U prefix with spaces removed
    // inside generic arguments, and an empty list is a single "+".
    const TextCase cases[] = {
        {"A: Integer; const B: TFoo", "I+UTFoo+"},
        {"", "+"},
        {" { nothing } ", "+"},
        {"const S: string", "S+"},
        {"var S: STRING", "S+"},
        {"var X; out Y", "U&+U&+"},
        {"A, B: Byte", "B8+B8+"},
        {"X: array  of\r\n const", "Uarray of const+"},
        {"L: TList< Integer >", "UTList<Integer>+"},
        {"C: Cardinal; W: WideChar; V: OLEVariant; E: Int", "CA+WC+OV+UInt+"},
        {"N: Integer = 0", "I+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParamsSignatureKey(c.text, lanPascal), c.expected) << c.text;
        // The fast path and the list must never disagree: they link implementations.
        EXPECT_EQ(CreateParamList(c.text, lanPascal)->SignatureKey(), c.expected) << c.text;
    }
}

TEST(ParamList, SignatureKeysWithDefaults) {
    // With defaults each code is followed by "=" and the default, and a default shared by "N, M"
    // is repeated for both.
    const TextCase cases[] = {
        {"const S: string = 'x'; N, M: Integer = 0; B: Byte", "S='x'+I=0+I=0+B8+"},
        {"", "+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParamsSignatureKeyWithDefaults(c.text, lanPascal), c.expected);
        EXPECT_EQ(CreateParamList(c.text, lanPascal)->SignatureKeyWithDefaults(), c.expected);
    }
    const char* csharp = "int a, ref string b, out List<int> c, double d = 1.5";
    // Unlike Pascal, C# keys keep ref and out as a prefix; the default 1.5 is added only by the
    // WithDefaults variant.
    EXPECT_EQ(ParamsSignatureKey(csharp, lanCSharp), "I+ref S+out UList<int>+D+");
    EXPECT_EQ(CreateParamList(csharp, lanCSharp)->SignatureKey(), "I+ref S+out UList<int>+D+");
    EXPECT_EQ(ParamsSignatureKeyWithDefaults(csharp, lanCSharp), "I+ref S+out UList<int>+D=1.5+");
}

TEST(ParamList, TextHelpers) {
    // Call text lists only the names and type text only the types, each joined by ", ".
    EXPECT_EQ(ParamsCallText("A, B: Integer; var C", lanPascal), "A, B, C");
    EXPECT_EQ(ParamsCallText("  ", lanPascal), "");
    EXPECT_EQ(ParamsTypesText("A: Integer; const S: string", lanPascal), "Integer, string");
    EXPECT_EQ(ParamsTypesText("", lanPascal), "");
    EXPECT_EQ(ParamsCallText("ref int a, string b", lanCSharp), "a, b");

    auto list = CreateParamList("A, B: Integer; C: Byte; D: Word", lanPascal);
    // The ranges are half-open indexes: 1 to 3 gives entries 1 and 2 (B and C), and 3 to 3 gives
    // empty text.
    EXPECT_EQ(list->NamesText(1, 3), "B, C");
    EXPECT_EQ(list->TypesText(2, 4), "Byte, Word");
    EXPECT_EQ(list->NamesText(3, 3), "");
}

TEST(ParamList, SameParamsComparesDeclarations) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a: integer", "A: Integer", true},
        {"a: Integer", "b: Integer", false},
        {"A: Integer; B: Integer", "A, B: Integer", true},
        {"A, B: Integer", "  A, B: Integer  ", true},
        {"var A: Integer", "A: Integer", false},
        {"A: Integer = 1", "A: Integer", false},
        {"", "  ", true},
        {"", "A: Integer", false},
    };
    // Names compare without case but must match, and grouping and surrounding spaces do not
    // matter, while a different kind or default counts as a difference; two blank texts are the
    // same.
    for (const auto& c : cases)
        EXPECT_EQ(SameParams(c.a, c.b, lanPascal), c.same) << c.a << " vs " << c.b;
}

TEST(ParamList, EditingOperations) {
    TParamList list(lanPascal);
    // An empty list has no first entry, and FirstWithDefault gives 0, which is its Count.
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.FirstWithDefault(), 0);
    list.Add(pkConst, "Name", "string");
    list.Add(pkDefault, "Count", "Integer", "0");
    list.Add(pkVar, "Data", "");
    EXPECT_EQ(list.First()->Name, "Name");
    EXPECT_TRUE(list.First()->IsPascal());
    // FirstWithDefault gives the index of the first entry with a default, here Count at index 1;
    // once that entry is deleted it gives Count.
    EXPECT_EQ(list.FirstWithDefault(), 1);

    int index = -1;
    // Name lookup ignores case and reports the index through the out argument.
    EXPECT_TRUE(list.IndexOfName("COUNT", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.IndexOfName("Other", index));

    TParamList copy(lanCSharp);
    // The copies take the target list's language, and deleting from the source afterwards does not
    // change the copy.
    copy.AddFrom(list);
    EXPECT_EQ(Describe(copy), Describe(list));
    EXPECT_FALSE(copy.First()->IsPascal());

    list.Delete(1);
    EXPECT_EQ(Describe(list), "const|Name|string| / var|Data||");
    EXPECT_EQ(list.FirstWithDefault(), list.Count());
    EXPECT_EQ(Describe(copy), "const|Name|string| / |Count|Integer|0 / var|Data||");
}

TEST(ParamList, ParseAndClearResetAttributes) {
    TParamList list(lanPascal);
    list.Add(pkDefault, "Old", "Byte");
    // Parse replaces the earlier entries, since "Old" is gone afterwards.
    list.Parse("[Attr] A: Integer");
    EXPECT_EQ(Describe(list), "|A|Integer|");
    try {
        // The attribute from the last Parse makes CheckNoAttributes throw; Clear resets that flag
        // along with the entries.
        list.CheckNoAttributes();
        ADD_FAILURE() << "attributes not reported";
    } catch (const EParamListError& e) {
        EXPECT_STREQ(e.what(), "Cannot reformat parameter list containing Attributes");
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_NO_THROW(list.CheckNoAttributes());
}

TEST(Param, SetDefaultValueTrimsAndChecks) {
    TParamList list(lanPascal);
    TParam& p = list.Add(pkDefault, "S", "string");
    // Surrounding spaces are trimmed, and a doubled quote inside a string literal is accepted.
    p.SetDefaultValue("  'it''s' + Name  ");
    EXPECT_EQ(p.DefaultValue(), "'it''s' + Name");
    p.SetDefaultValue("[a, b]");
    EXPECT_EQ(p.DefaultValue(), "[a, b]");
    // Unbalanced or mismatched brackets, an open string, a ";" and an assignment are refused. The
    // message names the value, and the previous default stays.
    for (const char* bad : {"(1", "1)", "'abc", "a; b", "a := 1", "(a]"}) {
        try {
            p.SetDefaultValue(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EParamListError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Illegal default value: ") + bad);
        }
    }
    EXPECT_EQ(p.DefaultValue(), "[a, b]");
    // Blank text removes the default altogether.
    p.SetDefaultValue("  ");
    EXPECT_FALSE(p.HasDefault());
}

TEST(ParamKind, KeywordsMatchExactly) {
    // Only the exact lower-case keywords match; anything else, including "Var" and empty text, is
    // pkDefault, whose keyword is empty.
    EXPECT_EQ(ParamKindOf("var"), pkVar);
    EXPECT_EQ(ParamKindOf("params"), pkParams);
    EXPECT_EQ(ParamKindOf("this"), pkThis);
    EXPECT_EQ(ParamKindOf("Var"), pkDefault);
    EXPECT_EQ(ParamKindOf(""), pkDefault);
    EXPECT_EQ(ParamKindKeyword(pkOut), "out");
    EXPECT_EQ(ParamKindKeyword(pkDefault), "");
}

TEST(DataTypes, EveryBuiltInNameIsFoundInItsLanguage) {
    // Walks every TDataType value below kDataTypeCount. Pascal names must come back as the same
    // type in their own spelling and in upper case, while a C# lookup need only land on a row with
    // the same C# name.
    for (int i = 0; i < kDataTypeCount; ++i) {
        auto type = static_cast<TDataType>(i);
        // Class and User defined share the user code; the lookup gives the first of equal names.
        if (type == dtUser) continue;
        EXPECT_EQ(DataTypeOf(lanPascal, DataTypePascalName(type)), type) << i;
        std::string upper(DataTypePascalName(type));
        for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(DataTypeOf(lanPascal, upper), type) << upper;
        // C# names that also exist in the table's Pascal column resolve to the first row.
        TDataType csharp = DataTypeOf(lanCSharp, DataTypeCSharpName(type));
        EXPECT_EQ(DataTypeCSharpName(csharp), DataTypeCSharpName(type)) << i;
    }
}

TEST(DataTypes, LookupRules) {
    // Empty text is dtVoid in both languages, and any name the table does not hold is dtUser.
    EXPECT_EQ(DataTypeOf(lanPascal, ""), dtVoid);
    EXPECT_EQ(DataTypeOf(lanCSharp, ""), dtVoid);
    EXPECT_EQ(DataTypeOf(lanPascal, "TFoo"), dtUser);
    EXPECT_EQ(DataTypeOf(lanPascal, "int"), dtUser); // too short for a Pascal name
    // Near misses: the same length and first letter, or the same bytes but one.
    EXPECT_EQ(DataTypeOf(lanPascal, "Integex"), dtUser);
    EXPECT_EQ(DataTypeOf(lanPascal, "Pointers"), dtUser);
    EXPECT_EQ(DataTypeOf(lanPascal, "lONGwORD"), dtLongWord);
    EXPECT_EQ(DataTypeOf(lanPascal, "Int\xc3\xa9gr"), dtUser); // as long as "Integer" in bytes
    EXPECT_EQ(DataTypeOf(lanPascal, "_Integer"), dtUser);
    EXPECT_EQ(DataTypeOf(lanCSharp, "int"), dtInteger);
    EXPECT_EQ(DataTypeOf(lanCSharp, "Int"), dtUser); // C# names are case-sensitive
    EXPECT_EQ(DataTypeOf(lanCSharp, "ulong"), dtCardinal);

    // TypeCode gives built-ins short codes, gives user types a U prefix with spaces removed, and
    // gives void empty text.
    EXPECT_EQ(TypeCode(lanPascal, "Integer"), "I");
    EXPECT_EQ(TypeCode(lanPascal, "shortint"), "I16");
    EXPECT_EQ(TypeCode(lanPascal, "TList < T >"), "UTList<T>");
    EXPECT_EQ(TypeCode(lanPascal, "Void"), "");
    EXPECT_EQ(TypeCode(lanCSharp, "float"), "SF");
    EXPECT_EQ(TypeCode(lanCSharp, "List<int>"), "UList<int>");
}

} // namespace
} // namespace wf

namespace wf::test {
namespace {

// Names are collected from every generic list in a dotted name, leaving out constraints, nested
// arguments and attributes.
TEST(LinkSignature, GenericParamNamesLeaveOutConstraintsAndArguments) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"TList<T>", {"T"}},
        {"TDict<K, V>", {"K", "V"}},
        {"TMap<TKey: IComparable<TKey>, IHashable; TValue: class>", {"TKey", "TValue"}},
        {"TOuter<T>.TInner<U>", {"T", "U"}},
        {"TFoo<[Weak] T>", {"T"}},
        {"TPlain", {}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(GenericParamNames(text), names) << text;
}

TEST(LinkSignature, CanonicalTypeTextDropsUnitsAndUsesUsualNames) {
    // "x" matches the key "X", so renaming ignores case but applies only to whole names, as "TXY"
    // stays; the unit prefix before TList is dropped.
    const TTypeRenames renames{{"X", "__C0"}};
    EXPECT_EQ(CanonicalTypeText("System.Generics.Collections.TList<x>", renames), "TList<__C0>");
    EXPECT_EQ(CanonicalTypeText("array of IUnknown", renames), "array of IInterface");
    EXPECT_EQ(CanonicalTypeText("TXY", renames), "TXY");
}

TEST(LinkSignature, KeysOfTheSameListWithAndWithoutComments) {
    const TTypeRenames none;
    // A list with no conditional directives gives exactly one non-empty key.
    const std::vector<std::string> plain = LinkSignatureKeys("A, B: Integer; var S: string", none);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_FALSE(plain[0].empty());
    const char* const commented[] = {
        "A, B: Integer { two }; var S: string",
        "A, B: Integer (* two *); var S: string",
        "A, B: Integer; // two\nvar S: string",
        "A, B: Integer;\r\n  var S: string",
    };
    for (const char* text : commented) EXPECT_EQ(LinkSignatureKeys(text, none), plain) << text;
    // A comment sign inside a string is no comment.
    EXPECT_EQ(LinkSignatureKeys("const S: string = '{'", none),
              LinkSignatureKeys("const S: string = 'x'", none));
    // Text with an {$IFDEF} block gives two keys, while malformed text gives a single empty key.
    EXPECT_EQ(LinkSignatureKeys("A: Integer{$IFDEF X}; B: Integer{$ENDIF}", none).size(), 2u);
    EXPECT_EQ(LinkSignatureKeys("A: Integer)", none), std::vector<std::string>{""});
}

TEST(SameAsciiWord, ComparesWithoutCaseAndTurnsDownOtherLengths) {
    // A word matches only at the same byte length as the ASCII word and when equal to it ignoring
    // ASCII case, so a multi-byte letter, which changes the length, never matches.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"CONST", "const", true},
        {"Var", "var", true},
        {"cons", "const", false},
        {"constant", "const", false},
        {"v\xC3\xA4r", "var", false},
        {"", "var", false},
        {"Xonst", "const", false},
        {"\xC3\xA4"
         "ar",
         "var", false},
        {"out", "", false},
    };
    for (const auto& [word, ascii, same] : cases)
        EXPECT_EQ(SameAsciiWord(word, ascii), same) << word;
}

} // namespace
} // namespace wf::test

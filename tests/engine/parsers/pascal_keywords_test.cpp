/*
 * Tests the Pascal keyword lookup, its two quick prefilters and the reserved-word check. KeywordOf
 * maps a word in any case to its keyword and gives kwNone for anything else. The cases include
 * near-misses that change only the first, last or a middle character, extra or missing letters,
 * and non-ASCII bytes. The filter test checks that the prefilters never turn away a real keyword,
 * and that ordinary identifiers are turned away without a lookup.
 */
#include "engine/parsers/pascal/pascal_keywords.h"
#include "engine/model/source_language.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

// A match needs the whole word. "classes" and "begi" fail even though one is a prefix of the
// other, and a single changed byte at any position must fail as well, including at the very end
// ("overloae", "reae").
TEST(PascalKeywords, KeywordsAreFoundInAnyCaseAndNothingElseIs) {
    const struct {
        std::string word;
        TPascalKeyword keyword;
    } cases[] = {
        {"begin", kwBegin},
        {"BEGIN", kwBegin},
        {"Implementation", kwImplementation},
        {"resourceString", kwResourcestring},
        {"experimental", kwExperimental},
        {"asm", kwAsm},
        {"far", kwFar},
        {"class", kwClass},
        {"classes", kwNone},
        {"beginx", kwNone},
        {"begi", kwNone},
        {"of", kwNone}, // shorter than any keyword the parser works with
        {"", kwNone},
        {"implementations", kwNone},
        {"end_", kwNone},
        {"en_d", kwNone},
        {"b@gin", kwNone},
        {"b\xc3\xa9gin", kwNone},
        {"\xc3\xa9nd", kwNone},
        // Words compared in two parts: the head, the tail, and where the two overlap.
        {"OVERLOAD", kwOverload},
        {"overloaD", kwOverload},
        {"overloae", kwNone},
        {"Threadvar", kwThreadvar},
        {"threadvaR", kwThreadvar},
        {"threadvas", kwNone},
        {"threaDvar", kwThreadvar},
        {"thread_ar", kwNone},
        {"dispinterfacE", kwDispinterface},
        {"dispinterfacf", kwNone},
        {"initializatioN", kwInitialization},
        {"implementatiom", kwNone},
        {"experimentaL", kwExperimental},
        {"exper1mental", kwNone},
        {"re@d", kwNone},
        {"cas\x05", kwNone},
        {"ReaD", kwRead},
        {"reae", kwNone},
    };
    // The streamed word names the failing case in the gtest output.
    for (const auto& c : cases) EXPECT_EQ(KeywordOf(c.word), c.keyword) << c.word;
}

// The filters may let non-keywords through, but must never reject a word that KeywordOf
// recognises. The loop checks only that direction: being a keyword implies passing the filter.
TEST(PascalKeywords, TheFiltersPassEveryKeyword) {
    const std::string words[] = {"begin",
                                 "ASM",
                                 "End",
                                 "implementation",
                                 "Initialization",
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
                                 "Result",
                                 "Exit",
                                 "then",
                                 "Writeln",
                                 "FList",
                                 "if",
                                 "x",
                                 "",
                                 "override",
                                 "private",
                                 "b\xc3\xa9gin",
                                 "_end",
                                 "9try",
                                 "Overload",
                                 "deprecated",
                                 "READ",
                                 "stored",
                                 "Experimental",
                                 "far",
                                 "add",
                                 "dispid",
                                 "writeonly"};
    for (const auto& w : words) {
        // MayBeStructureKeyword only has to pass the structure keywords. Others, such as
        // "override" or "read", are not checked against it.
        if (IsStructureKeyword(KeywordOf(w))) {
            EXPECT_TRUE(MayBeStructureKeyword(w)) << w;
        }
        if (KeywordOf(w) != kwNone) {
            EXPECT_TRUE(MayBeKeyword(w)) << w;
        }
    }
    // Most names are ruled out without a lookup.
    for (const char* name : {"Integer", "TObject", "Caption", "AOwner", "Cardinal", "x"})
        EXPECT_FALSE(MayBeKeyword(name)) << name;
    // The words that no structure keyword resembles are turned away by the filter itself.
    for (const char* w : {"Exit", "Writeln", "FList", "if", "x", "", "_end", "9try", "private"})
        EXPECT_FALSE(MayBeStructureKeyword(w)) << w;
}

// IsReservedWord compares whole words without case. A prefix ("an"), a longer word
// ("resourcestrings"), an inner underscore and non-ASCII bytes are all refused, as is the empty
// string.
TEST(PascalKeywords, ReservedWordsIgnoreCase) {
    const struct {
        std::string word;
        bool reserved;
    } cases[] = {
        {"begin", true},
        {"Begin", true},
        {"RESOURCESTRING", true},
        {"xor", true},
        {"and", true},
        {"TObject", false},
        {"resourcestrings", false},
        {"an", false},
        {"", false},
        {"b\xc3\xa9gin", false},
        {"a_nd", false},
    };
    // Streams the word so a failing row is named in the output.
    for (const auto& c : cases)
        EXPECT_EQ(TPascalIdentValidator::IsReservedWord(c.word), c.reserved) << c.word;
}

} // namespace
} // namespace wf

/*
 * Tests the Pascal keyword lookup and the reserved-word check. Both match whole words in any
 * letter case and reject longer or shorter words, inserted underscores or symbols, other bytes and
 * empty input.
 */
#include "engine/explorers/pascal/pascal_keywords.h"
#include "engine/model/source_language.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

// KeywordOf returns kwNone for anything but an exact keyword; the table includes words such as
// experimental and far.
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
    };
    for (const auto& c : cases) EXPECT_EQ(KeywordOf(c.word), c.keyword) << c.word;
}

// Operator words such as xor and and count as reserved, while a type name like TObject does not.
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
    for (const auto& c : cases)
        EXPECT_EQ(TPascalIdentValidator::IsReservedWord(c.word), c.reserved) << c.word;
}

} // namespace
} // namespace wf

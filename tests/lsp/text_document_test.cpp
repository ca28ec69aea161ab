// Edits keep the line index as a fresh index of the resulting text would be, URIs turn into the
// file names the cache knows documents by, and messages become the text nlohmann would write.
#include "lsp/json_text.h"
#include "lsp/text_document.h"
#include "lsp/uri.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf::lsp {
namespace {

// Each edit applies to the text the previous edits left. After every step, the document's lines
// must equal those of a document built fresh from Text(), which checks line splitting across CR LF
// endings, clamped ranges and edits at either end.
TEST(TextDocument, IncrementalEditsKeepTheLineIndex) {
    struct Case {
        const char* Note;
        TLspPosition Start, End;
        const char* Text;
    };
    const Case cases[] = {
        {"a character inside a line", {1, 2}, {1, 2}, "x"},
        {"a line break typed", {1, 3}, {1, 3}, "\n"},
        {"lines joined", {0, 5}, {2, 0}, ""},
        {"several lines pasted", {2, 1}, {2, 1}, "a\nb\r\nc\n"},
        {"a range beyond the end is clamped", {3, 0}, {99, 99}, "tail\n"},
        {"the whole text replaced by a range", {0, 0}, {99, 0}, "one\ntwo"},
        {"an edit at the very start", {0, 0}, {0, 0}, "\n\n"},
    };
    // The line endings mix "\n" and "\r\n", and the last line has none.
    TTextDocument doc("file:///t.pas", "line zero\nline one\r\nline two\nline three", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Note);
        // All text here is ASCII, so UTF-16 characters and bytes coincide.
        doc.Replace(c.Start, c.End, c.Text, TPositionEncoding::Utf16);
        TTextDocument fresh("file:///t.pas", doc.Text(), 1);
        ASSERT_EQ(doc.LineCount(), fresh.LineCount());
        for (int32_t i = 0; i < fresh.LineCount(); ++i) EXPECT_EQ(doc.Line(i), fresh.Line(i));
    }
}

// The "file" scheme is matched without regard to case, a "localhost" host is dropped, a fragment
// is ignored, and percent escapes decode to raw UTF-8 bytes. Another scheme, another host or an
// escaped NUL gives nullopt.
TEST(Uri, FileUrisBecomeFileNamesAndBack) {
    EXPECT_EQ(FileNameOfUri("file:///a/b%20c.pas"), "/a/b c.pas");
    EXPECT_EQ(FileNameOfUri("file://localhost/x.pas"), "/x.pas");
    EXPECT_EQ(FileNameOfUri("FILE:///x.pas#frag"), "/x.pas");
    EXPECT_EQ(FileNameOfUri("file:///%C3%A4.pas"), "/\xC3\xA4.pas");
    EXPECT_EQ(FileNameOfUri("untitled:Untitled-1"), std::nullopt);
    EXPECT_EQ(FileNameOfUri("file://server/share/x.pas"), std::nullopt);
    EXPECT_EQ(FileNameOfUri("file:///nul%00.pas"), std::nullopt);
    // These names contain space, '%', '#' and '?', which UriOfFileName must escape so that
    // decoding gives the same name back.
    for (const char* name : {"/a/b c.pas", "/\xC3\xA4/100%.pas", "/x#y?.pas"})
        EXPECT_EQ(FileNameOfUri(UriOfFileName(name)), name) << name;
}

// JsonText must equal a compact dump that leaves non-ASCII unescaped and replaces invalid UTF-8.
// The cases cover key order, control characters, text outside the BMP, broken sequences and the
// int64 and uint64 extremes.
TEST(JsonText, WritesWhatDumpWrites) {
    using nlohmann::json;
    const json values[] = {
        json::parse(R"({"b": [1, -2, 3.5, true, false, null], "a": {"x": "", "y": {}}, "c": []})"),
        json("quote \" backslash \\ controls \b\f\n\r\t\u0001\u001f del \u007f"),
        json("Grüße → 東京 😀"),
        json(std::string("broken \xC3( and \xED\xA0\x80 and \xF4\x90\x80\x80 end")),
        json(std::numeric_limits<int64_t>::min()),
        json(std::numeric_limits<uint64_t>::max()),
        json::array({json::object({{"name", "x"}, {"children", json::array()}})}),
    };
    // The failure text dumps with ASCII escaping on, so a mismatch in broken bytes is still
    // printable.
    for (const json& v : values)
        EXPECT_EQ(JsonText(v), v.dump(-1, ' ', false, json::error_handler_t::replace))
            << v.dump(-1, ' ', true, json::error_handler_t::replace);
}

} // namespace
} // namespace wf::lsp

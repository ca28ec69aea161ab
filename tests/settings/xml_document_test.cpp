/*
 * Checks TXMLDocument's writer and reader: building a tree and comparing SaveToString with exact
 * text, loading text back with LoadFromString, and making sure a failed load reports an error and
 * keeps the earlier tree. The document is itself the root element, so attributes, text and
 * children set on it belong to the root tag.
 */
#include "settings/xml_document.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// The writer ends lines with CRLF and indents children by two spaces. It closes an element with no
// content as "/>" and escapes <, &, quotes and tabs in attributes. Text holding < or line breaks
// goes into CDATA, and a "]]>" inside it is split across two sections so the first does not close
// early. Other text, even non-ASCII, is written as is.
TEST(XMLDocument, WrittenForm) {
    TXMLDocument doc("QorHistory");
    doc.SetStandalone("yes");
    doc.SetDocType("QorHistory");
    doc.SetAttribute("Version", "1");
    TXMLElement& item = doc.AddChild("Item");
    item.SetAttribute("Name", "TForm1.Button1Click");
    item.SetAttribute("Sig", "a<b & \"c\"\t");
    doc.AddChild("Empty");
    doc.AddChild("Code").SetText("if a < b then\r\n  x := ']]>';");
    doc.AddChild("Plain").SetText("Grüße");
    EXPECT_EQ(doc.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<!DOCTYPE QorHistory>\r\n"
              "<QorHistory Version=\"1\">\r\n"
              "  <Item Name=\"TForm1.Button1Click\" Sig=\"a&lt;b &amp; &quot;c&quot;&#x9;\"/>\r\n"
              "  <Empty/>\r\n"
              "  <Code><![CDATA[if a < b then\r\n  x := ']]]]><![CDATA[>';]]></Code>\r\n"
              "  <Plain>Grüße</Plain>\r\n"
              "</QorHistory>\r\n");
}

// With ISO-8859-1 chosen, é and ü fit the encoding and are written as single bytes, while → and 東
// become hexadecimal character references; loading turns both forms back into the same UTF-8
// strings.
TEST(XMLDocument, CharactersOutsideTheEncodingBecomeReferences) {
    TXMLDocument doc("R");
    doc.SetEncoding("ISO-8859-1");
    doc.SetAttribute("a", "é→");
    doc.SetText("ü東");
    EXPECT_EQ(doc.SaveToString(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                  "<R a=\"\xE9&#x2192;\">\xFC&#x6771;</R>\r\n");
    TXMLDocument back;
    std::string error;
    ASSERT_TRUE(back.LoadFromString(doc.SaveToString(), error)) << error;
    EXPECT_EQ(back.Attribute("a"), "é→");
    EXPECT_EQ(back.Text(), "ü東");
}

// A UTF-8 byte order mark, processing instructions, comments and an internal DTD subset are passed
// over; the third argument names the expected document type, CDATA content comes back verbatim and
// &amp; is decoded.
TEST(XMLDocument, ReaderTakesDeclarationsCommentsCDataAndInternalSubsets) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?pi some instruction?>\n"
        "<!-- a comment -->\n"
        "<!DOCTYPE Snippets [\n  <!ELEMENT Snippets ANY>\n]>\n"
        "<Snippets Count=\"2\">\n"
        "  <!-- inside -->\n"
        "  <Snippet Name=\"try\"><![CDATA[try\n  <!>\nfinally\nend;]]></Snippet>\n"
        "  <Snippet Name=\"amp\">a &amp; b</Snippet>\n"
        "</Snippets>\n";
    TXMLDocument doc;
    std::string error;
    ASSERT_TRUE(doc.LoadFromString(text, error, "Snippets")) << error;
    EXPECT_EQ(doc.Name(), "Snippets");
    EXPECT_EQ(doc.DocTypeName(), "Snippets");
    ASSERT_EQ(doc.ChildCount(), 2);
    EXPECT_EQ(doc.Child(0).Text(), "try\n  <!>\nfinally\nend;");
    EXPECT_EQ(doc.Child(1).Text(), "a & b");
    EXPECT_EQ(doc.FindChild("Snippet")->Attribute("Name"), "try");
}

// Each case must fail with a non-empty message and keep the earlier root name; the last two show
// that an expected type is checked against the DOCTYPE, so a matching root without one is still
// rejected.
TEST(XMLDocument, WrongFilesGiveAMessageAndLeaveTheDocument) {
    TXMLDocument doc("Kept");
    std::string error;
    struct Case {
        const char* text;
        const char* expectedType;
    } cases[] = {
        {"", ""},
        {"<a><b></a>", ""},
        {"\x00\x01garbage", ""},
        {"<?xml version=\"1.0\"?><!DOCTYPE Other><Other/>", "QorHistory"},
        {"<?xml version=\"1.0\"?><QorHistory/>", "QorHistory"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(doc.LoadFromString(c.text, error, c.expectedType)) << c.text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(doc.Name(), "Kept");
    }
}

// Line breaks, quotes and markup characters in an attribute, padding spaces in text and CRLF
// inside text all survive a save and load, and saving the loaded copy gives the first output
// again.
TEST(XMLDocument, RoundTripKeepsStructureAndText) {
    TXMLDocument doc("Root");
    doc.SetDocType("Root");
    TXMLElement& a = doc.AddChild("A");
    a.SetAttribute("x", "line1\nline2 \"q\" <&>");
    a.AddChild("B").SetText("  spaced  ");
    a.AddChild("C").SetText("multi\r\nline & <tags>");
    TXMLDocument back;
    std::string error;
    ASSERT_TRUE(back.LoadFromString(doc.SaveToString(), error, "Root")) << error;
    ASSERT_EQ(back.ChildCount(), 1);
    const TXMLElement& ba = back.Child(0);
    EXPECT_EQ(ba.Attribute("x"), "line1\nline2 \"q\" <&>");
    EXPECT_EQ(ba.Child(0).Text(), "  spaced  ");
    EXPECT_EQ(ba.Child(1).Text(), "multi\r\nline & <tags>");
    EXPECT_EQ(back.SaveToString(), doc.SaveToString());
}

} // namespace
} // namespace wf

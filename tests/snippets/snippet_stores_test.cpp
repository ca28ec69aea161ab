/*
 * Tests saving and loading of code snippets and surround templates. It covers the escaping of code
 * text in XML attributes, the per-language snippet stores and their merge with shipped snippets,
 * and loading through the settings store. It also covers the surround template store and
 * TSurroundWithHandler, which wraps selected lines in a template. The fixture points the host's
 * home variable at a temporary folder, so every settings path falls under it.
 */
#include "common/exceptions.h"
#include "host/host_platform.h"
#include "snippets/code_snippets.h"
#include "settings/code_text_encoding.h"
#include "settings/folders.h"
#include "settings/settings_store.h"
#include "snippets/surround_templates.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace wf {
namespace {

using test::TTempFolder;

// Settings folders below a temporary home, chosen through the host's home variable.
struct TemplatesFixture : ::testing::Test {
    TTempFolder home;
    // Collects each message reported by the platform or through Reporter(); tests expect it empty
    // unless they provoke a failure.
    std::vector<std::string> messages;
    std::unique_ptr<THostPlatform> platform;
    std::unique_ptr<TSettingsFolders> folders;
    void SetUp() override {
        ::setenv(kHomeVariable, home.Path().c_str(), 1);
        platform = std::make_unique<THostPlatform>(
            THostFolders::FromEnvironment(),
            [this](const std::string& m) { messages.push_back(m); });
        folders = std::make_unique<TSettingsFolders>(*platform);
    }
    // Removes the variable so later tests do not see this home.
    void TearDown() override { ::unsetenv(kHomeVariable); }
    TSettingsReporter Reporter() {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

// CRLF, LF and CR each encode to the two characters \N and decode as CRLF. Backslashes are
// doubled, so a literal backslash followed by N, as in a path, is not read back as a line break.
TEST(CodeTextEncoding, LineBreaksAndBackslashes) {
    struct Case {
        std::string text, encoded, decoded;
    } cases[] = {
        {"a\r\nb", "a\\Nb", "a\r\nb"},
        {"a\nb\rc", "a\\Nb\\Nc", "a\r\nb\r\nc"},
        {"C:\\dir\\N", "C:\\\\dir\\\\N", "C:\\dir\\N"},
        {"\\", "\\\\", "\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCodeText(c.text), c.encoded);
        EXPECT_EQ(DecodeCodeText(c.encoded), c.decoded);
    }
    EXPECT_EQ(DecodeCodeText("x\\ty\\"), "x\\ty\\") << "other backslashes stay";
}

TEST_F(TemplatesFixture, CodeSnippetsRoundTripThroughTheirFile) {
    TCodeSnippetStores stores;
    TCodeSnippetStore& pascal = stores.ForLanguage(snlPascal);
    // The code holds a literal backslash-N inside a path and a real CRLF, so both sides of the
    // escaping are tested.
    std::string code = "ShowMessage('C:\\Temp\\N');\r\nExit;";
    pascal.Add("Dialogs", "Show", code);
    std::string error;
    // A user's change of a predefined (shipped) snippet.
    TCodeSnippet* read = pascal.FindType("Property Access")->Find("Read Code");
    read->Code = "Result := F<!Name!>;";
    read->State = cssOverride;
    ASSERT_TRUE(stores.SaveAll(*folders, error)) << error;

    std::string file = folders->AppDataDir() + "PascalCodeSnippets.xml";
    std::string xml = test::ReadFile(file);
    EXPECT_NE(xml.find("<!DOCTYPE Vlm-code-snippets>"), std::string::npos);
    // In the file the path's backslashes are doubled and the CRLF is stored as \N.
    EXPECT_NE(xml.find("code=\"ShowMessage('C:\\\\Temp\\\\N');\\NExit;\""), std::string::npos)
        << xml;

    TCodeSnippetStores loaded;
    ASSERT_TRUE(loaded.LoadAll(*folders, Reporter()));
    TCodeSnippetStore& again = loaded.ForLanguage(snlPascal);
    // Lookups ignore case in both the type and the name.
    EXPECT_EQ(again.Find("dialogs", "SHOW").Code, code);
    // A snippet added by hand comes back as custom, the edited shipped one stays an override with
    // its new code, and an untouched shipped one stays predefined.
    EXPECT_EQ(again.Find("Dialogs", "Show").State, cssCustom);
    EXPECT_EQ(again.Find("Property Access", "Read Code").Code, "Result := F<!Name!>;");
    EXPECT_EQ(again.Find("Property Access", "Read Code").State, cssOverride);
    EXPECT_EQ(again.Find("Property Access", "Write Code").State, cssPredefined);
    EXPECT_EQ(again.Types().size(), pascal.Types().size()) << "predefined entries are not doubled";
    EXPECT_TRUE(messages.empty());
}

TEST_F(TemplatesFixture, LoadingTheSettingsLoadsTheSnippets) {
    TCodeSnippetStores saved;
    saved.ForLanguage(snlPascal).Add("Mine", "Hello", "WriteLn('hello');");
    std::string error;
    ASSERT_TRUE(saved.SaveAll(*folders, error)) << error;

    TCodeSnippetStores stores;
    stores.ForLanguage(snlPascal).Add("Stale", "Left", "from an earlier load");
    // RegisterSnippetStores hooks the stores into the settings store, so its Load reads the
    // snippet files and replaces what the stores held, which drops the Stale type.
    TQorSettingsStore store(*platform);
    store.SetCopyDataFiles(false);
    RegisterSnippetStores(store, stores, Reporter());
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(stores.ForLanguage(snlPascal).Find("Mine", "Hello").Code, "WriteLn('hello');");
    EXPECT_EQ(stores.ForLanguage(snlPascal).FindType("Stale"), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TemplatesFixture, SnippetLoadingRules) {
    TCodeSnippetStore store(snlPascal);
    // Starts from the shipped snippets so the file's entries are merged with them.
    store.ResetDefaults();
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE Vlm-code-snippets>"
                      "<code-snippets language=\"Pascal\">"
                      "<snippet-type name=\"Property Access\">"
                      "<code-snippet name=\"Write Code\" code=\"F := V;\" state=\"override\"/>"
                      "<code-snippet name=\"Read Code\" code=\"stale\" state=\"predefined\"/>"
                      "<code-snippet name=\"Gone\" code=\"kept\" state=\"override\"/>"
                      "<code-snippet name=\"Odd\" code=\"x\" state=\"weird\"/>"
                      "</snippet-type>"
                      "<snippet-type name=\"\"><code-snippet name=\"A\" code=\"a\"/></snippet-type>"
                      "</code-snippets>";
    ASSERT_TRUE(store.LoadFromString(xml, "f.xml", Reporter()));
    // An override in the file replaces the shipped code, while an entry marked predefined is
    // ignored and the shipped text stays.
    EXPECT_EQ(store.Find("Property Access", "Write Code").Code, "F := V;");
    EXPECT_EQ(store.Find("Property Access", "Read Code").Code, "Result := <!StateField!>;");
    EXPECT_EQ(store.Find("Property Access", "Gone").State, cssCustom)
        << "an override of a snippet no longer shipped is kept as the user's own";
    EXPECT_THROW(store.Find("Property Access", "Odd"), EVlmToolsException)
        << "an unknown state reads as predefined, which the file never supplies";

    // The message joins the type and the snippet name with " :: ".
    try {
        store.Find("Nope", "X");
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "Code snippet Nope :: X not found");
    }
    // A blank name is refused, and a duplicate is found regardless of case, with the message
    // quoting the new spelling.
    EXPECT_THROW(store.Add("T", " ", "x"), EVlmToolsException);
    store.Add("T", "Dup", "1");
    try {
        store.Add("T", "dup", "2");
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "A code snippet named \"dup\" already exists");
    }

    // A wrong DOCTYPE makes the load fail and sends exactly one report naming the file, in two
    // CRLF-separated lines.
    EXPECT_FALSE(store.LoadFromString("<?xml version=\"1.0\"?><!DOCTYPE other><code-snippets/>",
                                      "bad.xml", Reporter()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error loading code snippets from bad.xml\r\n"
                           "Invalid Custom Code Snippet Definitions in file bad.xml");

    // Saving a store without types still returns true.
    TCodeSnippetStore empty(snlCSharp);
    std::string error;
    std::string file = home.File("CSharpCodeSnippets.xml");
    EXPECT_TRUE(empty.Save(file, error));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a store without types writes no file";
}

TEST_F(TemplatesFixture, SurroundTemplatesRoundTripAndDefaults) {
    // Nested node elements form groups, and postfix text uses the same \N escaping. Missing
    // attributes take the defaults the expectations show: WordSelect true, SelectEntity false,
    // Indent 1.
    std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE embrace_snippets><snippets>"
                      "<node name=\"Pascal\"><node name=\"Blocks\">"
                      "<snippet name=\"try finally\" language=\"1\" prefix=\"try\" "
                      "postfix=\"finally\\N  <!token!>.Free;\\Nend;\" indent=\"1\" "
                      "singleline=\"False\"/></node>"
                      "<snippet name=\"quote\" prefix=\"'\" postfix=\"'\" singleline=\"Yes\" "
                      "wordselect=\"0\" selectentity=\"T\"/>"
                      "<snippet prefix=\"unnamed\"/></node></snippets>";
    TEmbraceSnippetsStore store;
    std::string error;
    ASSERT_TRUE(store.LoadFromString(xml, error)) << error;
    const TEmbraceSnippet* tf = store.Root().FindSnippet("try finally");
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->Language, 1);
    EXPECT_EQ(tf->Postfix, "finally\r\n  <!token!>.Free;\r\nend;");
    // singleline="False" gives the default style and "Yes" gives single-line; "0" reads as false
    // and "T" as true.
    EXPECT_EQ(tf->Style, stsDefault);
    EXPECT_TRUE(tf->WordSelect);
    EXPECT_FALSE(tf->SelectEntity);
    const TEmbraceSnippet* quote = store.Root().FindSnippet("quote");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->Style, stsSingleLine);
    EXPECT_FALSE(quote->WordSelect);
    EXPECT_TRUE(quote->SelectEntity);
    EXPECT_EQ(quote->Indent, 1);
    // Nodes[0] is the Pascal group, whose only direct snippet is quote; try finally sits in its
    // Blocks subgroup.
    EXPECT_EQ(store.Root().Nodes[0]->Snippets.size(), 1u) << "unnamed snippets are skipped";

    // Surround templates go to the local application data folder, while code snippets go to
    // AppDataDir.
    std::string file = TEmbraceSnippetsStore::FileName(*folders);
    EXPECT_EQ(file, folders->LocalAppDataDir() + "EmbraceSnippets.xml");
    ASSERT_TRUE(store.Save(file, error)) << error;
    std::string written = test::ReadFile(file);
    // The writer stores both the style name and the singleline flag.
    EXPECT_NE(written.find("style=\"stsSingleLine\" singleline=\"True\""), std::string::npos);
    EXPECT_EQ(written.find("selectentity=\"False\""), std::string::npos)
        << "selectentity is only written when true";
    TEmbraceSnippetsStore again;
    ASSERT_TRUE(again.Load(file, error)) << error;
    // Reloading the written file and saving it again gives the same XML.
    EXPECT_EQ(again.SaveToString(), store.SaveToString());

    // A DOCTYPE other than embrace_snippets is refused.
    EXPECT_FALSE(again.LoadFromString("<?xml version=\"1.0\"?><!DOCTYPE other><snippets/>", error));
}

// The prefix and postfix lines take the selection's four-space indentation, and the selected lines
// shift two spaces further. Blank lines stay empty, and <!token!> in the postfix is filled from
// context.Values.
TEST(SurroundWithHandler, WrapsTheSelection) {
    TEmbraceSnippet snippet;
    snippet.Prefix = "try";
    snippet.Postfix = "finally\r\n  <!token!>.Free;\r\nend;";
    TSurroundTemplateContext context;
    context.Values["token"] = "List";
    context.SelectedLines = {"    List.Add(1);", "", "    List.Add(2);"};
    TSurroundWithHandler handler;
    EXPECT_EQ(handler.Apply(snippet, context),
              (std::vector<std::string>{"    try", "      List.Add(1);", "", "      List.Add(2);",
                                        "    finally", "      List.Free;", "    end;"}));
    TEmbraceSnippet quote;
    quote.Prefix = "'";
    quote.Postfix = "'";
    context.SelectedLines = {"Hello"};
    // A one-line selection with a one-line prefix and postfix comes out as a single line.
    EXPECT_EQ(handler.Apply(quote, context), std::vector<std::string>{"'Hello'"});
    // FillStandardMacros adds standard entries such as date and _parameter_list_ but keeps values
    // already set.
    TSurroundWithHandler::FillStandardMacros(context);
    EXPECT_EQ(context.Values["token"], "List");
    EXPECT_EQ(context.Values.count("date"), 1u);
    EXPECT_EQ(context.Values.count("_parameter_list_"), 1u);
}

// In single-line style the prefix joins the first selected line and the postfix the last, blank
// lines between them are kept, and an empty selection gives the prefix and postfix around nothing.
TEST(SurroundWithHandler, SingleLineStyleKeepsEverySelectedLine) {
    TEmbraceSnippet comment;
    comment.Prefix = "(* ";
    comment.Postfix = " *)";
    comment.Style = stsSingleLine;
    struct Case {
        std::vector<std::string> selection, expected;
    };
    const Case cases[] = {
        {{"A := 1;"}, {"(* A := 1; *)"}},
        {{"A := 1;", "B := 2;"}, {"(* A := 1;", "B := 2; *)"}},
        {{"A := 1;", "", "C := 3;"}, {"(* A := 1;", "", "C := 3; *)"}},
        {{}, {"(*  *)"}},
    };
    TSurroundWithHandler handler;
    for (const Case& c : cases) {
        TSurroundTemplateContext context;
        context.SelectedLines = c.selection;
        EXPECT_EQ(handler.Apply(comment, context), c.expected) << c.selection.size() << " lines";
    }
}

} // namespace
} // namespace wf

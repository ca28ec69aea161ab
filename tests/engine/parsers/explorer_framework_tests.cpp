/*
 * Tests the explorer registry and the shared module-explorer base through TLineExplorer, a tiny
 * explorer that SetUp registers for C# before each fixture test and TearDown removes again. The
 * registry and its per-language options persist between tests, so TearDown also puts back the
 * Pascal file extensions that the first test changes. The tests cover extension matching, mapping
 * file names to languages, creating explorers, the BeginUpdate/EndUpdate bracket that turns a
 * whole Explore into one OnChange, handing the module over, and copying options at creation. Two
 * plain tests check the Delphi options and form-directive parsing.
 */
#include "common/exceptions.h"
#include "common/text.h"
#include "engine/parsers/design_info.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// A minimal language: every non-blank line declares a class of that name; a line "!" is an error.
class TLineExplorer : public TModuleExplorer {
public:
    // The same kind, lanCSharp, goes to the base and to ClassLanguageKind, and TearDown
    // unregisters by that kind.
    TLineExplorer() : TModuleExplorer(lanCSharp) {}
    static TSourceLanguageKind ClassLanguageKind() { return lanCSharp; }

    void Explore(const std::vector<std::string>* lines, bool fragment,
                 std::string_view text) override {
        // A busy explorer leaves the model as it is; the last step of
        // ExploreBuildsTheModelAndReportsOneChange relies on this.
        if (Busy()) return;
        // The bracket opens before Clear, so the Clear and every item added report as a single
        // OnChange at EndUpdate.
        BeginUpdate();
        Clear();
        Module()->SetLanguage(&LanguageOf(LanguageKind()));
        // A given line vector takes precedence and the text is not read; a later test passes
        // "ignored" as the text to show this.
        std::vector<std::string> own = lines ? *lines : SplitLines(text);
        for (size_t i = 0; i < own.size(); ++i) {
            std::string_view name = TrimView(own[i]);
            if (name.empty()) continue;
            try {
                if (name == "!") ReportError("", name, int(i) + 1, 1);
                auto* cls = TCodeItem::Create<TClassItem>(Module());
                cls->SetName(std::string(name));
                cls->SetLineNr(int32_t(i));
                cls->SetItemStartPos(1);
            } catch (const EBadFormat&) {
                // the message is already recorded; go on with the next line
            }
        }
        // With no lines, the end line stays as Clear left it.
        if (!own.empty()) Module()->SetEndLineValue(int32_t(own.size()) - 1);
        EndUpdate();
    }
};

class ExplorerFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { ExplorerRegistry().RegisterExplorer<TLineExplorer>(); }
    void TearDown() override {
        ExplorerRegistry().UnregisterExplorer(lanCSharp);
        ExplorerRegistry().Options(lanPascal).SetFileExtensions(DefaultFileExtensions(lanPascal));
    }
};

// The stored list drops a leading "*", a leading ".", spaces and empty entries but keeps the case
// as written. Matching ignores case and needs the whole extension, so ".pa" fails, as do "" and
// ".".
TEST_F(ExplorerFrameworkTest, FileExtensionsAreNormalisedAndMatchedWithoutCase) {
    auto& opts = ExplorerRegistry().Options(lanPascal);
    EXPECT_EQ(opts.FileExtensions(), "pas;pp;dpr;dpk;lpr;inc");
    opts.SetFileExtensions("*.pas; .DPR;;inc");
    EXPECT_EQ(opts.FileExtensions(), "pas;DPR;inc");
    for (const char* ext : {".pas", ".PAS", ".dpr", "inc", "*.Inc"})
        EXPECT_TRUE(opts.HandlesExtension(ext)) << ext;
    for (const char* ext : {".dpk", "", ".", ".pa"})
        EXPECT_FALSE(opts.HandlesExtension(ext)) << ext;
}

// Only the extension of the last path component counts, and both path separators work:
// "dir.pas/README" has no extension and maps to nothing.
TEST_F(ExplorerFrameworkTest, LanguageOfFileAndExplorerCreation) {
    auto& reg = ExplorerRegistry();
    EXPECT_EQ(reg.LanguageOfFile("C:\\src\\Main.PAS"), lanPascal);
    EXPECT_EQ(reg.LanguageOfFile("/src/Program.cs"), lanCSharp);
    EXPECT_EQ(reg.LanguageOfFile("notes.txt"), lanUndefined);
    EXPECT_EQ(reg.LanguageOfFile("dir.pas/README"), lanUndefined);
    EXPECT_FALSE(reg.HandlesFile("notes.txt"));

    auto explorer = reg.CreateExplorerForFile("Form.cs");
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->LanguageKind(), lanCSharp);
    // Creating an explorer for an unknown file or an unregistered language throws EAbort rather
    // than returning null.
    EXPECT_THROW(reg.CreateExplorerForFile("notes.txt"), EAbort);
    EXPECT_THROW(reg.CreateExplorer(lanPascal), EAbort); // nothing registered for Pascal here
    reg.UnregisterExplorer(lanCSharp);
    EXPECT_THROW(reg.CreateExplorer(lanCSharp), EAbort);
}

TEST_F(ExplorerFrameworkTest, ExploreBuildsTheModelAndReportsOneChange) {
    auto explorer = ExplorerRegistry().CreateExplorer(lanCSharp);
    int changes = 0;
    explorer->OnChange = [&](TModuleExplorer&) { ++changes; };

    // Even an empty text is one change, since the bracket always closes with a report.
    explorer->Explore("");
    EXPECT_EQ(explorer->ItemCount(), 0);
    EXPECT_EQ(explorer->Messages().MsgCount(), 0);
    EXPECT_EQ(changes, 1);

    explorer->Explore("TFoo\n!\nTBar\n");
    ASSERT_EQ(explorer->ItemCount(), 2);
    EXPECT_EQ(explorer->Items(1)->Name(), "TBar");
    EXPECT_EQ(explorer->Items(1)->LineNr(), 2);
    EXPECT_EQ(&explorer->Items(1)->Language(), &CSharpLanguage());
    ASSERT_EQ(explorer->Messages().MsgCount(), 1);
    EXPECT_EQ(explorer->Messages().Messages(0).Text, "Unexpected token \"!\" in line 2 col 1");
    EXPECT_EQ(explorer->Messages().WorstSeverity(), msError);
    EXPECT_EQ(changes, 2); // Clear inside the bracket does not report on its own

    std::vector<std::string> lines{"TOne"};
    explorer->Explore(&lines, false, "ignored");
    ASSERT_EQ(explorer->ItemCount(), 1);
    EXPECT_EQ(explorer->Module()->Types().size(), 1u);
    EXPECT_EQ(explorer->Messages().MsgCount(), 0);

    int dummy = 0;
    // A non-null busy pointer makes Explore and Clear return at once, so the single item from
    // "TOne" survives.
    explorer->SetBusy(&dummy);
    explorer->Explore("TTwo\nTThree");
    explorer->Clear();
    EXPECT_EQ(explorer->ItemCount(), 1); // busy: nothing happens
}

// Clear reports only if the module had children. Apart from removing items, it resets the
// interface line to -1, the module type to mtNone and the region tree.
TEST_F(ExplorerFrameworkTest, ClearReportsOnlyWhenTheModuleHadChildren) {
    auto explorer = ExplorerRegistry().CreateExplorer(lanCSharp);
    int changes = 0;
    explorer->OnChange = [&](TModuleExplorer&) { ++changes; };
    explorer->Clear();
    EXPECT_EQ(changes, 0);

    explorer->Explore("TFoo");
    changes = 0;
    explorer->Module()->SetIntfLineNr(3);
    explorer->Module()->RootRegion().AddRegion("R", 0);
    explorer->Clear();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(explorer->ItemCount(), 0);
    EXPECT_EQ(explorer->Module()->IntfLineNr(), -1);
    EXPECT_EQ(explorer->Module()->ModuleType(), mtNone);
    EXPECT_EQ(explorer->Module()->RootRegion().ChildCount(), 0);

    explorer->Explore("TFoo");
    changes = 0;
    // Inside an open bracket Clear's report is held back and given once by EndUpdate.
    explorer->BeginUpdate();
    explorer->Clear();
    EXPECT_EQ(changes, 0);
    explorer->EndUpdate();
    EXPECT_EQ(changes, 1);
}

// TakeModule gives the module to the caller, but the explorer still points at it without owning
// it. After SetModule, the explorer owns the new module, and the taken one outlives the explorer's
// scope.
TEST_F(ExplorerFrameworkTest, ModuleOwnershipCanBeHandedOver) {
    std::unique_ptr<TModuleItem> taken;
    {
        auto explorer = ExplorerRegistry().CreateExplorer(lanCSharp);
        explorer->Explore("TKeep");
        taken = explorer->TakeModule();
        EXPECT_FALSE(explorer->OwnsModule());
        EXPECT_EQ(explorer->Module(), taken.get());
        explorer->SetModule(std::make_unique<TModuleItem>());
        EXPECT_TRUE(explorer->OwnsModule());
    }
    ASSERT_EQ(taken->ChildCount(), 1);
    EXPECT_EQ(taken->Child(0)->Name(), "TKeep");
}

// The explorer copies the options and g_ExplorerFlags at CreateExplorer, so the resets that follow
// do not reach it.
TEST_F(ExplorerFrameworkTest, ExplorersCopyTheirOptionsAtCreation) {
    auto& opts = ExplorerRegistry().Options(lanCSharp);
    opts.SetCompressParams(false);
    opts.SetCommentSignature("///");
    g_ExplorerFlags = kExplorerReportCompilerDirectives;
    auto explorer = ExplorerRegistry().CreateExplorer(lanCSharp);
    opts.SetCompressParams(true);
    opts.SetCommentSignature("");
    g_ExplorerFlags = 0;
    EXPECT_FALSE(explorer->CompressParams());
    EXPECT_EQ(explorer->Options().CommentSignature, "///");
    EXPECT_EQ(explorer->Flags(), kExplorerReportCompilerDirectives);
}

// Uses the global registry without the fixture, so the last two lines put back the language mode
// and the comment association mode it changes. SetDelphiDotNetSyntax sets the static
// TPascalLanguage mode. SetProperty refuses unknown names and values out of range, and
// GetProperties lists LanguageMode last.
TEST(ExplorerOptionsTest, DelphiOptionsDriveThePascalLanguage) {
    auto& opts = dynamic_cast<TDelphiExplorerOptions&>(ExplorerRegistry().Options(lanPascal));
    EXPECT_TRUE(opts.FixEvents());
    EXPECT_EQ(opts.CommentAssociationMode(), camEnabled);
    EXPECT_TRUE(opts.CompressParams());
    EXPECT_TRUE(opts.DetailedMetaDataHints());
    EXPECT_FALSE(opts.EmptyLineUnassociatesComment());

    opts.SetDelphiDotNetSyntax(true);
    EXPECT_EQ(TPascalLanguage::LanguageMode(), dlmDelphiDotNet2);
    EXPECT_TRUE(opts.SetProperty("LanguageMode", std::to_string(int(dlmDelphi7Win32))));
    EXPECT_FALSE(opts.DelphiDotNetSyntax());
    EXPECT_FALSE(opts.SetProperty("LanguageMode", "14")); // out of range: refused
    EXPECT_FALSE(opts.SetProperty("NoSuchOption", "1"));
    EXPECT_TRUE(opts.SetProperty("CommentAssociationMode", "2"));
    EXPECT_EQ(opts.CommentAssociationMode(), camSignOnly);

    TPropertyList props;
    opts.GetProperties(props);
    EXPECT_EQ(props.back(), (std::pair<std::string, std::string>{"LanguageMode", "0"}));
    opts.SetLanguageMode(dlmDelphiXE5Win32);
    opts.SetCommentAssociationMode(camEnabled);
}

// A form directive needs an "R" in either case, then "*." and an extension, which is returned in
// lower case. A named file, or a directive without the R, is refused.
TEST(DesignInfoTest, FormDirectives) {
    std::string ext;
    EXPECT_TRUE(TDFMModuleDesignInfo::IsFormDirective("R *.dfm", ext));
    EXPECT_EQ(ext, "dfm");
    EXPECT_TRUE(TDFMModuleDesignInfo::IsFormDirective("r *.NFM", ext));
    EXPECT_EQ(ext, "nfm");
    EXPECT_FALSE(TDFMModuleDesignInfo::IsFormDirective("R Main.dfm", ext));
    EXPECT_FALSE(TDFMModuleDesignInfo::IsFormDirective("*.dfm", ext));

    TModuleItem module;
    module.SetDesignInfo(std::make_unique<TDFMModuleDesignInfo>(12, "dfm"));
    auto* info = dynamic_cast<TDFMModuleDesignInfo*>(module.DesignInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->DirectiveLine(), 12);
}

} // namespace
} // namespace wf

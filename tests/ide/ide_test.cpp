/*
 * Tests IDE-side helpers that the language server builds on. ReadAllText pulls a document through
 * an IEditReader chunk by chunk, and ExpandVariables and ExpandSearchPath resolve $(Name)
 * references through a lookup callback. The action list and the menu tree are searched by name
 * without regard to case, and SourceEditorOf picks a module's source buffer. TScriptedReader,
 * TFakeFileEditor and TFakeModule feed fixed answers through the interfaces these helpers call.
 */
#include "common/exceptions.h"
#include "ide/actions.h"
#include "ide/buffer_text.h"
#include "ide/edit_buffer.h"
#include "ide/ide_variables.h"
#include "ide/modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace wf {
namespace {

// A reader that answers scripted byte counts, to check how callers treat them.
class TScriptedReader : public IEditReader {
public:
    // Answers are used one per GetText call, in order. at() throws std::out_of_range if the reader
    // is asked more often than scripted, so an extra read fails the test.
    explicit TScriptedReader(std::vector<int> answers) : answers_(std::move(answers)) {}
    int GetText(int64_t position, char* buffer, int count) override {
        positions.push_back(position);
        int n = answers_.at(calls_++);
        // The fill is clamped to [0, count] so a negative or oversized answer writes nothing
        // outside the buffer, while the raw answer is still returned for ReadAllText to judge.
        std::memset(buffer, 'x', static_cast<size_t>(std::clamp(n, 0, count)));
        return n;
    }
    // Every requested offset, in call order, so a test can check that chunks are asked for at
    // consecutive offsets.
    std::vector<int64_t> positions;

private:
    std::vector<int> answers_;
    size_t calls_ = 0;
};

TEST(ReadAllText, AsksChunkAfterChunkUntilAShortAnswer) {
    // Two full chunks and then 5 bytes give reads at 0, chunk and 2*chunk; the answer 5 is short
    // of a chunk, so the loop stops there.
    TScriptedReader reader({kEditReaderChunkSize, kEditReaderChunkSize, 5});
    std::string text = ReadAllText(reader);
    EXPECT_EQ(text.size(), 2u * kEditReaderChunkSize + 5);
    EXPECT_EQ(reader.positions,
              (std::vector<int64_t>{0, kEditReaderChunkSize, 2 * kEditReaderChunkSize}));
}

TEST(ReadAllText, ExactMultipleEndsWithAnEmptyChunk) {
    // A text that is an exact multiple of the chunk needs one more read answering 0 before the end
    // is known.
    TScriptedReader reader({kEditReaderChunkSize, 0});
    EXPECT_EQ(ReadAllText(reader).size(), size_t(kEditReaderChunkSize));
}

TEST(ReadAllText, AnswersOutsideTheChunkAreErrors) {
    // -1 lies below zero and chunk+1 above the chunk size, and both must throw.
    for (int bad : {-1, kEditReaderChunkSize + 1}) {
        TScriptedReader reader({bad});
        EXPECT_THROW(ReadAllText(reader), EVlmToolsException) << bad;
    }
}

TEST(ExpandVariables, KnownNamesExpandUnknownStay) {
    std::map<std::string, std::string> vars{{"BDS", "/opt/ide"}, {"Platform", "Linux64"}};
    TVariableLookup lookup = [&](const std::string& n) -> std::optional<std::string> {
        auto it = vars.find(n);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // The cases cover an unknown name left in place, an unclosed "$(BDS" kept verbatim, a name
    // expanded twice in a row, and an empty input. Backslashes pass through ExpandVariables
    // untouched.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"$(BDS)\\lib\\$(Platform)", "/opt/ide\\lib\\Linux64"},
        {"$(Missing)\\x", "$(Missing)\\x"},
        {"$(BDS", "$(BDS"},
        {"a$(BDS)$(BDS)b", "a/opt/ide/opt/ideb"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandVariables(c.in, lookup), c.out) << c.in;
}

TEST(ExpandSearchPath, SplitsTrimsNormalisesAndResolves) {
    TVariableLookup lookup = [](const std::string& n) -> std::optional<std::string> {
        if (n == "BDS") return "/opt/ide";
        return std::nullopt;
    };
    // Trace: splitting on ';' gives " $(BDS)\source ", "", "..\lib\", " /abs/dir " and "". Blanks
    // are trimmed and empty entries dropped, backslashes become '/' with the trailing one removed,
    // and "../lib" is resolved against /proj/app to /proj/lib.
    auto paths = ExpandSearchPath(" $(BDS)\\source ;;..\\lib\\; /abs/dir ;", lookup, "/proj/app");
    EXPECT_EQ(paths, (std::vector<std::string>{"/opt/ide/source", "/proj/lib", "/abs/dir"}));
}

TEST(HostActionList, FindsActionsWithoutRegardToCase) {
    THostActionList list;
    int runs = 0;
    list.Add(std::make_shared<THostAction>("ViewExplorerCommand", "Explorer", [&] { ++runs; }));
    THostAction* found = list.FindAction("viewexplorercommand");
    ASSERT_NE(found, nullptr);
    // Execute reports true only when the action is enabled and ran. Once it is disabled it returns
    // false without calling back, so runs stays at 1.
    EXPECT_TRUE(found->Execute());
    found->SetEnabled(false);
    EXPECT_FALSE(found->Execute());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.FindAction("Other"), nullptr);
}

TEST(HostMenuItem, InsertsAndFindsInTheTree) {
    THostMenuItem menu("MainMenu");
    // Index -1 appends. Index 0 inserts at the front, which is why "First", added last, ends up at
    // item 0.
    THostMenuItem& tools = menu.Insert(-1, "ToolsMenu", "Tools");
    tools.Insert(0, "Second", "B");
    tools.Insert(0, "First", "A");
    EXPECT_EQ(tools.Item(0).Name(), "First");
    // Find searches nested items case-insensitively and returns the address of the item inside the
    // tree.
    EXPECT_EQ(menu.Find("SECOND"), &tools.Item(1));
    EXPECT_TRUE(tools.Remove(tools.Item(0)));
    EXPECT_EQ(tools.Count(), 1);
}

class TFakeFileEditor : public IModuleFileEditor {
public:
    TFakeFileEditor(std::string name, IEditBuffer* buffer)
        : name_(std::move(name)), buffer_(buffer) {}
    std::string FileName() const override { return name_; }
    IEditBuffer* AsSourceEditor() override { return buffer_; }

private:
    std::string name_;
    IEditBuffer* buffer_;
};

class TFakeModule : public IModule {
public:
    std::vector<TFakeFileEditor> editors;
    std::string FileName() const override { return "x"; }
    TModuleKind Kind() const override { return TModuleKind::mkUnit; }
    int FileEditorCount() const override { return static_cast<int>(editors.size()); }
    IModuleFileEditor* FileEditor(int i) override { return &editors[i]; }
    std::optional<std::string> ProjectOption(const std::string&) const override { return {}; }
    int AddNotifier(std::shared_ptr<IModuleNotifier>) override { return -1; }
    void RemoveNotifier(int) override {}
};

TEST(SourceEditorOf, TakesTheFirstPascalOrCSharpSourceEditor) {
    auto* formBuffer = reinterpret_cast<IEditBuffer*>(0x10);
    auto* unitBuffer = reinterpret_cast<IEditBuffer*>(0x20);
    TFakeModule module;
    // Trace: the .dfm editor is passed over, "Main.PAS" is expected to be passed over because it
    // has no buffer, and "Main.pas" yields unitBuffer.
    module.editors = {{"Main.dfm", formBuffer}, {"Main.PAS", nullptr}, {"Main.pas", unitBuffer}};
    EXPECT_EQ(SourceEditorOf(module), unitBuffer);
    TFakeModule none;
    none.editors = {{"Main.dfm", formBuffer}};
    EXPECT_EQ(SourceEditorOf(none), nullptr);
}

} // namespace
} // namespace wf

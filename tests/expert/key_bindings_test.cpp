/*
 * Tests TQorKeyBindings, which holds one binding per action in the command table, against a
 * file-backed registry kept in a temporary folder. The fixture builds the bindings from the
 * command table and assigns their defaults before any test runs. Load then replaces those defaults
 * with the stored values and marks each action that has no stored value as New, and
 * AssignNewCommandDefaults turns the New flags into a report and clears them. The tests cover a
 * first start, stored values winning over defaults, saving and reloading through a fresh registry,
 * falling back to older key layouts, and observer notification with nested update batches.
 */
#include "expert/command_table.h"
#include "expert/key_bindings.h"
#include "host/file_registry.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

constexpr auto HKCU = TRegistryRoot::rrCurrentUser;
// The base key; KeyBindingsKey appends "\KeyBindingsEx\" and the IDE title to it.
const std::string kKey = "Software\\Vellum\\Rook\\11.0";
const std::string kIde = "BDS 12";

struct KeyBindingsTest : ::testing::Test {
    test::TTempFolder dir{"key-bindings"};
    // The registry reads and writes two files in the temporary folder, one for each root named in
    // the file names.
    TFileRegistry registry{dir.File("hkcu.ini"), dir.File("hklm.ini")};
    TQorKeyBindings bindings = TQorKeyBindings::ForCommandTable();
    // Used as the callback through which AssignNewCommandDefaults names actions in its report; it
    // assumes the name exists in the table.
    std::string Caption(const std::string& name) { return FindCommand(name)->Caption; }

    // Defaults come first, so actions that have a default already carry it when Load finds nothing
    // stored.
    KeyBindingsTest() { bindings.AssignDefaults(); }
};

// With an empty registry, Load returns false and leaves every action marked New.
TEST_F(KeyBindingsTest, FirstStartAssignsDefaultsToNewCommandsAndReportsThem) {
    EXPECT_FALSE(bindings.Load(registry, kKey, kIde));
    for (const TQorActionData& a : bindings.Actions()) EXPECT_TRUE(a.New) << a.ActionName;
    const std::string report =
        bindings.AssignNewCommandDefaults([&](const std::string& n) { return Caption(n); });
    // rfind(x, 0) == 0 is a starts-with test: the report must open with the heading for assigned
    // commands.
    EXPECT_EQ(report.rfind(kNewCommandsAssignedHeading, 0), 0u) << report;
    // Each assigned line reads shortcut, two spaces, arrow, two spaces, caption.
    EXPECT_NE(report.find("\nCtrl+Alt+F  ->  Add Field\n"), std::string::npos) << report;
    // New actions with no default shortcut are listed by caption under the unassigned heading.
    EXPECT_NE(report.find(std::string(kNewCommandsUnassignedHeading) + "\nVellum Wayfinder\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with(kNewCommandsHint));
    EXPECT_EQ(ShortCutToText(bindings.Find("QorAddFieldAction")->ShortCut), "Ctrl+Alt+F");
    EXPECT_EQ(bindings.Find("QorAddClassAction")->ShortCut, 0);
    // Nothing is new a second time.
    EXPECT_EQ(bindings.AssignNewCommandDefaults({}), "");
}

// Stores a value for every action except QorSyncEditAction, so that action is the only one New
// after loading; actions with a default get "Ctrl+Alt+F" and the rest get an empty value.
TEST_F(KeyBindingsTest, StoredBindingsWinOverDefaultsAndOnlyMissingActionsAreNew) {
    const std::string key = TQorKeyBindings::KeyBindingsKey(kKey, kIde);
    EXPECT_EQ(key, "Software\\Vellum\\Rook\\11.0\\KeyBindingsEx\\BDS 12");
    for (const TQorActionData& a : bindings.Actions())
        if (a.ActionName != "QorSyncEditAction")
            registry.WriteValue(HKCU, key, a.ActionName, a.DefaultShortCut ? "Ctrl+Alt+F" : "");
    // An empty stored value loads as "no shortcut" rather than as missing, so the default does not
    // come back.
    registry.WriteValue(HKCU, key, "QorAddFieldAction", "");          // the developer removed it
    registry.WriteValue(HKCU, key, "QorAddMethodAction", "Shift+F2"); // and moved this one
    // Enabled and DblClickAction are stored in the same key, next to the actions.
    registry.WriteValue(HKCU, key, "Enabled", "False");
    registry.WriteValue(HKCU, key, "DblClickAction", "QorSyncDeclImplAction");
    ASSERT_TRUE(bindings.Load(registry, kKey, kIde));
    EXPECT_EQ(bindings.Find("QorAddFieldAction")->ShortCut, 0);
    EXPECT_EQ(ShortCutToText(bindings.Find("QorAddMethodAction")->ShortCut), "Shift+F2");
    EXPECT_FALSE(bindings.Enabled());
    EXPECT_EQ(bindings.DoubleClickAction(), "QorSyncDeclImplAction");
    const std::string report =
        bindings.AssignNewCommandDefaults([&](const std::string& n) { return Caption(n); });
    // The one new action has a default, so the report has only the assigned section, followed by a
    // blank line and the hint.
    EXPECT_EQ(report, std::string(kNewCommandsAssignedHeading) +
                          "\nCtrl+Shift+Alt+J  ->  Sync Edit Method\n\n" + kNewCommandsHint);
    // AssignNewCommandDefaults assigns only to actions marked New.
    EXPECT_EQ(bindings.Find("QorAddFieldAction")->ShortCut, 0) << "a removed binding stays removed";
}

// After an empty load, AssignNewCommandDefaults clears every New flag, so all actions are saved as
// known.
TEST_F(KeyBindingsTest, SavedBindingsLoadBack) {
    bindings.Load(registry, kKey, kIde);
    bindings.AssignNewCommandDefaults({});
    bindings.SetShortCut("QorUndoLastAction", TextToShortCut("Ctrl+Shift+Alt+Z"));
    bindings.SetEnabled(false);
    bindings.Save(registry, kKey, kIde);
    std::string error;
    // The second registry reads the files themselves, so the pending values must be flushed first;
    // a failure is reported through error.
    ASSERT_TRUE(registry.Flush(error)) << error;

    TFileRegistry again(dir.File("hkcu.ini"), dir.File("hklm.ini"));
    TQorKeyBindings loaded = TQorKeyBindings::ForCommandTable();
    loaded.AssignDefaults();
    ASSERT_TRUE(loaded.Load(again, kKey, kIde));
    EXPECT_FALSE(loaded.Enabled());
    for (const TQorActionData& a : loaded.Actions()) {
        // Every action was saved, so none is New after the reload, and each shortcut matches the
        // one that was saved.
        EXPECT_FALSE(a.New) << a.ActionName;
        EXPECT_EQ(a.ShortCut, bindings.Find(a.ActionName)->ShortCut) << a.ActionName;
    }
    EXPECT_EQ(ShortCutToText(loaded.Find("QorUndoLastAction")->ShortCut), "Ctrl+Shift+Alt+Z");
}

// The older per-IDE key "KeyBindings\<title>" is read in preference to "KeyBindingsEx" without a
// title, and its presence also keeps "Enabled7" from the title-less key from being used.
TEST_F(KeyBindingsTest, OlderKeysAreReadWhenTheCurrentOneIsMissing) {
    registry.WriteValue(HKCU, kKey + "\\KeyBindings\\BDS 12", "QorUseUnitAction", "Ctrl+Alt+U");
    registry.WriteValue(HKCU, kKey + "\\KeyBindingsEx", "QorUseUnitAction", "Ctrl+F9");
    registry.WriteValue(HKCU, kKey + "\\KeyBindingsEx", "Enabled7", "False");
    ASSERT_TRUE(bindings.Load(registry, kKey, kIde));
    EXPECT_EQ(ShortCutToText(bindings.Find("QorUseUnitAction")->ShortCut), "Ctrl+Alt+U");
    EXPECT_TRUE(bindings.Enabled());
    // An action absent from the older key is still New.
    EXPECT_TRUE(bindings.Find("QorAddFieldAction")->New);

    // Once the older key is gone, Load falls back to "KeyBindingsEx" without the IDE title and
    // reads Enabled from its "Enabled7" value.
    registry.DeleteKey(HKCU, kKey + "\\KeyBindings");
    TQorKeyBindings fallback = TQorKeyBindings::ForCommandTable();
    ASSERT_TRUE(fallback.Load(registry, kKey, kIde));
    EXPECT_EQ(ShortCutToText(fallback.Find("QorUseUnitAction")->ShortCut), "Ctrl+F9");
    EXPECT_FALSE(fallback.Enabled()) << "the key without the IDE title keeps Enabled7";
}

TEST_F(KeyBindingsTest, ObserversHearOfABatchOnceAndOfNoChangeNever) {
    int calls = 0, otherCalls = 0;
    bindings.AddObserver([&] { ++calls; });
    // AddObserver returns an id, which RemoveObserver takes.
    const int other = bindings.AddObserver([&] { ++otherCalls; });
    bindings.SetShortCut("QorAddFieldAction", TextToShortCut("Ctrl+F"));
    EXPECT_EQ(calls, 1);
    bindings.SetShortCut("QorAddFieldAction", TextToShortCut("Ctrl+F"));
    EXPECT_EQ(calls, 1) << "the same shortcut again is no change";

    bindings.RemoveObserver(other);
    // BeginUpdate and EndUpdate nest by counting: calls are held until the outermost EndUpdate,
    // which notifies once and only if something changed.
    bindings.BeginUpdate();
    bindings.BeginUpdate();
    bindings.SetShortCut("QorAddFieldAction", 0);
    bindings.ResetToDefault("QorAddMethodAction");
    bindings.SetEnabled(false);
    bindings.EndUpdate();
    EXPECT_EQ(calls, 1) << "nothing is told inside the batch";
    bindings.EndUpdate();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(otherCalls, 1);
    bindings.EndUpdate(); // one too many does nothing
    EXPECT_EQ(bindings.UpdateCount(), 0);

    // Enabled is already false here, so the batch contains no change.
    bindings.BeginUpdate();
    bindings.SetEnabled(false);
    bindings.EndUpdate();
    EXPECT_EQ(calls, 2) << "a batch without a change tells nobody";
    // An unknown action name makes SetShortCut return false.
    EXPECT_FALSE(bindings.SetShortCut("QorNoSuchAction", 1));
}

} // namespace
} // namespace wf

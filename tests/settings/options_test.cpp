/*
 * Checks the option objects in memory. This covers TRookOptions defaults, how its setters clamp
 * and mask values, and how it tells observers about changes, plus the TPreferences defaults for
 * Pascal and C# and the switches published by the TDebugOptions singleton. An observer is called
 * once with every change kind as it attaches, then once for each setter call that alters a stored
 * value, with that setter's kind. It is no longer called once destroyed, even while another
 * observer's call is in progress.
 */
#include "settings/debug_options.h"
#include "settings/preferences.h"
#include "settings/rook_options.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(RookOptions, DefaultsOfTheOptionsTable) {
    TRookOptions o("Sans", "Default");
    EXPECT_EQ(o.AddMethodBookmark(), 9);
    EXPECT_EQ(o.ContainerColor(), RGB(235, 235, 250));
    EXPECT_EQ(o.DesignerRestrictions(),
              (TDesignerRestrictions{drSelectComponent, drDeleteComponent, drSelectClass}));
    EXPECT_EQ(o.DetailsDisplayOptions().Bits(), 0x1Fu);
    EXPECT_EQ(o.EntityTrackInterval(), 200);
    EXPECT_EQ(o.ExtractMethodBookmark(), 8);
    EXPECT_EQ(o.FontSize(), 10);
    EXPECT_EQ(o.GeneralSyncDelay(), 200);
    EXPECT_EQ(o.ModifiedSyncDelay(), 2500);
    EXPECT_EQ(o.OriginalPositionBookmark(), 7);
    EXPECT_EQ(o.RearrangeColor(), RGB(166, 202, 240));
    EXPECT_EQ(o.RearrangeImplColor(), RGB(247, 247, 174));
    EXPECT_EQ(o.SelectedFavoriteColor(), RGB(224, 224, 96));
    EXPECT_EQ(o.SurroundMRUSize(), 3);
    EXPECT_TRUE(o.LoadEditorFiles());
    EXPECT_FALSE(o.LoadProjectFiles());
    EXPECT_FALSE(o.SelectDefaultClass());
    EXPECT_EQ(o.FontName(), "Sans");
    EXPECT_EQ(o.TBXThemeName(), "Default");
}

// Both delays are kept within 10 to 10000: 0 and -5 become 10, 20000 becomes 10000, and 10, 11 and
// 10000 stay as given.
TEST(RookOptions, SyncDelaysAreKeptWithinLimits) {
    struct Case {
        int given, kept;
    } cases[] = {{0, 10}, {-5, 10}, {10, 10}, {11, 11}, {10000, 10000}, {20000, 10000}};
    for (auto c : cases) {
        TRookOptions o;
        o.SetGeneralSyncDelay(c.given);
        o.SetModifiedSyncDelay(c.given);
        EXPECT_EQ(o.GeneralSyncDelay(), c.kept) << c.given;
        EXPECT_EQ(o.ModifiedSyncDelay(), c.kept) << c.given;
    }
}

// The setter keeps only ckModuleSection and ckUses. So {ckClass, ckUses, ckMethod} leaves
// {ckUses}, and a set with all bits on leaves both kinds.
TEST(RookOptions, ModuleSubItemsKeepsOnlySectionsAndUses) {
    TRookOptions o;
    o.SetModuleSubItems(TCodeItemKindSet{mk::ckClass, mk::ckUses, mk::ckMethod});
    EXPECT_EQ(o.ModuleSubItems(), TCodeItemKindSet{mk::ckUses});
    o.SetModuleSubItems(TCodeItemKindSet::FromBits(0xFFFFFFFFu));
    EXPECT_EQ(o.ModuleSubItems(), (TCodeItemKindSet{mk::ckModuleSection, mk::ckUses}));
}

TEST(RookOptions, ObserversHearRealChangesWithTheirKind) {
    TRookOptions o;
    std::vector<TRookOptionsChanges> heard;
    {
        // Constructing the observer attaches it to o and reports AllRookOptionsChanges right away,
        // before any setter runs.
        TRookOptionsObserver observer([&](TRookOptionsChanges c) { heard.push_back(c); }, o);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], AllRookOptionsChanges());
        heard.clear();

        // A change is reported only when the stored value differs after clamping. 20000 stores
        // 10000 and is reported once, while 30000 clamps to the same 10000 and is not.
        o.SetGeneralSyncDelay(200); // unchanged
        o.SetModifiedSyncDelay(20000);
        o.SetModifiedSyncDelay(30000); // clamps to the same value: no change
        o.SetFontSize(12);
        o.SetLayout(1);
        o.SetWrappedToolbars({});
        // The mask removes ckClass, leaving an empty set, which differs from the default and so is
        // reported.
        o.SetModuleSubItems(TCodeItemKindSet{mk::ckClass}); // becomes empty: a change
        o.SetAutoSyncExplorer(false);
        // Six calls change a value and each is heard once, in call order; both sync delay setters
        // share ocSyncDelay.
        std::vector<TRookOptionsChanges> expected{{ocSyncDelay}, {ocFont},           {ocLayout},
                                                  {ocToolbars},  {ocModuleSubItems}, {ocGeneral}};
        EXPECT_EQ(heard, expected);
    }
    // Leaving the scope destroyed the observer, which detaches it from o.
    heard.clear();
    o.SetFontSize(13); // the observer is gone
    EXPECT_TRUE(heard.empty());
}

TEST(RookOptions, AnObserverMayGoAwayWhileOthersAreTold) {
    TRookOptions o;
    int secondCalls = 0;
    std::unique_ptr<TRookOptionsObserver> second;
    // The first observer destroys the second from inside its own notification, so o must skip the
    // removed observer rather than call it.
    TRookOptionsObserver first([&](TRookOptionsChanges) { second.reset(); }, o);
    second = std::make_unique<TRookOptionsObserver>([&](TRookOptionsChanges) { ++secondCalls; }, o);
    // Attaching the second observer already called it once, so the count is reset before the
    // change under test.
    secondCalls = 0;
    o.SetLayout(3);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(second, nullptr);
}

// Defaults differ by language. The Pascal constructor with true as its second argument gives
// irUnspecified instead of irIInterface.
TEST(Preferences, PascalAndCSharpDefaults) {
    TPreferences pascal;
    EXPECT_EQ(pascal.AutoModuleNameFormat(), "%ss");
    EXPECT_EQ(pascal.EventDispatchVisibility(), mk::scProtected);
    EXPECT_EQ(pascal.InterfaceRoot(), mk::irIInterface);
    EXPECT_EQ(pascal.IntfCallConvention(), mk::ccStdCall);
    EXPECT_EQ(pascal.DefaultReadAccess(), 1);
    EXPECT_EQ(pascal.PropWriteSnippet(), "Write Code");
    EXPECT_FALSE(pascal.PropStateField());
    EXPECT_EQ(pascal.StateFieldPrefix(), "F");
    EXPECT_EQ(TPreferences(TPreferencesLanguage::plPascal, true).InterfaceRoot(),
              mk::irUnspecified);

    TPreferences cs(TPreferencesLanguage::plCSharp);
    EXPECT_EQ(cs.AccessVisibility(), mk::scStrictPrivate);
    EXPECT_EQ(cs.DefaultReadAccess(), 2);
    EXPECT_EQ(cs.DefaultWriteAccess(), 2);
    EXPECT_EQ(cs.EventDispatchPrefix(), "Do");
    EXPECT_EQ(cs.EventDispatchVisibility(), mk::scStrictProtected);
    EXPECT_EQ(cs.PropWriteSnippet(), "Ext. Write Code");
    EXPECT_TRUE(cs.PropStateField());
    EXPECT_EQ(cs.StateFieldCase(), sfcCamelCase);
    EXPECT_EQ(cs.InterfaceRoot(), mk::irUnspecified);
    EXPECT_EQ(cs.AutoModuleNameFormat(), "%s");
    EXPECT_TRUE(cs.ShowEmptyParamLists());
    EXPECT_FALSE(cs.ModifiersOrder().empty());
}

TEST(DebugOptions, PublishesItsSwitches) {
    TDebugOptions& d = TDebugOptions::Instance();
    EXPECT_TRUE(d.BkGndParsing());
    EXPECT_FALSE(d.WriteToLog());
    // The lookup uses the all-lowercase name "checktimestamps", and the property reads back as
    // "True".
    const TPropertyInfo* p = FindProperty(d, "checktimestamps");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetText(d), "True");
}

} // namespace
} // namespace wf

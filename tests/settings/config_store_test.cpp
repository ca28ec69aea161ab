/*
 * Checks TConfigStore over an INI store in three areas: string lists kept as a Count value plus
 * numbered entries, fallback reads when counts or numbers are damaged, and objects written and
 * read one value per property in text form. Stores given a file path are written, flushed, then
 * reopened by a second store that reads what reached disk. Stores given an empty path are only
 * read back in memory here. TRookOptions supplies the property table that WriteObject and
 * ReadObject walk.
 */
#include "settings/config_store.h"
#include "settings/rook_options.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TTempFolder;

TEST(ConfigStore, StringListsAreCountAndNumberedValues) {
    TTempFolder dir;
    std::string file = dir.File("lists.ini");
    {
        // The inner scope ends the writing store before a second store opens the same file.
        TConfigStore store(std::make_unique<TIniStore>(file));
        store.WriteString("DataName", "Stale", "old"); // erased by the list write
        store.WriteStrings("DataName", {"Integer", "TStringList", "Grüße"});
        std::string e;
        ASSERT_TRUE(store.Flush(e)) << e;
    }
    TConfigStore store(std::make_unique<TIniStore>(file));
    // Only Count and H0 to H2 remain, so the earlier "Stale" value is gone and entries are
    // numbered from 0 with an H prefix.
    EXPECT_EQ(store.Store().ReadSection("DataName"),
              (std::vector<std::string>{"Count", "H0", "H1", "H2"}));
    EXPECT_EQ(store.ReadString("DataName", "Count"), "3");
    EXPECT_EQ(store.ReadStrings("DataName"),
              (std::vector<std::string>{"Integer", "TStringList", "Grüße"}));
}

TEST(ConfigStore, DamagedListsAndNumbersFallBack) {
    TConfigStore store(std::make_unique<TIniStore>(""));
    // A count far beyond the stored entries still yields just the entries present. A count that is
    // not a number yields an empty list.
    store.WriteString("L", "Count", "1000000000");
    store.WriteString("L", "H0", "only");
    EXPECT_EQ(store.ReadStrings("L"), std::vector<std::string>{"only"});
    store.WriteString("L", "Count", "many");
    EXPECT_TRUE(store.ReadStrings("L").empty());
    // Trailing letters, empty text, a value beyond the int range and a lone space each fall back
    // to the given default of 42.
    for (const char* text : {"12x", "", "99999999999", " "}) {
        store.WriteString("S", "N", text);
        EXPECT_EQ(store.ReadInteger("S", "N", 42), 42) << text;
    }
    store.WriteInteger("S", "N", -7);
    EXPECT_EQ(store.ReadInteger("S", "N", 42), -7);
}

// Booleans are written as True or False, enumerations as their identifier, sets as bracketed comma
// lists with no spaces, and colors as a decimal integer. The section holds exactly one value per
// property.
TEST(ConfigStore, ObjectsStreamOneValuePerPropertyInTheirTextForm) {
    TRookOptions options("Sans", "Default");
    TConfigStore store(std::make_unique<TIniStore>(""));
    store.WriteObject("Options", options);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"AddMethodBookmark", "9"},
        {"AutoClearSearchBar", "[sbsContents,sbsEditor]"},
        {"AutoModuleSearch", "True"},
        {"ExclusiveAccessFilter", "False"},
        {"ContainerColor", std::to_string(RGB(235, 235, 250))},
        {"ContentsDisplayMode", "dmHierarchy"},
        {"DetailsSortMode", "moVisibilityKind"},
        {"FontName", "Sans"},
        {"HiddenToolbars", "[mtEntityInsight]"},
        {"ModuleSubItems", "[ckModuleSection,ckUses]"},
        {"WrappedToolbars", "[mtContentsTools,mtMemberFilters,mtEntityInsight]"},
    };
    for (const auto& c : cases) EXPECT_EQ(store.ReadString("Options", c.name), c.text) << c.name;
    EXPECT_EQ(store.Store().ReadSection("Options").size(), options.Properties().size());
}

// Values that cannot be converted are skipped, so those properties keep their defaults:
// SurroundMRUSize stays 3 and ContentsDisplayMode stays dmHierarchy. Lower-case "false" is
// accepted.
TEST(ConfigStore, ReadingAssignsConvertibleValuesOnly) {
    TConfigStore store(std::make_unique<TIniStore>(""));
    store.WriteString("Options", "FontSize", "14");
    store.WriteString("Options", "DetailsSortMode", "moName");
    store.WriteString("Options", "AutoClearSearchBar", "[]");
    store.WriteString("Options", "ScrollToDoc", "false");
    store.WriteString("Options", "SurroundMRUSize", "three");       // not a number
    store.WriteString("Options", "ContentsDisplayMode", "dmBogus"); // not an identifier
    // One unknown member rejects the whole set, so HiddenToolbars keeps its default of
    // [mtEntityInsight] rather than [mtDocTools].
    store.WriteString("Options", "HiddenToolbars", "[mtDocTools,mtNope]");
    store.WriteString("Options", "GeneralSyncDelay", "0"); // clamped by the setter
    TRookOptions options;
    store.ReadObject("Options", options);
    EXPECT_EQ(options.FontSize(), 14);
    EXPECT_EQ(options.DetailsSortMode(), moName);
    EXPECT_TRUE(options.AutoClearSearchBar().Empty());
    EXPECT_FALSE(options.ScrollToDoc());
    EXPECT_EQ(options.SurroundMRUSize(), 3);
    EXPECT_EQ(options.ContentsDisplayMode(), dmHierarchy);
    EXPECT_EQ(options.HiddenToolbars(), TModuleToolbars{mtEntityInsight});
    EXPECT_EQ(options.GeneralSyncDelay(), 10);
}

// Every property goes through a file and back, and the text form must be unchanged afterwards.
TEST(ConfigStore, EveryPropertyRoundTrips) {
    TRookOptions changed;
    // Give every property a value other than its default by reading a changed text back.
    for (const TPropertyInfo& p : changed.Properties()) {
        std::string text = p.GetText(changed);
        switch (p.Kind) {
        // Integers are raised by 7, and strings get a non-ASCII suffix that checks UTF-8 survives
        // the file. Sets switch between their text and [], True and False swap, and other
        // enumeration identifiers stay as they are.
        case TPropKind::pkInteger: p.SetText(changed, std::to_string(std::stoi(text) + 7)); break;
        case TPropKind::pkString: p.SetText(changed, text + " Ä"); break;
        case TPropKind::pkSet: p.SetText(changed, text == "[]" ? text : "[]"); break;
        case TPropKind::pkEnumeration:
            p.SetText(changed, text == "True" ? "False" : text == "False" ? "True" : text);
            break;
        default: break;
        }
    }
    TTempFolder dir;
    {
        TConfigStore store(std::make_unique<TIniStore>(dir.File("o.ini")));
        store.WriteObject("Options", changed);
        std::string e;
        // Flush writes the file; the end of this scope drops the store before the reading store
        // opens.
        ASSERT_TRUE(store.Flush(e));
    }
    TConfigStore store(std::make_unique<TIniStore>(dir.File("o.ini")));
    TRookOptions loaded;
    store.ReadObject("Options", loaded);
    for (const TPropertyInfo& p : loaded.Properties())
        EXPECT_EQ(p.GetText(loaded), p.GetText(changed)) << p.Name;
}

} // namespace
} // namespace wf

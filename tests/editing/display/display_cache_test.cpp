/*
 * Parses a small Delphi class, links its property access methods and fills a TDisplayCache with
 * every member except the visibility sections. It then checks the order Sort gives for each mode
 * and detail option. Listed builds this state afresh for each test, and Order sorts and returns
 * the record names in their new order.
 */
#include "editing/display/display_cache.h"
#include "editing/pascal/sorting/sort_order.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Names = std::vector<std::string>;

struct Listed {
    std::unique_ptr<TModuleItem> module;
    TDisplayCache cache;

    Listed() {
        RegisterPascalExplorer();
        TDelphiModuleExplorer explorer;
        explorer.Explore(nullptr, false,
                         "unit U;\ninterface\ntype\n  TFoo = class\n"
                         "  private\n    FSize: Integer;\n"
                         "    function GetSize: Integer;\n    procedure SetSize(V: Integer);\n"
                         "    procedure WMPaint(var M: TMessage); message WM_PAINT;\n"
                         "  public\n    constructor Create;\n    procedure Zap;\n"
                         "    property Size: Integer read GetSize write SetSize;\n"
                         "    property OnChange: TNotifyEvent read FOnChange;\n  end;\n"
                         "implementation\nend.\n");
        module = explorer.TakeModule();
        // TFoo is the first class-like type. LinkAccessMethods ties GetSize and SetSize to Size,
        // which the dsoGroupAccess case relies on.
        auto& cls = static_cast<TClassItem&>(*TSortingHintsExtractor::ClassLikeTypes(*module)[0]);
        LinkAccessMethods(cls);
        cls.ForEachChild([&](TCodeItem* c) {
            // Visibility sections are skipped, so eight members are sorted.
            if (c->Kind() != ckVisibility) cache.Add(c);
        });
    }
    Names Order(TMemberOrder mode, TDetailsSortOptions options = {}, bool descending = false) {
        // The last argument leaves grouping off, and the third chooses ascending or descending
        // order.
        cache.Sort(mode, options, descending, false);
        Names names;
        for (const TDisplayRecord& r : cache.Records()) names.push_back(r.Name);
        return names;
    }
};

TEST(DisplayCache, ModesAndDetailOptions) {
    Listed l;
    EXPECT_EQ(l.Order(moName), (Names{"Create", "FSize", "GetSize", "OnChange", "SetSize", "Size",
                                      "WMPaint", "Zap"}));
    // By kind: the field, then the constructor, then the other methods, then the properties, with
    // Size ahead of OnChange.
    EXPECT_EQ(l.Order(moKind), (Names{"FSize", "Create", "GetSize", "SetSize", "WMPaint", "Zap",
                                      "Size", "OnChange"}));
    // These options push the access methods and the message handler WMPaint behind the other
    // methods, so Zap moves up behind Create.
    EXPECT_EQ(
        l.Order(moKind, {dsoAccessLast, dsoMsgHandlersLast}),
        (Names{"FSize", "Create", "Zap", "GetSize", "SetSize", "WMPaint", "Size", "OnChange"}));
    // Private members come before public ones, ordered by kind within each.
    EXPECT_EQ(l.Order(moVisibilityKind), (Names{"FSize", "GetSize", "SetSize", "WMPaint", "Create",
                                                "Zap", "Size", "OnChange"}));
    // Descending order puts the public members first, with Create leading.
    EXPECT_EQ(l.Order(moVisibility, {}, true).front(), "Create");
    // Grouped access methods follow their property, the getter first.
    EXPECT_EQ(l.Order(moKind, {dsoGroupAccess}), (Names{"FSize", "Create", "WMPaint", "Zap", "Size",
                                                        "GetSize", "SetSize", "OnChange"}));
}

TEST(DisplayCache, GroupedRecordsComeFirstWhenGrouping) {
    Listed l;
    // Only Zap is marked as grouped. The last argument of Sort turns grouping on, and Zap leads
    // even though name order would put it last.
    for (TDisplayRecord& r : l.cache.Records()) r.Group = r.Name == "Zap";
    l.cache.Sort(moName, {}, false, true);
    EXPECT_EQ(l.cache.Records().front().Name, "Zap");
    EXPECT_EQ(DisplayCategory(*l.cache.Records().front().Item), 16);
}

} // namespace
} // namespace wf

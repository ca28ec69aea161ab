// The explorer after a re-parse of a 20,000-line unit: rebuilding the tree and the member list
// (target below 20 ms), and locating the item under a position (target below 1 ms).
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"
#include "explorer/explorer_model.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace wf;

namespace {

// 200 classes of 20 fields, 20 methods and 5 properties, with method bodies: about 20,000 lines.
std::string MakeUnit(int& lines) {
    std::string intf = "unit Bench;\n\ninterface\n\ntype\n";
    std::string impl = "implementation\n\n";
    for (int c = 0; c < 200; ++c) {
        std::string cls = "TClass" + std::to_string(c);
        // Each class after the first derives from TClass(c / 2), so the classes form a binary tree
        // for the hierarchy view: TClass5 derives from TClass2, and TClass199 sits eight steps
        // below TClass0 (199, 99, 49, 24, 12, 6, 3, 1, 0).
        intf += "  " + cls + " = class(" + (c ? "TClass" + std::to_string(c / 2) : "TObject") +
                ")\n  private\n";
        for (int f = 0; f < 20; ++f) intf += "    FField" + std::to_string(f) + ": Integer;\n";
        intf += "  public\n";
        for (int m = 0; m < 20; ++m) {
            std::string name = "Method" + std::to_string(m);
            intf += "    procedure " + name + "(A: Integer);\n";
            // Every method body takes four lines, so the implementation part has 200 × 20 × 4 =
            // 16,000 of the roughly 20,000 lines.
            impl += "procedure " + cls + "." + name + "(A: Integer);\nbegin\n  A := A + 1;\nend;\n";
        }
        for (int p = 0; p < 5; ++p)
            intf += "    property Prop" + std::to_string(p) + ": Integer read FField" +
                    std::to_string(p) + ";\n";
        intf += "  end;\n\n";
    }
    std::string text = intf + impl + "end.\n";
    // The text ends with "end.\n", so the count of newline characters is also the number of lines.
    lines = int(std::count(text.begin(), text.end(), '\n'));
    return text;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main() {
    RegisterPascalExplorer();
    int lines = 0;
    const std::string text = MakeUnit(lines);
    TRookOptions options;
    TExplorerFormState state;
    TSearchBarOptions search;
    TExplorerModel explorer(options, state, search);

    // Every parsed model is kept until main returns, so no model handed to Refresh is destroyed
    // while later runs go on.
    std::vector<std::unique_ptr<TModuleItem>> models;
    for (TContentsDisplayMode mode : {dmCode, dmSorted, dmHierarchy}) {
        options.SetContentsDisplayMode(mode);
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            TDelphiModuleExplorer parser;
            parser.Explore(nullptr, false, text);
            models.push_back(parser.TakeModule());
            // The user has a class selected, as after any earlier refresh.
            if (!explorer.Tree().Selected) {
                explorer.Refresh(models.back().get(), nullptr);
                explorer.SelectNode(explorer.Tree().FindByText("TClass150"));
                continue;
            }
            auto start = std::chrono::steady_clock::now();
            explorer.Refresh(models.back().get(), nullptr);
            best = std::min(best, Ms(std::chrono::steady_clock::now() - start));
        }
        static const char* kNames[] = {"code", "sorted", "hierarchy"};
        std::printf("rebuild tree and member list, %d lines, %s order: %.2f ms (%zu rows)\n", lines,
                    kNames[mode], best, explorer.List().Rows.size());
    }

    const int probes = 1000;
    auto start = std::chrono::steady_clock::now();
    int found = 0;
    for (int i = 0; i < probes; ++i) found += explorer.Locate((i * 37) % lines, 5) ? 1 : 0;
    // This divides the total for all probes by their number, so it is an average, not a best run.
    const double each = Ms(std::chrono::steady_clock::now() - start) / probes;
    std::printf("locate the item under a position: %.3f ms each (%d of %d found)\n", each, found,
                probes);
    return 0;
}

// Times single-line insertions through a module editor into a large unit with its parsed model:
// every insertion shifts the model's lines, the line markers and the edit result in place, as a
// command does. Prints the total time and checks that the model still points at the right text.
#include "editing/framework/module_editor.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/views/editor_interface.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace wf;
using TClock = std::chrono::steady_clock;

namespace {

constexpr int kTargetLines = 20000;
constexpr int kInsertions = 10000;

// A unit of classes with a few members each and their method bodies, about kTargetLines long.
std::string MakeUnit(int& lineCount) {
    std::string intf =
        "unit Big;\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes;\r\n\r\ntype\r\n";
    std::string impl = "\r\nimplementation\r\n\r\n";
    int lines = 8 + 3;
    for (int c = 0; lines < kTargetLines - 10; ++c) {
        std::string name = "TClass" + std::to_string(c);
        intf += "  " + name +
                " = class(TObject)\r\n  private\r\n    FValue: Integer;\r\n"
                "    FName: string;\r\n  public\r\n";
        lines += 5;
        for (int m = 0; m < 4; ++m) {
            std::string method = "Method" + std::to_string(m);
            intf += "    procedure " + method + "(AValue: Integer);\r\n";
            impl += "procedure " + name + "." + method +
                    "(AValue: Integer);\r\nbegin\r\n"
                    "  FValue := AValue + " +
                    std::to_string(m) + ";\r\nend;\r\n\r\n";
            lines += 6;
        }
        intf += "    property Value: Integer read FValue write FValue;\r\n  end;\r\n\r\n";
        lines += 3;
    }
    std::string text = intf + impl + "end.\r\n";
    lineCount = lines + 1;
    return text;
}

int CountItems(const TCodeItem& item) {
    int n = 1;
    item.ForEachChild([&](TCodeItem* c) { n += CountItems(*c); });
    return n;
}

// The first method implementation below `line`, or null.
TCodeItem* FirstImplAtOrBelow(TCodeItem& parent, int line) {
    TCodeItem* found = nullptr;
    parent.ForEachChild([&](TCodeItem* c) {
        if (found) return;
        if (c->Kind() == ckMethodImpl && c->LineNr() >= line)
            found = c;
        else
            found = FirstImplAtOrBelow(*c, line);
    });
    return found;
}

} // namespace

int main() {
    int expectedLines = 0;
    std::string text = MakeUnit(expectedLines);
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    std::unique_ptr<TModuleItem> module = explorer.TakeModule();

    TStringList lines;
    lines.SetText(text);
    TStringsSynchronizer sync(lines);
    TStringsEditorInterface view(lines);
    TModuleEditorRegistry::Register(lanPascal,
                                    [](TModuleItem* m, TEditSynchronizer& s, TEditorInterface* v) {
                                        return std::make_unique<TModuleEditor>(m, s, v);
                                    });
    TModuleEditor editor(module.get(), sync, &view);
    // A command's usual bookkeeping: a few markers and recorded lines that must follow too.
    for (int i = 0; i < 8; ++i) editor.AddLineMarker(i * 2500);
    editor.EditResult().SetCursorLine(lines.Count() - 1);
    int initialLines = lines.Count();
    int items = CountItems(*module);

    auto start = TClock::now();
    for (int i = 0; i < kInsertions; ++i) {
        // Spread over the whole unit, in no particular order.
        int line = static_cast<int>((static_cast<long long>(i) * 7919) % lines.Count());
        editor.BeginEdit();
        editor.Scratch().Assign({"  // inserted " + std::to_string(i)});
        editor.InsertScratch(nullptr, line, false);
        editor.EndEdit();
    }
    double seconds = std::chrono::duration<double>(TClock::now() - start).count();

    // The model must still point at the text it was parsed from.
    int bad = 0;
    for (int probe = 0; probe < lines.Count(); probe += 997) {
        TCodeItem* impl = FirstImplAtOrBelow(*module, probe);
        if (!impl) break;
        const std::string& header = lines[impl->LineNr()];
        if (header.rfind("procedure TClass", 0) != 0 ||
            header.find("." + impl->Name() + "(") == std::string::npos)
            ++bad;
    }
    bool endOk = lines[editor.EditResult().CursorLine()] == "end.";

    std::printf("editing_bench: %d single-line insertions into a %d-line unit (%d model items): "
                "%.3f s total, %.1f us per insertion\n",
                kInsertions, initialLines, items, seconds, seconds * 1e6 / kInsertions);
    std::printf("editing_bench: model positions %s, cursor line %s (target: under 1 s)\n",
                bad == 0 ? "correct" : "WRONG", endOk ? "correct" : "WRONG");
    return bad == 0 && endOk && lines.Count() == initialLines + kInsertions ? EXIT_SUCCESS
                                                                            : EXIT_FAILURE;
}

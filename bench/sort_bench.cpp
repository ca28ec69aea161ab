// Sorting a 5,000-line unit with 50 classes end to end: parse, sort every class, write the file.
#include "common/text_loading.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace wf;

namespace {

// 50 classes of 20 members in reverse order, and their implementations: about 5,000 lines.
std::string MakeUnit() {
    std::string intf = "unit Bench;\n\ninterface\n\ntype\n";
    std::string impl = "implementation\n\n";
    for (int c = 0; c < 50; ++c) {
        std::string cls = "TClass" + std::to_string(c);
        intf += "  " + cls + " = class\n  private\n";
        // Fields and methods are written in descending order, FField9 down to FField0, so every
        // class has something to sort.
        for (int f = 9; f >= 0; --f) intf += "    FField" + std::to_string(f) + ": Integer;\n";
        intf += "  public\n";
        for (int m = 9; m >= 0; --m) {
            std::string name = "Method" + std::to_string(m);
            intf += "    procedure " + name + "(A: Integer);\n";
            // Each implementation is eight lines long: header, var, the local, begin, two
            // statements, end and a blank line. That gives 50 × 10 × 8 = 4,000 lines.
            impl += "procedure " + cls + "." + name + "(A: Integer);\nvar\n  X: Integer;\nbegin\n";
            for (int s = 0; s < 2; ++s) impl += "  X := A + " + std::to_string(s) + ";\n";
            impl += "end;\n\n";
        }
        intf += "  end;\n\n";
    }
    return intf + impl + "end.\n";
}

} // namespace

int main() {
    RegisterPascalExplorer();
    RegisterPascalEditor();
    const std::string text = MakeUnit();
    const auto path = std::filesystem::temp_directory_path() / "wf_sort_bench.pas";
    std::string error;
    double best = 1e9;
    int lines = 0;
    for (int run = 0; run < 5; ++run) {
        // The previous run wrote the sorted buffer back to this path, so the unsorted text is
        // written again before each run. The clock only starts after this write.
        WriteFileAtomic(path.string(), text, error);
        auto start = std::chrono::steady_clock::now();
        LoadResult loaded = LoadTextFile(path.string());
        TDelphiModuleExplorer explorer;
        explorer.Explore(nullptr, false, loaded.decoded->text);
        auto module = explorer.TakeModule();
        TStringList buffer;
        buffer.SetText(loaded.decoded->text);
        lines = buffer.Count();
        TStringsSynchronizer sync(buffer);
        // The editor changes the buffer through sync, so the sorted result is read back from the
        // buffer and not from the model.
        TPascalModuleEditor editor(module.get(), sync);
        {
            // The inner block ends the command before the buffer's text is taken and written out.
            TEditCommand command(editor);
            auto classes = TSortingHintsExtractor::ClassLikeTypes(*module);
            // The classes are sorted from the last one ClassLikeTypes returns back to the first.
            for (auto it = classes.rbegin(); it != classes.rend(); ++it) editor.DefaultSort(**it);
        }
        WriteFileAtomic(path.string(), buffer.Text(), error);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        best = std::min(best, ms);
    }
    std::filesystem::remove(path);
    std::printf("sort_bench: %d lines, 50 classes: parse + sort + write %.1f ms (best of 5)\n",
                lines, best);
    // The exit status fails the benchmark when even the best run took 100 ms or more.
    return best < 100.0 ? 0 : 1;
}

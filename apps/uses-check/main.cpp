// uses-check: formats every uses clause of every unit under a folder (wrapped and one unit per
// line) and adds a unit to each, then checks that re-parsing gives the same units in the same
// order, the rest of the model unchanged, and that formatting again changes nothing.
#include "check_common.h"
#include "common/exceptions.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>

using namespace wf;

namespace {

// Tallies for one file, or the totals over all of them; Add merges every tally but Log, which main
// prints on its own before merging.
struct TCounts {
    // Formatted and Refused count clauses in the wrapped pass only, Added counts files that took
    // the probe unit, and Headless counts files left out of the adding step.
    int Files = 0, FilesSkipped = 0, Formatted = 0, Added = 0, Headless = 0, Failed = 0;
    std::map<std::string, int> Refused;
    std::string Log; // what the unit prints, in the order of the files

    void Add(const TCounts& o) {
        Files += o.Files;
        FilesSkipped += o.FilesSkipped;
        Formatted += o.Formatted;
        Added += o.Added;
        Headless += o.Headless;
        Failed += o.Failed;
        // Equal reason texts from different files add up under one key, so the report lists each
        // reason once.
        for (const auto& [reason, n] : o.Refused) Refused[reason] += n;
    }
};

// Every item but the uses clauses, by kind, name and declaration; then each clause's units.
std::vector<std::string> Fingerprint(const TModuleItem& module) {
    // Entries come in pre-order, each item before its children, so comparing two fingerprints also
    // compares the order of items and units.
    std::vector<std::string> out;
    // A lambda cannot name itself, so the recursion goes through a std::function that the lambda
    // captures by reference.
    std::function<void(const TCodeItem&)> walk = [&](const TCodeItem& item) {
        item.ForEachChild([&](TCodeItem* c) {
            // A uses clause is recorded only by its units text, so a wrapped or one-per-line
            // layout compares equal when the units and their order are the same. Section items
            // leave no entry but are still walked, so their children count.
            if (c->Kind() == ckUses)
                out.push_back("uses " + static_cast<TUsesClause*>(c)->UnitsText());
            else if (c->Kind() != ckModuleSection)
                out.push_back(std::to_string(int(c->Kind())) + " " + c->GetDeclaration());
            walk(*c);
        });
    };
    walk(module);
    return out;
}

// Turns an exception message into a key for grouping refusals: directives and the three comment
// openers get fixed texts, and anything else keeps what follows the first colon and its space, so
// "A: B" becomes "B"; with no colon the whole message is kept.
std::string Reason(const std::string& message) {
    if (message.find("compiler directive") != std::string::npos) return "holds compiler directives";
    if (message.find("Unsupported token \"{") != std::string::npos ||
        message.find("Unsupported token \"//") != std::string::npos ||
        message.find("Unsupported token \"(*") != std::string::npos)
        return "holds comments";
    return message.substr(message.find(':') == std::string::npos ? 0 : message.find(':') + 2);
}

// Formats every clause of the text; answers the new text.
std::string FormatAll(const std::string& text, TModuleItem& module, bool singleLine,
                      TCounts* counts) {
    TStringList lines;
    lines.SetText(text);
    TStringsSynchronizer sync(lines);
    TPascalModuleEditor editor(&module, sync);
    TEditCommand command(editor);
    // Only the module's direct children are gathered, and only clauses that have a line in the
    // text.
    std::vector<TUsesClause*> clauses;
    module.ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckUses && c->LineNr() >= 0)
            clauses.push_back(static_cast<TUsesClause*>(c));
    });
    // From last to first, so a clause that grows or shrinks while it is formatted does not move
    // the lines of the clauses still to be done.
    for (auto it = clauses.rbegin(); it != clauses.rend(); ++it) {
        try {
            // A refused clause stays as it was and the rest are still formatted; tallies are kept
            // only when counts is given.
            editor.FormatUsesClause(**it, singleLine);
            if (counts) ++counts->Formatted;
        } catch (const EVlmToolsException& e) {
            if (counts) counts->Refused[Reason(e.what())]++;
        }
    }
    return lines.Text();
}

void CheckFile(const std::string& path, TCounts& counts) {
    check::TCleanUnit unit;
    // LoadCleanUnit updates Files and FilesSkipped itself and answers false for a file that is to
    // be skipped.
    if (!check::LoadCleanUnit(path, unit, counts.Files, counts.FilesSkipped)) return;
    const std::string& original = unit.Text;
    auto& before = unit.Model;
    bool clean = true;
    const auto expected = Fingerprint(*before);
    auto fail = [&](const std::string& why) {
        ++counts.Failed;
        counts.Log += "FAILED " + path + ": " + why + "\n";
    };
    // The wrapped pass and then the one-per-line pass, each from the original text and a fresh
    // model, because FormatAll edits the model it is given. Only the wrapped pass is tallied.
    for (bool singleLine : {false, true}) {
        auto model = check::Parse(original, clean);
        std::string once = FormatAll(original, *model, singleLine, singleLine ? nullptr : &counts);
        auto after = check::Parse(once, clean);
        if (!clean || Fingerprint(*after) != expected) {
            fail(singleLine ? "one unit per line changed the unit" : "wrapping changed the unit");
            // The first failure ends the file's check, so a file adds at most one failure.
            return;
        }
        // Formatting text that is already formatted, with the model parsed from it, must give back
        // the same text.
        if (FormatAll(once, *after, singleLine, nullptr) != once) {
            fail("a second formatting changed the unit");
            return;
        }
    }
    // Adding a unit to the implementation clause (made when missing) keeps everything else. Text
    // without a heading (an include file named .pas) is no unit, and adding is refused there.
    auto model = check::Parse(original, clean);
    if (!model->HasHeading()) {
        ++counts.Headless;
        return;
    }
    TStringList lines;
    lines.SetText(original);
    TStringsSynchronizer sync(lines);
    TPascalModuleEditor editor(model.get(), sync);
    try {
        // The command sits inside the try, so it has ended before the edited text is read below.
        TEditCommand command(editor);
        editor.AddUnitsToUses({"WfProbeUnit"}, msImplementation);
    } catch (const EVlmToolsException& e) {
        fail(std::string("adding a unit: ") + e.what());
        return;
    }
    auto added = check::Parse(lines.Text(), clean);
    std::vector<std::string> got = Fingerprint(*added), want = expected;
    // ", WfProbeUnit" is tried first so that a comma before the probe goes with it; a bare
    // "WfProbeUnit" is removed when it was the only unit. A clause left as just "uses " (one made
    // for the probe) is dropped, so a new implementation clause compares equal to none.
    auto strip = [](std::vector<std::string>& f) {
        for (std::string& s : f) {
            if (s.rfind("uses ", 0) != 0) continue;
            for (const char* probe : {", WfProbeUnit", "WfProbeUnit"})
                if (size_t at = s.find(probe); at != std::string::npos) s.erase(at, strlen(probe));
        }
        std::erase(f, "uses ");
    };
    // Checked before stripping: the probe must really be in some clause, or an add that changed
    // nothing would pass.
    const bool probed = std::any_of(got.begin(), got.end(), [](const std::string& s) {
        return s.rfind("uses ", 0) == 0 && s.find("WfProbeUnit") != std::string::npos;
    });
    strip(got);
    strip(want);
    if (!clean || !probed || got != want)
        fail("adding a unit changed the unit");
    else
        ++counts.Added;
}

} // namespace

int main(int argc, char** argv) {
    TCounts counts;
    // CheckUnitsInOrder runs the first lambda for each file and hands its result to the second in
    // file order; false means the run itself failed, exit code 2.
    if (!check::CheckUnitsInOrder<TCounts>(
            argc, argv, "uses-check",
            [](const std::string& path, size_t) {
                TCounts unit;
                CheckFile(path, unit);
                return unit;
            },
            [&](TCounts& unit) {
                std::cout << unit.Log;
                counts.Add(unit);
            }))
        return 2;
    check::PrintFileCounts(std::cout, counts.Files, counts.FilesSkipped);
    std::cout << "clauses formatted: " << counts.Formatted << "\n";
    check::PrintReasons(std::cout, "clauses refused", counts.Refused);
    std::cout << "units given a new unit: " << counts.Added << "\n";
    std::cout << "files without a heading, given none: " << counts.Headless << "\n";
    std::cout << "failed: " << counts.Failed << "\n";
    // Exit code 1 when any check failed, whatever the refusals.
    return counts.Failed ? 1 : 0;
}

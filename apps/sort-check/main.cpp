// sort-check: sorts every class of every unit under a folder and checks that only the order
// changed: re-parsing gives the same members with the same declaration texts and the same
// implementations, and sorting the result again changes nothing.
#include "check_common.h"
#include "common/exceptions.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <iostream>
#include <map>

using namespace wf;

namespace {

struct TCounts {
    int Files = 0, FilesSkipped = 0, Sorted = 0, Failed = 0, BatchDiffers = 0, BatchLinesDiffer = 0;
    std::map<std::string, int> Skipped;
    std::string Log; // what the unit prints, in the order of the files

    void Add(const TCounts& o) {
        Files += o.Files;
        FilesSkipped += o.FilesSkipped;
        Sorted += o.Sorted;
        Failed += o.Failed;
        BatchDiffers += o.BatchDiffers;
        BatchLinesDiffer += o.BatchLinesDiffer;
        for (const auto& [reason, n] : o.Skipped) Skipped[reason] += n;
    }
};

// Every item's lines, in tree order: what the editor keeps in step while it edits.
std::string Positions(const TCodeItem& item) {
    std::string s = item.Name() + ":" + std::to_string(item.FirstLine()) + "," +
                    std::to_string(item.LineNr()) + "," + std::to_string(item.EndLine()) + "\n";
    item.ForEachChild([&](TCodeItem* c) { s += Positions(*c); });
    return s;
}

std::string LinesText(const TStringList& lines, int from, int to) {
    std::string s;
    for (int l = std::max(from, 0); l <= to && l < lines.Count(); ++l) s += Trim(lines[l]) + "\n";
    return s;
}

// An implementation's text without the blank lines it ends with (the sort writes one blank line
// after each), and with the lines of the types declared inside it taken as a set without blank
// lines, since those types are sorted in their own right.
std::string ImplementationText(const TCodeItem& impl, const TStringList& lines,
                               const std::vector<TCodeItem*>& types) {
    int last = std::min(impl.EndLine(), lines.Count() - 1);
    while (last > impl.LineNr() && Trim(lines[last]).empty()) --last;
    std::string s;
    std::vector<std::string> local;
    for (int l = std::max(impl.FirstLine(), 0); l <= last; ++l) {
        bool inType = std::any_of(types.begin(), types.end(), [&](const TCodeItem* t) {
            return t->LineNr() > impl.LineNr() && t->LineNr() < l && l < t->EndLine();
        });
        // A sort writes the members of a type without the blank lines between them.
        if (inType && Trim(lines[l]).empty()) continue;
        (inType ? local.emplace_back() : s) += Trim(lines[l]) + "\n";
    }
    std::sort(local.begin(), local.end());
    for (const auto& line : local) s += "  " + line;
    return s;
}

// What must survive a sort: each member's declaration and text, each implementation's text.
std::vector<std::string> Fingerprint(TCodeItem& cls, const TStringList& lines,
                                     const std::vector<TCodeItem*>& types) {
    std::vector<std::string> out;
    for (TCodeItem* m : SortableMembers(cls))
        out.push_back("D " + m->GetDeclaration() + "\n" +
                      LinesText(lines, m->FirstLine(), m->EndLine()));
    for (TCodeItem* impl : ClassImplementations(cls))
        out.push_back("I " + ImplementationText(*impl, lines, types));
    std::sort(out.begin(), out.end());
    return out;
}

// The first entry lost by the sort and the first one it made up, to tell why a class failed.
std::string FirstDifference(const std::vector<std::string>& before,
                            const std::vector<std::string>& after) {
    auto firstOf = [](const std::vector<std::string>& in, const std::vector<std::string>& other) {
        for (const auto& f : in)
            if (!std::binary_search(other.begin(), other.end(), f)) return f;
        return std::string();
    };
    std::string lost = firstOf(before, after), made = firstOf(after, before);
    // Show both from a little before where they part.
    size_t at = std::mismatch(lost.begin(), lost.begin() + long(std::min(lost.size(), made.size())),
                              made.begin())
                    .first -
                lost.begin();
    size_t from = at > 150 ? at - 150 : 0;
    auto clip = [&](const std::string& s) { return s.substr(std::min(from, s.size()), 400); };
    return "\n  lost: " + lost.substr(0, 80) + "\n  ...: " + clip(lost) + "\n  made: ..." +
           clip(made);
}

std::string ReasonOf(const std::string& message) {
    // Group refusals by their text without the class name and line.
    std::string r = message;
    if (r.rfind("Cannot sort ", 0) == 0) {
        size_t colon = r.find(": ");
        if (colon != std::string::npos) r = "Cannot sort CLASS: " + r.substr(colon + 2);
        if (size_t member = r.rfind(" ("); member != std::string::npos && r.back() == ')')
            r = r.substr(0, member) + " (MEMBER)";
        size_t line = r.find("line ");
        if (line != std::string::npos)
            r = r.substr(0, line) + "line N" + r.substr(r.find(' ', line + 5));
    }
    return r;
}

// Sorts every class of the text; answers the new text and which classes (by index) were sorted.
std::string SortAll(const std::string& text, TModuleItem& module, std::vector<bool>* sorted,
                    TCounts* counts, bool batch = false) {
    TStringList lines;
    lines.SetText(text);
    TStringsSynchronizer sync(lines);
    TPascalModuleEditor editor(&module, sync);
    auto classes = TSortingHintsExtractor::ClassLikeTypes(module);
    if (sorted) sorted->assign(classes.size(), false);
    TEditCommand command(editor);
    if (batch) editor.BeginBatch();
    for (size_t i = classes.size(); i-- > 0;) {
        try {
            editor.DefaultSort(*classes[i]);
            if (sorted) (*sorted)[i] = true;
        } catch (const ENothingToArrange&) {
            if (counts) counts->Skipped["Nothing to rearrange"]++;
        } catch (const EAbort&) {
            if (counts) counts->Skipped["contains compiler directives (not confirmed)"]++;
        } catch (const EVlmToolsException& e) {
            if (counts) counts->Skipped[ReasonOf(e.what())]++;
        }
    }
    if (batch) editor.EndBatch();
    return lines.Text();
}

void CheckFile(const std::string& path, TCounts& counts) {
    check::TCleanUnit unit;
    if (!check::LoadCleanUnit(path, unit, counts.Files, counts.FilesSkipped)) return;
    const std::string& original = unit.Text;
    auto& before = unit.Model;
    bool clean = true;
    TStringList originalLines;
    originalLines.SetText(original);
    std::vector<std::vector<std::string>> fingerprints;
    std::vector<std::string> names;
    const auto beforeTypes = TSortingHintsExtractor::ClassLikeTypes(*before);
    for (TCodeItem* cls : beforeTypes) {
        fingerprints.push_back(Fingerprint(*cls, originalLines, beforeTypes));
        names.push_back(cls->Name());
    }
    std::vector<bool> sorted;
    std::string once = SortAll(original, *before, &sorted, &counts);
    {
        // The same sorts made in one batch: the same text, and the model moved the same way.
        bool parsed = false;
        auto batched = check::Parse(original, parsed);
        // The text is what a command writes; the model's lines matter only to later steps.
        if (SortAll(original, *batched, nullptr, nullptr, true) != once) {
            ++counts.BatchDiffers;
            counts.Log += "BATCH TEXT DIFFERS " + path + "\n";
        } else if (Positions(*batched) != Positions(*before)) {
            ++counts.BatchLinesDiffer;
        }
    }
    auto after = check::Parse(once, clean);
    auto classes = TSortingHintsExtractor::ClassLikeTypes(*after);
    TStringList onceLines;
    onceLines.SetText(once);
    auto fail = [&](const std::string& name, const std::string& why) {
        ++counts.Failed;
        counts.Log += "FAILED " + path + ": " + name + ": " + why + "\n";
    };
    if (!clean || classes.size() != names.size()) {
        for (size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i]) fail(names[i], "the sorted unit does not parse the same");
        return;
    }
    std::vector<bool> failed(names.size(), false);
    for (size_t i = 0; i < names.size(); ++i) {
        if (!sorted[i]) continue;
        if (classes[i]->Name() != names[i] ||
            Fingerprint(*classes[i], onceLines, classes) != fingerprints[i]) {
            fail(names[i], "members or implementations changed" +
                               FirstDifference(fingerprints[i],
                                               Fingerprint(*classes[i], onceLines, classes)));
            failed[i] = true;
        }
    }
    std::string twice = SortAll(once, *after, nullptr, nullptr);
    if (twice != once) {
        for (size_t i = 0; i < names.size(); ++i)
            if (sorted[i] && !failed[i]) {
                fail(names[i], "a second sort changed the unit");
                failed[i] = true;
            }
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (sorted[i] && !failed[i]) ++counts.Sorted;
}

} // namespace

int main(int argc, char** argv) {
    TCounts counts;
    if (!check::CheckUnitsInOrder<TCounts>(
            argc, argv, "sort-check",
            [](const std::string& f, size_t) {
                TCounts unit;
                CheckFile(f, unit);
                return unit;
            },
            [&](TCounts& unit) {
                std::cout << unit.Log;
                counts.Add(unit);
            }))
        return 2;
    check::PrintFileCounts(std::cout, counts.Files, counts.FilesSkipped);
    std::cout << "classes sorted: " << counts.Sorted << "\n";
    check::PrintReasons(std::cout, "classes skipped", counts.Skipped);
    std::cout << "classes failed: " << counts.Failed << "\n";
    std::cout << "units sorted differently in one batch: " << counts.BatchDiffers << "\n";
    std::cout << "units with other model lines after one batch: " << counts.BatchLinesDiffer
              << "\n";
    return counts.Failed || counts.BatchDiffers ? 1 : 0;
}

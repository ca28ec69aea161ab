// recovery-check: damages every unit under a folder the way an editor's half-typed text does —
// a class heading cut in its ancestor list, a parameter list cut before its ")", a property cut
// after "read", a class whose "end" is not typed yet — parses each damaged text, and checks that
// every declaration before the damage and every complete routine after the damaged declaration
// is still in the model at its position. Line counts are kept, so positions compare directly.
#include "check_common.h"
#include "common/text.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace wf;

namespace {

enum TCutKind { cutHeading, cutParams, cutPropertyRead, cutClassEnd, cutKindCount };
const char* const kCutNames[] = {"class heading cut in its ancestors",
                                 "parameter list cut before \")\"", "property cut after \"read\"",
                                 "class without its \"end\""};
// Cuts of each kind per unit, spread over the unit.
constexpr size_t kCutsPerKind = 3;

struct TCut {
    TCutKind Kind;
    int Line = 0;         // 0-based
    size_t KeepBytes = 0; // of that line; the rest of the line is dropped
    int DamagedLast = 0;  // the last line of the damaged declaration in the original
};

struct TItemKey {
    std::string Key;      // kind, qualified name, line and column
    std::string PlainKey; // kind, name, line and column
    int LastLine = 0;
    bool CompleteRoutine = false;
    bool AtModuleLevel = false;
};

std::vector<TItemKey> Items(const TModuleItem& module) {
    std::vector<TItemKey> out;
    std::vector<const TCodeItem*> pending{&module};
    while (!pending.empty()) {
        const TCodeItem* item = pending.back();
        pending.pop_back();
        item->ForEachChild([&](TCodeItem* c) { pending.push_back(c); });
        if (item == &module || item->LineNr() < 0 || item->Kind() == ckModuleSection) continue;
        TItemKey k;
        k.Key = std::to_string(int(item->Kind())) + " " + item->QualifiedName() + " @" +
                std::to_string(item->LineNr()) + ":" + std::to_string(item->ItemStartPos());
        k.PlainKey = std::to_string(int(item->Kind())) + " " + item->Name() + " @" +
                     std::to_string(item->LineNr()) + ":" + std::to_string(item->ItemStartPos());
        k.LastLine = item->LastLine();
        auto* proc = dynamic_cast<const TProcItem*>(item);
        k.CompleteRoutine = proc && proc->BeginLineValue() >= 0;
        k.AtModuleLevel = item->Owner() == &module;
        out.push_back(std::move(k));
    }
    return out;
}

// Byte offset just after `what` (case-insensitive) at or after `from` in `line`; npos if absent.
size_t After(const std::string& line, const std::string& what, size_t from) {
    const std::string upper = UpperCase(line), key = UpperCase(what);
    const size_t at = upper.find(key, from);
    return at == std::string::npos ? at : at + key.size();
}

// Byte offset of a 1-based character column (the model counts characters).
size_t ByteOfColumn(const std::string& line, int col) {
    size_t bytes = 0;
    for (int c = 1; c < col && bytes < line.size(); ++c) {
        ++bytes;
        while (bytes < line.size() && (static_cast<unsigned char>(line[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    return bytes;
}

void FindCuts(const TModuleItem& module, const std::vector<std::string>& lines,
              std::vector<TCut> (&cuts)[cutKindCount]) {
    std::vector<const TCodeItem*> pending{&module};
    std::vector<const TCodeItem*> all;
    while (!pending.empty()) {
        const TCodeItem* item = pending.back();
        pending.pop_back();
        all.push_back(item);
        item->ForEachChild([&](TCodeItem* c) { pending.push_back(c); });
    }
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->LineNr() < b->LineNr(); });
    for (const TCodeItem* item : all) {
        const int line = item->LineNr();
        if (line < 0 || line >= int(lines.size())) continue;
        const std::string& text = lines[size_t(line)];
        const size_t start = ByteOfColumn(text, item->ItemStartPos());
        if (auto* cls = dynamic_cast<const TClassItem*>(item)) {
            if (cls->Stub() || cls->ForwardDecl()) continue;
            const size_t open = text.find('(', start);
            if (!cls->Ancestor().empty() && open != std::string::npos) {
                const size_t comma = text.find(',', open);
                cuts[cutHeading].push_back({cutHeading, line,
                                            comma == std::string::npos ? open + 1 : comma + 1,
                                            cls->EndLine()});
            }
            const int end = cls->EndLine();
            if (end > cls->HeaderEndLine() && end < int(lines.size()) &&
                StartsWithText(TrimView(lines[size_t(end)]), "end"))
                cuts[cutClassEnd].push_back({cutClassEnd, end, 0, end});
        } else if (auto* proc = dynamic_cast<const TProcItem*>(item)) {
            if (proc->Parameters().empty() || proc->HeaderEndLine() != line) continue;
            const size_t open = text.find('(', start);
            if (open == std::string::npos) continue;
            const size_t semicolon = text.find(';', open);
            const size_t close = text.find(')', open);
            const size_t keep =
                semicolon != std::string::npos && semicolon < close ? semicolon + 1 : open + 1;
            cuts[cutParams].push_back({cutParams, line, keep, proc->LastLine()});
        } else if (item->Kind() == ckProperty || item->Kind() == ckEvent) {
            const size_t read = After(text, " read ", start);
            if (read == std::string::npos || item->HeaderEndLine() != line) continue;
            cuts[cutPropertyRead].push_back({cutPropertyRead, line, read - 1, line});
        }
    }
    // A few of each kind, spread over the unit.
    for (auto& list : cuts) {
        if (list.size() <= kCutsPerKind) continue;
        std::vector<TCut> picked;
        for (size_t i = 0; i < kCutsPerKind; ++i)
            picked.push_back(list[i * (list.size() - 1) / (kCutsPerKind - 1)]);
        list = std::move(picked);
    }
}

struct TTally {
    int Cuts = 0, Recovered = 0, MissingBefore = 0, MissingAfter = 0, Checked = 0;
};

} // namespace

int main(int argc, char** argv) {
    // --every N: only every Nth unit, to keep a run over a large code base short.
    int every = 1;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--every" && i + 1 < argc)
            every = std::max(1, std::atoi(argv[++i]));
        else
            args.push_back(argv[i]);
    }
    int files = 0, unclean = 0;
    TTally tally[cutKindCount];
    std::vector<std::string> examples;
    constexpr size_t kExamples = 20;
    // One unit's findings, made on a worker and added up in the order of the files.
    struct TUnit {
        int Files = 0, Unclean = 0;
        TTally Tally[cutKindCount];
        std::vector<std::string> Examples;
    };
    const auto start = std::chrono::steady_clock::now();
    const bool ran = check::CheckUnitsInOrder<TUnit>(
        int(args.size()), args.data(), "recovery-check [--every N]",
        [&](const std::string& path, size_t index) {
            TUnit u;
            if (index % size_t(every) != 0) return u;
            check::TCleanUnit unit;
            if (!check::LoadCleanUnit(path, unit, u.Files, u.Unclean)) return u;
            const std::vector<std::string> lines = SplitLines(unit.Text);
            const std::vector<TItemKey> before = Items(*unit.Model);
            std::vector<TCut> cuts[cutKindCount];
            FindCuts(*unit.Model, lines, cuts);
            for (auto& list : cuts)
                for (const TCut& cut : list) {
                    std::vector<std::string> damaged = lines;
                    damaged[size_t(cut.Line)].resize(cut.KeepBytes);
                    bool clean = false;
                    auto model = check::Parse(Join(damaged, "\n"), clean);
                    std::set<std::string> found, foundPlain;
                    for (TItemKey& k : Items(*model)) {
                        found.insert(std::move(k.Key));
                        foundPlain.insert(std::move(k.PlainKey));
                    }
                    TTally& t = u.Tally[cut.Kind];
                    ++t.Cuts;
                    int missing = 0;
                    for (const TItemKey& k : before) {
                        const bool isBefore = k.LastLine < cut.Line;
                        const bool isAfter =
                            k.CompleteRoutine && k.AtModuleLevel && k.LastLine > cut.DamagedLast;
                        if (!isBefore && !isAfter) continue;
                        ++t.Checked;
                        // Members before the damage stay members; a routine after it may now
                        // belong to another class (a stub), but must be there.
                        if (isBefore ? found.count(k.Key) : foundPlain.count(k.PlainKey)) continue;
                        ++missing;
                        ++(isBefore ? t.MissingBefore : t.MissingAfter);
                        if (u.Examples.size() < kExamples)
                            u.Examples.push_back(path + ":" + std::to_string(cut.Line + 1) + " (" +
                                                 kCutNames[cut.Kind] + "): lost " + k.Key);
                    }
                    if (missing == 0) ++t.Recovered;
                }
            return u;
        },
        [&](TUnit& u) {
            files += u.Files;
            unclean += u.Unclean;
            for (int k = 0; k < cutKindCount; ++k) {
                TTally& t = tally[k];
                const TTally& o = u.Tally[k];
                t.Cuts += o.Cuts;
                t.Recovered += o.Recovered;
                t.MissingBefore += o.MissingBefore;
                t.MissingAfter += o.MissingAfter;
                t.Checked += o.Checked;
            }
            for (std::string& e : u.Examples)
                if (examples.size() < kExamples) examples.push_back(std::move(e));
        });
    if (!ran) return 2;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    check::PrintFileCounts(std::cout, files, unclean);
    for (int k = 0; k < cutKindCount; ++k) {
        const TTally& t = tally[k];
        std::cout << kCutNames[k] << ": " << t.Cuts << " cuts, " << t.Recovered
                  << " with nothing lost; items checked " << t.Checked << ", lost before the cut "
                  << t.MissingBefore << ", lost after it " << t.MissingAfter << "\n";
    }
    for (const std::string& e : examples) std::cout << "  " << e << "\n";
    std::cout << "checked in " << int(seconds) << " s\n";
    return 0;
}

// member-check: adds a method to every class of every unit under a folder, its declaration where
// the member placement rules put it and its implementation where new routines go, then checks
// that re-parsing finds each new method linked to its body, the unit otherwise unchanged.
#include "check_common.h"
#include "common/exceptions.h"
#include "common/text.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "host/environment.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

using namespace wf;

namespace {

constexpr const char* kProbe = "WfProbeMethod";

struct TCounts {
    int Files = 0, FilesSkipped = 0, Added = 0, Failed = 0;
    std::map<std::string, int> Skipped;
    std::string Log; // what the unit prints, in the order of the files

    void Add(const TCounts& o) {
        Files += o.Files;
        FilesSkipped += o.FilesSkipped;
        Added += o.Added;
        Failed += o.Failed;
        for (const auto& [reason, n] : o.Skipped) Skipped[reason] += n;
    }
};

// A declaration without the comments the parser may have kept in it (a field that lacks its ";"
// takes the comments after it into its type) and without blanks.
std::string WithoutComments(const std::string& text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (depth == 0 && c != ' ' && c != '\t')
            out += c;
    }
    return out;
}

// Every item's kind and declaration but the probes, sorted: what must not change.
std::vector<std::string> Fingerprint(const TModuleItem& module) {
    std::vector<std::string> out;
    std::function<void(const TCodeItem&)> walk = [&](const TCodeItem& item) {
        item.ForEachChild([&](TCodeItem* c) {
            if (c->Name() != kProbe && c->Kind() != ckVisibility)
                out.push_back(std::to_string(int(c->Kind())) + " " +
                              WithoutComments(c->GetDeclaration()));
            walk(*c);
        });
    };
    walk(module);
    std::sort(out.begin(), out.end());
    return out;
}

// The classes a method can be added to, with why the others are left out.
std::vector<TCodeItem*> Candidates(const TModuleItem& module, TCounts& counts) {
    std::vector<TCodeItem*> out;
    const std::vector<TCodeItem*> all = TSortingHintsExtractor::ClassLikeTypes(module);
    for (TCodeItem* cls : all) {
        const char* skip = nullptr;
        const auto sameName = std::count_if(all.begin(), all.end(), [&](const TCodeItem* other) {
            return SameText(other->Name(), cls->Name());
        });
        if (!InKinds(Kinds(ckClass, ckRecord, ckObject, ckHelper, ckRecordHelper), cls->Kind()))
            skip = "interfaces take no method bodies";
        else if (cls->Owner() != &module)
            skip = "nested type";
        else if (cls->Name().find('<') != std::string::npos)
            skip = "generic type";
        else if (cls->BadFormat())
            skip = "badly formatted class";
        else if (Has(static_cast<TClassItem*>(cls)->Warnings(), cwDirective))
            skip = "contains compiler directives";
        else if (sameName > 1)
            skip = "declared twice (conditional alternatives)";
        else if (cls->FindChild(kProbe))
            skip = "already has the probe";
        if (skip)
            counts.Skipped[skip]++;
        else
            out.push_back(cls);
    }
    return out;
}

void CheckFile(const std::string& path, TCounts& counts) {
    check::TCleanUnit unit;
    if (!check::LoadCleanUnit(path, unit, counts.Files, counts.FilesSkipped)) return;
    TModuleItem& module = *unit.Model;
    if (module.ModuleType() != mtUnit) return;
    const auto expected = Fingerprint(module);
    std::vector<TCodeItem*> classes = Candidates(module, counts);
    if (classes.empty()) return;

    TStringList lines;
    lines.SetText(unit.Text);
    TStringsSynchronizer sync(lines);
    TPascalModuleEditor editor(&module, sync);
    std::vector<std::string> added;
    {
        TEditCommand command(editor);
        for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
            TCodeItem& cls = **it;
            try {
                auto* decl = TCodeItem::Create<TMethodItem>(&cls);
                decl->SetName(kProbe);
                decl->SetVisibility(scPublic);
                const std::string indent(
                    size_t(editor.GetItemIndent(cls) + editor.Options().BlockIndention()), ' ');
                editor.BeginEdit();
                const int line = editor.MemberInsertLine(cls, *decl);
                editor.Scratch().Assign({indent + decl->GetDeclaration()});
                editor.InsertScratch(decl, line, true);
                editor.EndEdit();
                decl->SetLineNr(line);
                auto* impl = TCodeItem::Create<TMethodImplItem>(&module);
                impl->SetName(kProbe);
                impl->SetBaseClass(cls.Name());
                editor.BeginEdit();
                // A class of the implementation section gets its bodies below it.
                const int at =
                    std::max(editor.ImplementationInsertLine(nullptr), cls.EndLine() + 1);
                editor.InsertImplementation(*impl, at, {}, editor.DefaultBody(*impl));
                editor.EndEdit();
                added.push_back(UpperCase(cls.Name()));
            } catch (const EVlmToolsException& e) {
                const std::string why = e.what();
                counts.Skipped[why.find("declared on one line") != std::string::npos
                                   ? "declared on one line"
                                   : why]++;
            }
        }
    }
    bool clean = false;
    auto after = check::Parse(lines.Text(), clean);
    auto fail = [&](const std::string& why) {
        if (const std::optional<std::string> keep = EnvironmentVariable("MEMBER_CHECK_KEEP"))
            check::WriteText(*keep, lines.Text());
        ++counts.Failed;
        counts.Log += "FAILED " + path + ": " + why + "\n";
    };
    if (!clean) return fail("the unit no longer parses cleanly");
    if (Fingerprint(*after) != expected) return fail("other declarations changed");
    int linked = 0;
    for (TCodeItem* cls : TSortingHintsExtractor::ClassLikeTypes(*after)) {
        if (std::find(added.begin(), added.end(), UpperCase(cls->Name())) == added.end()) continue;
        auto* probe = dynamic_cast<TProcItem*>(cls->FindChild(kProbe));
        // The model stores the visibility the kind of type gives a public member (an object's
        // public members are its default ones).
        const auto* type = dynamic_cast<const TClassItem*>(cls);
        const TVisibility expectedVisibility =
            type ? type->Classifier().MapVisibility(scPublic) : scPublic;
        if (!probe || !probe->ImplItem() || probe->Visibility() != expectedVisibility)
            fail(cls->Name() + ": the new method is missing, unlinked or not public");
        else
            ++linked;
    }
    counts.Added += linked;
}

} // namespace

int main(int argc, char** argv) {
    // The Pascal options exist once registered; new bodies get no to-do line.
    RegisterPascalEditor();
    TModuleEditorOptions::ForLanguage(lanPascal).SetAddToDoItem(false);
    TCounts counts;
    if (!check::CheckUnitsInOrder<TCounts>(
            argc, argv, "member-check",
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
    std::cout << "methods added and linked: " << counts.Added << "\n";
    check::PrintReasons(std::cout, "classes skipped", counts.Skipped);
    std::cout << "failed: " << counts.Failed << "\n";
    return counts.Failed ? 1 : 0;
}

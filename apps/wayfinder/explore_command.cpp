/*
 * Implements `wayfinder explore`. It checks the mode, kinds, visibility and position options,
 * parses the file, refreshes an explorer model, then selects a node or position and prints either
 * the tree and members or JSON. Option values are checked before the file is read, so a bad value
 * answers 2 without touching the file. A node or position that is not found sets the answer to 1,
 * but the output is still printed. After a successful parse, the parser's messages go to the error
 * stream as diagnostics whichever output form is chosen.
 */
#include "explore_command.h"

#include "common/text.h"
#include "diagnostics.h"
#include "explore_render.h"
#include "explorer/explorer_model.h"
#include "explorer/explorer_options.h"
#include "explorer/view_json.h"
#include "host/environment.h"
#include "host/host_platform.h"
#include "parsed_file.h"
#include "settings/settings_store.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace wf::cli {

namespace {

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t at = 0;
    // The `<=` lets an empty last item be read and dropped. " field , method," gives {"field",
    // "method"}, and "a,,b" gives two items.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        // With no comma left, the length passed is npos, which takes the rest of the text.
        std::string item = Trim(text.substr(at, comma == std::string::npos ? comma : comma - at));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return items;
}

bool ParseKinds(const std::string& text, TMemberKindSet& kinds, std::string& bad) {
    static const std::pair<const char*, mk::TCodeItemKind> kNames[] = {
        {"field", mk::ckField},         {"fields", mk::ckField},
        {"method", mk::ckMethod},       {"methods", mk::ckMethod},
        {"property", mk::ckProperty},   {"properties", mk::ckProperty},
        {"event", mk::ckEvent},         {"events", mk::ckEvent},
        {"resclause", mk::ckResClause}, {"resolution", mk::ckResClause}};
    // The set starts empty on each call. "all" fills it, and items after it still only add, so the
    // position of "all" in the list does not matter.
    kinds = {};
    for (const std::string& item : SplitList(text)) {
        if (SameText(item, "all")) {
            kinds = kAllMemberKinds;
            continue;
        }
        bool found = false;
        // No break: every table entry is compared, so the singular and plural names both include
        // the same kind.
        for (auto& [name, kind] : kNames)
            if (SameText(item, name)) {
                kinds.Include(kind);
                found = true;
            }
        // Parsing stops at the first unknown item, which is returned in `bad`; the partial set is
        // then left unused by the caller.
        if (!found) {
            bad = item;
            return false;
        }
    }
    return true;
}

bool ParseVisibilities(const std::string& text, TVisibilitySet& set, std::string& bad) {
    set = {};
    for (std::string item : SplitList(text)) {
        // Dashes and underscores become spaces, so "strict-private" and "strict_private" are
        // compared as "strict private".
        for (char& c : item)
            if (c == '-' || c == '_') c = ' ';
        if (SameText(item, "all")) {
            set = kAllVisibilities;
            continue;
        }
        bool found = false;
        // Each of the eight values is tried against its VisibilityText. scDefault also answers to
        // the word "default".
        for (int v = 0; v < 8; ++v)
            if (SameText(item, VisibilityText(TVisibility(v))) ||
                (v == scDefault && SameText(item, "default"))) {
                set.Include(mk::TVisibility(v));
                found = true;
            }
        if (!found) {
            bad = item;
            return false;
        }
    }
    return true;
}

bool ParsePosition(const std::string& text, int& line, int& col) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    line = int(std::strtol(text.c_str(), &end, 10));
    if (end != text.c_str() + colon || line < 1) return false;
    col = int(std::strtol(text.c_str() + colon + 1, &end, 10));
    return *end == '\0' && col >= 1;
}

} // namespace

int ExploreFile(const TExploreArgs& args, TRookOptions& options, TExplorerFormState& state,
                TSearchBarOptions& search, std::ostream& out, std::ostream& err) {
    if (!args.Mode.empty()) {
        // Any other word maps to an empty name for EnumFromName.
        const std::string mode = args.Mode == "code"        ? "dmCode"
                                 : args.Mode == "sorted"    ? "dmSorted"
                                 : args.Mode == "hierarchy" ? "dmHierarchy"
                                                            : "";
        TContentsDisplayMode m;
        if (!EnumFromName(mode, m)) {
            err << "wayfinder: --mode must be code, sorted or hierarchy, not \"" << args.Mode
                << "\"\n";
            return 2;
        }
        options.SetContentsDisplayMode(m);
    }
    std::string bad;
    if (!args.Kinds.empty()) {
        TMemberKindSet kinds;
        if (!ParseKinds(args.Kinds, kinds, bad)) {
            err << "wayfinder: unknown member kind \"" << bad
                << "\" (use field, method, property, event, resclause or all)\n";
            return 2;
        }
        state.SetMemberFilter(kinds);
    }
    if (!args.Visibility.empty()) {
        TVisibilitySet visibilities;
        if (!ParseVisibilities(args.Visibility, visibilities, bad)) {
            err << "wayfinder: unknown visibility \"" << bad
                << "\" (use private, strict-private, protected, strict-protected, public, "
                   "published, automated, default or all)\n";
            return 2;
        }
        state.SetVisibilityFilter(visibilities);
    }
    // Checked here, before parsing, so a malformed --at answers 2 without the file being read.
    int line = 0, col = 0;
    if (!args.At.empty() && !ParsePosition(args.At, line, col)) {
        err << "wayfinder: --at expects LINE:COL counted from 1, not \"" << args.At << "\"\n";
        return 2;
    }

    TParsedFile parsed;
    if (!ParseFile(args.File, parsed, err)) return 1;
    // The model is given a raw pointer to the module. The module is declared before the model, so
    // it is destroyed after it.
    std::unique_ptr<TModuleItem> module = parsed.Explorer.TakeModule();
    TExplorerModel model(options, state, search);
    model.Refresh(module.get(), &parsed.Explorer.Messages());
    model.SetSearchText(args.Search);

    int result = 0;
    bool showMembers = false;
    if (!args.Members.empty()) {
        // When the node is not found, the answer becomes 1 but the tree is still printed, without
        // members.
        TExplorerNode* node = model.Tree().FindByText(args.Members);
        if (!node) {
            err << "wayfinder: no node \"" << args.Members << "\" in the tree of " << args.File
                << "\n";
            result = 1;
        } else {
            model.SelectNode(node);
            showMembers = true;
        }
    }
    if (!args.At.empty()) {
        // Locate receives a 0-based line and the column unchanged, so --at 12:5 calls Locate(11,
        // 5).
        if (model.Locate(line - 1, col))
            showMembers = true;
        else {
            err << "wayfinder: nothing to select at " << args.At << "\n";
            result = 1;
        }
    }
    // The tree lists the parser's messages too; these lines are for editors and CI to jump to.
    for (const auto& m : parsed.Explorer.Messages().MessageList())
        err << Diagnostic(args.File, m) << "\n";
    // JSON replaces the text output entirely; the answer still reports a failed --members or --at.
    if (args.Json) {
        nlohmann::ordered_json head;
        head["file"] = args.File;
        WriteExplorerJson(out, model, head);
        out << "\n";
        return result;
    }
    out << "== " << args.File << "\n" << RenderTree(model, args.Color);
    // Members are listed only after a node was found by text or selected by position.
    if (showMembers) out << "\n" << RenderMembers(model, args.Color);
    return result;
}

void AddExploreCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("explore", "Show the explorer of a unit: its containers as a "
                                              "tree and the members of one of them");
    // Shared so the callback keeps the options' target alive after this function returns; CLI11
    // fills the fields later, during parsing.
    auto args = std::make_shared<TExploreArgs>();
    cmd->add_option("file", args->File, "The unit, program or package")->required();
    cmd->add_option("--mode", args->Mode, "Tree order: code, sorted or hierarchy");
    cmd->add_option("--members", args->Members, "List the members of this node (text or path)");
    cmd->add_option("--kinds", args->Kinds,
                    "Member kinds to list: field,method,property,event,resclause");
    cmd->add_option("--visibility", args->Visibility,
                    "Visibilities to list: private,protected,public,published,...");
    cmd->add_option("--search", args->Search, "List only members whose name matches");
    cmd->add_option("--at", args->At, "Select the item at LINE:COL (counted from 1)");
    cmd->add_flag("--json", args->Json, "Print the whole view model as JSON");
    cmd->callback([args, &exitCode] {
        // Built on the first run of the callback and kept for the life of the process.
        static THostPlatform platform(THostFolders::FromEnvironment(), [](const std::string& text) {
            std::cerr << "wayfinder: " << text << "\n";
        });
        TRookOptions options;
        TSearchBarOptions search;
        TExplorerFormState state;
        TQorSettingsStore store(platform);
        store.SetCopyDataFiles(false);
        store.Register(ssOptions, ObjectHandler(options));
        RegisterSearchBarOptions(store, search);
        store.Load();
        LoadExplorerFormState(store.Config(), state);
        // Colour is used only when stdout is a terminal and NO_COLOR is not set, so piped output
        // stays plain.
        args->Color = isatty(STDOUT_FILENO) && !EnvironmentSwitch("NO_COLOR");
        exitCode = ExploreFile(*args, options, state, search, std::cout, std::cerr);
    });
}

} // namespace wf::cli

/*
 * Tracks the workspace scan as a held list of modules whose states are counted for progress, and
 * builds workspace/symbol answers. WorkspaceSymbols visits each cached module with a current model
 * and runs a recursive TSymbolSearch over its code item tree, turning model line and column
 * positions into protocol characters through the document's text. Open documents use the store's
 * text; a unit on disk is first probed against an empty text and read from the cache only when it
 * has a match and lies under the roots.
 */
#include "lsp/workspace_symbols.h"

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/model/code_item.h"
#include "engine/model/proc_items.h"
#include "lsp/model_requests.h"
#include "lsp/uri.h"

#include <algorithm>
#include <cctype>

namespace wf::lsp {

using nlohmann::json;

// started_ is set even when no files are added, so a workspace without units is not scanned again.
void TWorkspaceScan::Start(TDocumentStore& store) {
    started_ = true;
    for (TModuleInfo* module : store.AddWorkspaceFiles())
        modules_.push_back(TRefPtr<TModuleInfo>::Share(module));
}

size_t TWorkspaceScan::Done() const {
    size_t done = 0;
    for (const TRefPtr<TModuleInfo>& module : modules_)
        if (module.Get()->State() == misCurrent || module.Get()->State() == misRemoved) ++done;
    return done;
}

namespace {

bool IsTypeKind(TCodeItemKind kind) {
    switch (kind) {
    case ckClass:
    case ckObject:
    case ckHelper:
    case ckRecordHelper:
    case ckInterface:
    case ckDispInterface:
    case ckRecord:
    case ckEnum:
    case ckDelegate:
    case ckFunctionPointer:
    case ckMethodReference: return true;
    default: return false;
    }
}

bool HasDeclaration(const TCodeItem& item) {
    auto* proc = dynamic_cast<const TProcItem*>(&item);
    // Only a routine whose declaration item is a different item is left out; a routine that is its
    // own declaration still counts.
    return proc && proc->DeclItem() && proc->DeclItem() != proc;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct TSymbolSearch {
    std::string Query; // upper case
    TPositionEncoding Encoding;
    size_t Limit;
    json Out = json::array();

    // The limit spans every Collect on this search, so both the recursion and the module loop stop
    // once it is reached.
    bool Full() const { return Out.size() >= Limit; }

    // Types, the routines declared in them, and routines outside types; implementations with a
    // declaration are left out, the declaration stands for them.
    void Collect(const TCodeItem& owner, const std::string& container, TTextDocument& text,
                 const std::string& uri) {
        for (int i = 0; i < owner.ChildCount() && !Full(); ++i) {
            const TCodeItem& item = *owner.Child(i);
            TCodeItemKind kind = item.Kind();
            bool wanted = IsTypeKind(kind) || kind == ckMethod ||
                          (kind == ckProcedure && !HasDeclaration(item));
            // Unnamed items and negative line numbers are skipped; the match is a substring of the
            // upper-cased name, so query "row" matches "TArrowList".
            if (wanted && !item.Name().empty() && item.LineNr() >= 0 &&
                (Query.empty() || Upper(item.Name()).find(Query) != std::string::npos))
                Add(item, container, text, uri);
            if (kind == ckMethodImpl || kind == ckProcedure) continue; // no types inside
            // Children of a type get its name as container; other children inherit the current
            // one, so a nested type names only its innermost type.
            Collect(item, IsTypeKind(kind) ? item.Name() : container, text, uri);
        }
    }

    void Add(const TCodeItem& item, const std::string& container, TTextDocument& text,
             const std::string& uri) {
        auto at = [&](int32_t line, int32_t col) {
            line = std::max(line, 0);
            return json{{"line", line},
                        {"character", CharacterOfColumn(text.Line(line), col, Encoding)}};
        };
        json start = at(item.LineNr(), std::max(item.ItemStartPos(), 1));
        // An end before the start line, or without a column, collapses the range to its start.
        json end = item.EndLine() >= item.LineNr() && item.EndPos() >= 1
                       ? at(item.EndLine(), item.EndPos())
                       : start;
        json symbol = {{"name", item.Name()},
                       {"kind", SymbolKindOf(item)},
                       {"location", {{"uri", uri}, {"range", {{"start", start}, {"end", end}}}}}};
        if (!container.empty()) symbol["containerName"] = container;
        Out.push_back(std::move(symbol));
    }
};

} // namespace

json WorkspaceSymbols(TDocumentStore& store, const std::string& query, TPositionEncoding encoding,
                      size_t limit) {
    TSymbolSearch search{Upper(query), encoding, limit};
    TQorModuleCache& cache = store.Cache();
    for (TModuleInfo* module : cache.Modules()) {
        if (search.Full()) break;
        // Only models of the text as it is: positions of an older text would point elsewhere.
        if (module->State() != misCurrent || !module->Model()) continue;
        std::string fileName = module->ModuleName();
        std::string uri = store.UriOfOpenFile(fileName);
        TModelLock lock(cache, *module);
        if (!uri.empty()) {
            search.Collect(*module->Model(), {}, store.Get(uri), uri);
            continue;
        }
        // A unit on disk below the roots: its text is read only when it has a match, to turn
        // model columns into protocol characters.
        TSymbolSearch probe{search.Query, encoding, 1};
        // A limit of 1 stops at the first match; the probe's positions are discarded, only whether
        // it found anything matters.
        TTextDocument empty(UriOfFileName(fileName), {}, 0);
        probe.Collect(*module->Model(), {}, empty, empty.Uri());
        // Units outside the roots are skipped even with a match, so their text is never read.
        if (probe.Out.empty() || !store.IsUnderRoots(fileName)) continue;
        TTextDocument text(UriOfFileName(fileName), cache.FileText(fileName), 0);
        search.Collect(*module->Model(), {}, text, text.Uri());
    }
    return search.Out;
}

} // namespace wf::lsp

#pragma once
// workspace/symbol: the types and routines of every module the cache holds (the open documents
// and the units below the workspace folders), found by a part of their name.
#include "lsp/document_store.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace wf::lsp {

// The units below the workspace folders, handed to the cache at start-up and parsed by its
// refresh thread.
class TWorkspaceScan {
public:
    void Start(TDocumentStore& store);
    bool Started() const { return started_; }
    // Units of the scan whose model is current (or that went away), and all of them.
    size_t Done() const;
    size_t Total() const { return modules_.size(); }

private:
    bool started_ = false;
    // Held, so that a unit removed meanwhile can still be asked for its state.
    std::vector<TRefPtr<TModuleInfo>> modules_;
};

// SymbolInformation[] of the current models whose name holds `query` (without regard to case;
// an empty query matches everything), at most `limit` of them.
nlohmann::json WorkspaceSymbols(TDocumentStore& store, const std::string& query,
                                TPositionEncoding encoding, size_t limit = 5000);

} // namespace wf::lsp

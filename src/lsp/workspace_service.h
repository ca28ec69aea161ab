#pragma once
// The workspace as a whole: its folders and search paths (from initialize), files that changed
// on disk, the scan of its units and workspace/symbol over them.
#include "lsp/server_context.h"
#include "lsp/workspace_symbols.h"

#include <nlohmann/json_fwd.hpp>

namespace wf::lsp {

class TWorkspaceService {
public:
    explicit TWorkspaceService(TServerContext& server) : server_(server) {}

    // The workspace folders and search paths of initialize: the only files read from disk.
    void ReadRoots(const nlohmann::json& params);
    // Hands the units below the workspace folders to the cache's background parse.
    void StartScan();
    void DidChangeWatchedFiles(const nlohmann::json& params, TMessages& out);
    // Waits for the scan (reporting progress to `out` when the client gave a token) and
    // answers the matching symbols.
    nlohmann::json Symbol(const nlohmann::json& params, TMessages& out);

private:
    TServerContext& server_;
    TWorkspaceScan scan_;
};

} // namespace wf::lsp

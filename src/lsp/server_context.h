#pragma once
// What the services of the language server share: the open documents, the position encoding
// agreed at initialize, what the client is looking at, and the way out to the client.
#include "lsp/document_store.h"
#include "lsp/positions.h"
#include "lsp/trackers.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace wf::lsp {

using TMessages = std::vector<nlohmann::json>;

struct TServerContext {
    std::unique_ptr<TDocumentStore> Store = std::make_unique<TDocumentStore>();
    TPositionEncoding Encoding = TPositionEncoding::Utf16;
    TTopModuleTracker TopModule;
    TCurrentEntityTracker CurrentEntity;
    // Set by Run: writes the messages to the client and empties the list.
    std::function<void(TMessages&)> Send;
    // About how much memory the server dropped since it last handed freed memory back: messages
    // read and written, documents closed.
    size_t DroppedBytes = 0;

    void Notify(const std::string& method, const nlohmann::json& params, TMessages& out) const;
    // Sends what is ready at once where the transport allows it; else it stays in `out`.
    void Flush(TMessages& out) const {
        if (Send) Send(out);
    }
};

} // namespace wf::lsp

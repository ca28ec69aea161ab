/*
 * Messages go straight to an attached server; before Attach they queue, and Attach replays them in
 * order, then empties the queue.
 */
#include "lsp/user_message_relay.h"

#include "lsp/language_server.h"

namespace wf::lsp {

void TUserMessageRelay::Show(const std::string& text) {
    if (server_)
        server_->ShowUserMessage(text);
    else
        early_.push_back(text);
}

void TUserMessageRelay::Attach(TLanguageServer& server) {
    server_ = &server;
    for (const std::string& text : early_) server.ShowUserMessage(text);
    early_.clear();
}

} // namespace wf::lsp

#include "host/reader_thread.h"
#include "lsp/json_text.h"
#include "lsp/language_server.h"
#include "lsp/message_framing.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Messages read by the reader thread, waiting for the main thread.
struct TInbox {
    struct TItem {
        bool Readable = true;
        json Message;
        std::string Why;
    };
    std::mutex Mutex;
    std::deque<TItem> Items;
    bool Ended = false;
    // Wakes the main thread; cleared before the server goes away.
    std::function<void()> Wake;

    void Push(TItem item, bool ended) {
        std::lock_guard<std::mutex> lock(Mutex);
        if (!ended) Items.push_back(std::move(item));
        Ended = Ended || ended;
        if (Wake) Wake();
    }
    bool Waiting() {
        std::lock_guard<std::mutex> lock(Mutex);
        return !Items.empty() || Ended;
    }
};

} // namespace

int TLanguageServer::Run(std::istream& in, std::ostream& out) {
    server_.Send = [&](TMessages& messages) {
        for (const json& m : messages) WriteMessage(out, JsonText(m));
        messages.clear();
    };
    auto inbox = std::make_shared<TInbox>();
    inbox->Wake = [this] { server_.Store->Loop().Post([] {}); };
    {
        // The main thread waits for the client and for the module cache at once: typing is
        // handled while the refresh thread parses, and diagnostics go out when a parse is done.
        TReaderThread reader([inbox, &in] {
            std::string body;
            TReadResult r = ReadMessage(in, body);
            if (r == TReadResult::EndOfStream) {
                inbox->Push({}, true);
                return false;
            }
            TInbox::TItem item;
            if (r == TReadResult::BadHeader) {
                item = {false, nullptr, "message without a valid Content-Length header"};
            } else {
                item.Message = json::parse(body, nullptr, false);
                if (item.Message.is_discarded())
                    item = {false, nullptr, "message is not valid JSON"};
            }
            inbox->Push(std::move(item), false);
            return true;
        });
        TMessages answers;
        while (!exited_) {
            server_.Store->RunUntil(
                [&] { return inbox->Waiting() || server_.Store->HasFreshModels(); },
                std::chrono::seconds(1));
            std::deque<TInbox::TItem> items;
            bool ended;
            {
                std::lock_guard<std::mutex> lock(inbox->Mutex);
                items.swap(inbox->Items);
                ended = inbox->Ended;
            }
            // Everything that already arrived is handled as one batch, so that a cancellation
            // reaches the request it names before that request runs.
            TMessages batch;
            for (TInbox::TItem& item : items) {
                if (item.Readable)
                    batch.push_back(std::move(item.Message));
                else
                    HandleUnreadable(item.Why, answers);
            }
            HandleBatch(batch, answers);
            server_.Flush(answers);
            if (ended && items.empty()) break;
            if (!exited_) {
                OnIdle(answers);
                server_.Flush(answers);
            }
        }
        std::lock_guard<std::mutex> lock(inbox->Mutex);
        inbox->Wake = nullptr;
    }
    server_.Send = nullptr;
    return ExitCode();
}

} // namespace wf::lsp

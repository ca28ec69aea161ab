#include "common/freed_memory.h"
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

// Freed memory goes back to the system once the server is quiet after dropping this much; less is
// kept for the next messages.
constexpr size_t kReturnAfterBytes = 16u << 20;

// Messages read by the reader thread, waiting for the main thread.
struct TInbox {
    struct TItem {
        bool Readable = true;
        json Message;
        std::string Why;
        size_t Bytes = 0;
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
    // The server runs for hours: what a large document or a burst of answers took goes back.
    ReturnFreedMemoryPromptly();
    server_.Send = [&](TMessages& messages) {
        for (const json& m : messages) {
            const std::string text = JsonText(m);
            WriteMessage(out, text);
            server_.DroppedBytes += text.size();
        }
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
                item.Bytes = body.size();
                item.Message = json::parse(body, nullptr, false);
                if (item.Message.is_discarded())
                    item = {false, nullptr, "message is not valid JSON"};
            }
            inbox->Push(std::move(item), false);
            return true;
        });
        TMessages answers;
        while (!exited_) {
            // The last batch's messages are gone by now; what they held goes back to the system
            // when nothing else waits.
            if (server_.DroppedBytes >= kReturnAfterBytes && !inbox->Waiting()) {
                ReturnFreedMemory();
                server_.DroppedBytes = 0;
            }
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
                server_.DroppedBytes += item.Bytes;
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

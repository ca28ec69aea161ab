// The server on a stream hands freed memory back once it goes quiet after dropping much, and not
// while it is busy with small messages.
#include "common/freed_memory.h"
#include "lsp/language_server.h"
#include "support/lsp_framing.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <istream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace wf::lsp {
namespace {

using nlohmann::json;

std::atomic<int> returnsNow{0};

// The read end of a pipe as a stream: the server waits on it as on a quiet client.
class TPipeBuf : public std::streambuf {
public:
    explicit TPipeBuf(int fd) : fd_(fd) {}

protected:
    int_type underflow() override {
        ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    int fd_;
    char buffer_[65536];
};

// What the server wrote, read by the test while the server writes on.
class TSharedOut : public std::streambuf {
public:
    bool Contains(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_.find(text) != std::string::npos;
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        text_.append(s, size_t(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

void WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += size_t(n);
    }
}

// Waits for the condition; a failing test ends after the deadline instead of hanging.
template <class F> bool WaitFor(F done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

TEST(MemoryReturn, AQuietServerGivesBackWhatALargeDocumentLeft) {
    SetFreedMemoryReturn({[] { ++returnsNow; }, [] {}});
    returnsNow = 0;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    TPipeBuf buf(fds[0]);
    std::istream in(&buf);
    TSharedOut written;
    std::ostream out(&written);
    TLanguageServer server;
    std::thread running([&] { server.Run(in, out); });

    auto send = [&](const json& m) { WriteAll(fds[1], test::Framed(m)); };
    send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
    send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    for (int i = 0; i < 20; ++i)
        send({{"jsonrpc", "2.0"}, {"id", 10 + i}, {"method", "wayfinder/keyBindings"}});
    // Small messages leave nothing worth giving back.
    ASSERT_TRUE(WaitFor([&] { return written.Contains("\"id\":29"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(returnsNow, 0);

    std::string text = "unit Big;\ninterface\nimplementation\n";
    while (text.size() < (9u << 20)) text += "// a comment line that fills the unit\n";
    text += "end.\n";
    const std::string uri = "file:///mem/Big.pas";
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", text}}}}}});
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didClose"},
          {"params", {{"textDocument", {{"uri", uri}}}}}});
    EXPECT_TRUE(WaitFor([] { return returnsNow > 0; }));

    send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    ::close(fds[1]);
    running.join();
    ::close(fds[0]);
    SetFreedMemoryReturn({});
}

} // namespace
} // namespace wf::lsp

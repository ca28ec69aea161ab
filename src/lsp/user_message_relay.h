#pragma once
// Carries the program's own messages (settings that could not be read) to the editor. The
// settings are read before the server exists, so what arrives early waits for it.
#include <string>
#include <vector>

namespace wf::lsp {

class TLanguageServer;

class TUserMessageRelay {
public:
    void Show(const std::string& text);
    // From now on messages go to `server`, the ones kept so far first.
    void Attach(TLanguageServer& server);

private:
    TLanguageServer* server_ = nullptr;
    std::vector<std::string> early_;
};

} // namespace wf::lsp

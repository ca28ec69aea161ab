#pragma once
// An open document as the client sees it: its text and version, and the code model the requests
// read. The model is not parsed here: the module cache keeps it current in the background, and a
// request borrows the cache's model of the current text for its duration (see TDocumentStore).
// Only a document the cache cannot hold is parsed here, when a request asks for its model.
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "lsp/positions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf::lsp {

struct TLspPosition {
    int32_t Line = 0;
    int32_t Character = 0;
};

// A replaced byte range of the text before the edit.
struct TByteRange {
    size_t From = 0;
    size_t To = 0;
};

class TTextDocument {
public:
    TTextDocument(std::string uri, std::string text, int64_t version);

    const std::string& Uri() const { return uri_; }
    const std::string& Text() const { return text_; }
    int64_t Version() const { return version_; }
    void SetVersion(int64_t v) { version_ = v; }

    // Replaces the whole text.
    void SetText(std::string text);
    // Replaces a range given in protocol positions; positions beyond the text are clamped. Costs
    // a copy of the text's tail and one pass over the line index, never a parse.
    TByteRange Replace(TLspPosition start, TLspPosition end, std::string_view newText,
                       TPositionEncoding encoding);

    int32_t LineCount() const { return int32_t(lineStarts_.size()); }
    // A line without its line end; empty beyond the text.
    std::string_view Line(int32_t line) const;

    // The model of the current text: the borrowed one, else parsed here.
    TModuleItem* Model();
    const TMessagesItem& ParserMessages();
    // Lends the model (and its parser messages) of the current text for one request; both must
    // stay valid until Unborrow.
    void Borrow(TModuleItem* model, const TMessagesItem* messages);
    void Unborrow();

private:
    void IndexLines();
    size_t OffsetOf(TLspPosition p, TPositionEncoding encoding) const;

    std::string uri_;
    std::string text_;
    int64_t version_ = 0;
    std::vector<size_t> lineStarts_;
    TModuleItem* borrowed_ = nullptr;
    const TMessagesItem* borrowedMessages_ = nullptr;
    // Parsed here (documents the cache does not hold); stale after every edit.
    bool stale_ = true;
    std::unique_ptr<TDelphiModuleExplorer> explorer_;
    std::unique_ptr<TModuleItem> model_;
};

} // namespace wf::lsp

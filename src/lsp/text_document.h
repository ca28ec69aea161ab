#pragma once
// An open document as the client sees it: its text, its version, and the code model parsed from
// it. Edits only mark the model stale; the parse runs when someone asks for the model, so that
// typing never waits for the parser.
#include "engine/explorers/pascal/delphi_module_explorer.h"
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

class TTextDocument {
public:
    TTextDocument(std::string uri, std::string text, int64_t version);

    const std::string& Uri() const { return uri_; }
    const std::string& Text() const { return text_; }
    int64_t Version() const { return version_; }
    void SetVersion(int64_t v) { version_ = v; }

    // Replaces the whole text.
    void SetText(std::string text);
    // Replaces a range given in protocol positions; positions beyond the text are clamped.
    void Replace(TLspPosition start, TLspPosition end, std::string_view newText,
                 TPositionEncoding encoding);

    int32_t LineCount() const { return int32_t(lineStarts_.size()); }
    // A line without its line end; empty beyond the text.
    std::string_view Line(int32_t line) const;

    // The model of the current text, parsed now if the text changed since the last parse.
    TModuleItem* Model();
    const TMessagesItem& ParserMessages();
    bool ModelIsStale() const { return stale_; }

private:
    void IndexLines();
    size_t OffsetOf(TLspPosition p, TPositionEncoding encoding) const;

    std::string uri_;
    std::string text_;
    int64_t version_ = 0;
    std::vector<size_t> lineStarts_;
    bool stale_ = true;
    std::unique_ptr<TDelphiModuleExplorer> explorer_;
    std::unique_ptr<TModuleItem> model_;
};

} // namespace wf::lsp

/*
 * Keeps a document's text with an index of the byte offset where each line starts, and answers its
 * model either from a borrowed cache model or from a parse of its own. Every text change rebuilds
 * or patches the index and marks the own model stale. Model parses again only when that model is
 * stale or was never made.
 */
#include "lsp/text_document.h"

#include <algorithm>

namespace wf::lsp {

TTextDocument::TTextDocument(std::string uri, std::string text, int64_t version)
    : uri_(std::move(uri)), version_(version) {
    SetText(std::move(text));
}

void TTextDocument::SetText(std::string text) {
    text_ = std::move(text);
    IndexLines();
    stale_ = true;
}

void TTextDocument::IndexLines() {
    // The first line always starts at 0, so LineCount is at least 1 even for empty text.
    lineStarts_.assign(1, 0);
    for (size_t i = text_.find('\n'); i != std::string::npos; i = text_.find('\n', i + 1))
        lineStarts_.push_back(i + 1);
}

std::string_view TTextDocument::Line(int32_t line) const {
    if (line < 0 || line >= LineCount()) return {};
    size_t start = lineStarts_[size_t(line)];
    size_t end =
        size_t(line) + 1 < lineStarts_.size() ? lineStarts_[size_t(line) + 1] - 1 : text_.size();
    // The next start minus 1 leaves out the '\n'; a '\r' just before it is dropped as well.
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

size_t TTextDocument::OffsetOf(TLspPosition p, TPositionEncoding encoding) const {
    // Lines before the text map to offset 0 and lines after it to the text end; a negative
    // character counts as 0.
    if (p.Line < 0) return 0;
    if (p.Line >= LineCount()) return text_.size();
    return lineStarts_[size_t(p.Line)] +
           ByteOfCharacter(Line(p.Line), std::max(p.Character, 0), encoding);
}

TByteRange TTextDocument::Replace(TLspPosition start, TLspPosition end, std::string_view newText,
                                  TPositionEncoding encoding) {
    size_t from = OffsetOf(start, encoding);
    // An end before the start is taken as the start, which turns the edit into an insertion.
    size_t to = std::max(from, OffsetOf(end, encoding));
    text_.replace(from, to - from, newText);
    // Lines starting inside the replaced range go; those after it move by the size difference;
    // the new text brings its own. Typing touches one line, so this is one pass of additions.
    auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from);
    auto last = std::upper_bound(first, lineStarts_.end(), to);
    std::vector<size_t> inserted;
    for (size_t i = newText.find('\n'); i != std::string_view::npos; i = newText.find('\n', i + 1))
        inserted.push_back(from + i + 1);
    const size_t grown = newText.size(), shrunk = to - from;
    for (auto it = last; it != lineStarts_.end(); ++it) *it = *it - shrunk + grown;
    auto at = lineStarts_.erase(first, last);
    lineStarts_.insert(at, inserted.begin(), inserted.end());
    stale_ = true;
    return {from, to};
}

void TTextDocument::Borrow(TModuleItem* model, const TMessagesItem* messages) {
    borrowed_ = model;
    borrowedMessages_ = messages;
}

void TTextDocument::Unborrow() {
    borrowed_ = nullptr;
    borrowedMessages_ = nullptr;
}

TModuleItem* TTextDocument::Model() {
    // A borrowed model is answered without looking at stale_.
    if (borrowed_) return borrowed_;
    if (stale_ || !explorer_) {
        model_.reset();
        explorer_ = std::make_unique<TDelphiModuleExplorer>();
        explorer_->Explore(nullptr, false, text_);
        model_ = explorer_->TakeModule();
        stale_ = false;
    }
    return model_.get();
}

const TMessagesItem& TTextDocument::ParserMessages() {
    // Borrowed messages are used only when a model was lent together with them.
    if (borrowed_ && borrowedMessages_) return *borrowedMessages_;
    Model();
    return explorer_->Messages();
}

} // namespace wf::lsp

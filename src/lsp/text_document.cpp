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
    lineStarts_.assign(1, 0);
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') lineStarts_.push_back(i + 1);
}

std::string_view TTextDocument::Line(int32_t line) const {
    if (line < 0 || line >= LineCount()) return {};
    size_t start = lineStarts_[size_t(line)];
    size_t end =
        size_t(line) + 1 < lineStarts_.size() ? lineStarts_[size_t(line) + 1] - 1 : text_.size();
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

size_t TTextDocument::OffsetOf(TLspPosition p, TPositionEncoding encoding) const {
    if (p.Line < 0) return 0;
    if (p.Line >= LineCount()) return text_.size();
    return lineStarts_[size_t(p.Line)] +
           ByteOfCharacter(Line(p.Line), std::max(p.Character, 0), encoding);
}

void TTextDocument::Replace(TLspPosition start, TLspPosition end, std::string_view newText,
                            TPositionEncoding encoding) {
    size_t from = OffsetOf(start, encoding);
    size_t to = std::max(from, OffsetOf(end, encoding));
    text_.replace(from, to - from, newText);
    IndexLines();
    stale_ = true;
}

TModuleItem* TTextDocument::Model() {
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
    Model();
    return explorer_->Messages();
}

} // namespace wf::lsp

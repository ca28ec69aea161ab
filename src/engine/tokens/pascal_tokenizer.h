#pragma once
#include "engine/tokens/base_tokenizer.h"

#include <atomic>

namespace wf {

// Global settings that follow the Pascal language mode: `&name` identifiers (Delphi 2005 on) and
// generics (Delphi 2009 on). The code model's language object writes them when the mode changes.
extern std::atomic<bool> g_AmpersandIdents;
extern std::atomic<bool> g_GenericsEnabled;

class TPascalTokenizer : public TVlmBaseTokenizer {
public:
    explicit TPascalTokenizer(std::unique_ptr<TTextStream> stream);
    static std::unique_ptr<TPascalTokenizer> CreateFromText(std::string text);
    // The caller keeps `text` alive for the tokenizer's lifetime.
    static std::unique_ptr<TPascalTokenizer> CreateFromView(std::string_view text);
    static std::unique_ptr<TPascalTokenizer>
    CreateFromStrings(const std::vector<std::string>* lines);

protected:
    void Initialize() override;
    void ScanToken() override;

private:
    void ScanNumber(size_t start);
    void ScanString(size_t start);
    bool ScanMultiLineString(size_t start, size_t quoteRun);
    void ScanBlockComment(size_t start, bool paren);
    void ScanIdent(size_t start, size_t identStart);
    void NoteComment(size_t start, uint8_t style);

    // Quote-run lengths for which no closing line exists further on: a later search for the same
    // run would scan a subset of the same lines, so it is skipped (keeps pathological text linear).
    uint64_t failedMultiLineRuns_ = 0;
};

} // namespace wf

#pragma once
#include "engine/tokens/base_tokenizer.h"

#include <atomic>

namespace wf {

// Global settings that follow the Pascal language mode: `&name` identifiers (Delphi 2005 on) and
// generics (Delphi 2009 on). The code model's language object writes them when the mode changes.
extern std::atomic<bool> g_AmpersandIdents;
extern std::atomic<bool> g_GenericsEnabled;

// The last token passed by TPascalTokenizer::PassStatements, for the reader that needs to know
// what came before the current token.
struct TStatementToken {
    TTokenKind Kind = ttNone;  // ttIdent, ttNumber (ttIdent while numbers are not reported),
                               // ttString or ttSymbol; ttNone when nothing was passed
    int Line = 0;              // 1-based line on which the token starts
    std::string_view LineText; // that line
    size_t Start = 0;          // byte range in LineText
    size_t End = 0;
    std::string_view Text() const { return {LineText.data() + Start, End - Start}; }
};

class TPascalTokenizer : public TVlmBaseTokenizer {
public:
    explicit TPascalTokenizer(std::unique_ptr<TTextStream> stream);
    static std::unique_ptr<TPascalTokenizer> CreateFromText(std::string text);
    // The caller keeps `text` alive for the tokenizer's lifetime.
    static std::unique_ptr<TPascalTokenizer> CreateFromView(std::string_view text);
    static std::unique_ptr<TPascalTokenizer>
    CreateFromStrings(const std::vector<std::string>* lines);

    // Whether PassStatements may be used now: marked text and strings in double quotes need the
    // full step.
    bool CanStepStatements() const { return !marking_ && !DoubleQuoteStrings; }
    // The cheap step for reading statements, where most tokens only need to be passed: passes
    // plain tokens (ASCII identifiers, numbers, one-line strings, symbols, and with `comments`
    // comments that are no directives) and tells `sink` of each, until the sink stops at an
    // identifier, which becomes the current token (ttIdent is returned), or a token comes that
    // needs the full step (directives, invalid or multi-line tokens, non-ASCII names, the end
    // of the text): it is left unread for NextToken and ttNone is returned. `last` receives the
    // last token passed. The scan state stays in locals; the sink is told before and after a
    // line is read, since reading lines calls OnBlankLine. Defined in pascal_statement_step.h.
    template <class TSink>
    [[gnu::always_inline]] inline TTokenKind PassStatements(TSink& sink, bool comments,
                                                            TStatementToken& last);
    // One plain token of a declaration (a value, a parameter list), as PassStatements reads them
    // but one at a time, without comments, and with lines read through ReadNextLine so that
    // marked text goes on: returns its kind, or ttNone and leaves it unread for NextToken.
    // Defined in pascal_statement_step.h.
    [[gnu::always_inline]] inline TTokenKind NextPlainToken(TStatementToken& t);
    // NextToken without the virtual call: plain names and one-character symbols are read inline.
    // Defined in pascal_token_step.h.
    [[gnu::always_inline]] inline TTokenKind NextPascalToken();
    // Makes a single-line token just read by NextPlainToken the current token.
    void TakeStatementToken(const TStatementToken& t) {
        token_ = t.Text();
        tokenKind_ = t.Kind;
        tokenStart_ = t.Start;
        tokenStartLine_ = t.Line;
        // Where the token starts in the marked text, as NextToken keeps it: the token was read
        // on the current line.
        if (marking_)
            markTokenLen_ = markBuf_.size() + (t.Start > markFrom_ ? t.Start - markFrom_ : 0);
    }

protected:
    void Initialize() override;
    void ScanToken() override;

private:
    void ScanNumber(size_t start);
    void ScanString(size_t start);
    bool ScanMultiLineString(size_t start, size_t quoteRun);
    void ScanBlockComment(size_t start, bool paren);
    void ScanLineComment(size_t start);
    void ScanNonAscii(size_t start);
    void ScanDoubleQuotedString(size_t start);
    bool ScanEscapedName(size_t start);
    void ScanIdent(size_t start, size_t identStart);
    void NoteComment(size_t start, uint8_t style);
    bool SkipBlockComment(size_t start, bool paren);

    // Quote-run lengths for which no closing line exists further on: a later search for the same
    // run would scan a subset of the same lines, so it is skipped (keeps pathological text linear).
    uint64_t failedMultiLineRuns_ = 0;
};

} // namespace wf

// The explorer frame and the token reader of the Pascal parser: comment association, attributes,
// regions and directives, and the error report.
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/utf8.h"
#include "engine/parsers/design_info.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/model/source_language.h"
#include "engine/tokens/pascal_statement_step.h"
#include "engine/tokens/pascal_token_step.h"
#include "engine/tokens/same_keyword.h"

#include <cstdlib>

namespace wf {

// Converts the byte offset into the kept line text to a 1-based character column, so a multi-byte
// character counts once; a line starting with a two-byte letter and BytePos 2 gives column 2.
int TDelphiModuleExplorer::TTokenEnd::Col() const {
    return static_cast<int>(utf8::IndexOfOffset(LineText, BytePos)) + 1;
}

TDelphiModuleExplorer::TDelphiModuleExplorer() : TModuleExplorer(lanPascal) {
    const auto& o = Options();
    // The mode is narrowed to a byte and compared against the cam* values in HandleComment; every
    // option here is read once per explorer, not per run.
    associationMode_ = static_cast<uint8_t>(o.CommentAssociationMode);
    commentSignature_ = o.CommentSignature;
    detailedMetaDataHints_ = o.DetailedMetaDataHints;
    emptyLineUnassociates_ = o.EmptyLineUnassociatesComment;
    fixEvents_ = o.FixEvents;
}

TDelphiModuleExplorer::~TDelphiModuleExplorer() = default;

void TDelphiModuleExplorer::Reset() {
    // The language mode sets three reader rules. They use ordered comparisons, so they depend on
    // the order of the mode values: from Delphi 9 a keyword after "." is read as a name, and from
    // D2010 "[" opens an attribute whose start can carry the prolog.
    const auto mode = TPascalLanguage::LanguageMode();
    delphi7_ = mode == dlmDelphi7Win32;
    dotAfterKeywordRule_ = mode >= dlmDelphi9Win32;
    trackAttributes_ = mode >= dlmD2010Win32;
    skipSet_ = kDefaultSkipSet;
    reuse_ = false;
    stopped_ = false;
    afterDot_ = false;
    prevWasClass_ = false;
    prevKind_ = ttNone;
    prevText_ = {};
    prevEnd_ = {};
    moduleEnded_ = false;
    nestingTooDeep_ = false;
    regionsTooDeep_ = 0;
    commentProlog_ = attributeProlog_ = -1;
    attributeDepth_ = 0;
    inUses_ = usesHadDirective_ = inAsm_ = false;
    container_ = Module();
    containerMode_ = false;
    section_ = cskUndefined;
    visibility_ = scPrivate;
    inBody_ = false;
    implementationSeen_ = false;
    interfaceSeen_ = false;
    inInitialization_ = false;
    bodyRoutine_ = nullptr;
    stack_.clear();
    // The module stays at the bottom of the stack with no marker; InStatements treats a stack of
    // one entry as outside statements.
    stack_.push_back({Module(), kwNone});
    sections_.clear();
    currentRegion_ = &Module()->RootRegion();
    designInfoSet_ = false;
    conditionals_.clear();
    delegateNames_.clear();
    delegatesScanned_ = 0;
    nonAsciiDelegate_ = false;
    deferredAlternative_ = false;
    bracketDepth_ = 0;
    paramsStopAtKeywords_ = false;
}

// Returns at once while a run is busy. Otherwise the whole run sits between BeginUpdate and
// EndUpdate, and the tokenizer and helper live only for this call.
void TDelphiModuleExplorer::Explore(const std::vector<std::string>* lines, bool fragment,
                                    std::string_view text) {
    if (Busy()) return;
    BeginUpdate();
    Clear();
    TModuleItem* module = Module();
    module->SetLanguage(&PascalLanguage());
    if (lines)
        tok_ = TPascalTokenizer::CreateFromStrings(lines);
    else
        tok_ = TPascalTokenizer::CreateFromView(text);
    helper_ = CreateTokenizerHelper(tok_.get(), this);
    fragment_ = fragment;
    bool hasText = lines ? !lines->empty() : !text.empty();
    // With an unsupported encoding only the message is left: hasText is cleared, so nothing is
    // parsed and the model stays cleared.
    if (tok_->Stream().UnsupportedEncoding()) {
        Messages().AddRawMessage("Unsupported encoding in input stream", 0, 1, 0);
        hasText = false;
    }
    if (hasText) {
        Reset();
        // The tokenizer itself ignores nothing, so comments and directives reach ReadToken, which
        // handles them and then filters by skipSet_.
        tok_->SetIgnoreSet(0);
        tok_->ReportNumbers = true;
        tok_->TrackComments = true;
        tok_->AcceptInvalid = !fragment;
        // With a signature set, comments are kept with their first line so that HandleComment can
        // compare the text after the opening delimiter.
        tok_->CommentTextMode = commentSignature_.empty() ? ctmDelimiterOnly : ctmFirstLine;
        if (emptyLineUnassociates_)
            tok_->OnBlankLine = [this](TVlmBaseTokenizer&) { commentProlog_ = -1; };
        auto& metrics = MetricsHandler();
        metricsHandler_ = &metrics;
        metricsEnabled_ = !fragment && metrics.Enabled();
        // Statements may be passed in bulk only when no metrics are gathered, or when only the
        // base metrics are needed.
        skipStatementsAllowed_ = !metricsEnabled_ || OnlyBaseMetrics();
        if (metricsEnabled_) metrics.Start(*tok_);
        bool stop = false;
        if (fragment) {
            // A class body fragment has no heading: a stub class is pushed as the container, in a
            // var section with default visibility, so its lines are read as members.
            if (FragmentIsClassBody) {
                auto* cls = module->AddNew<TClassItem>();
                cls->SetStub(true);
                stack_.push_back({cls, kwNone});
                container_ = cls;
                containerMode_ = true;
                section_ = cskVar;
                visibility_ = scDefault;
            }
        } else {
            try {
                ParseHeading();
            } catch (const ETokenError&) {
                // A broken heading does not stop the run; reuse_ is cleared so that the module is
                // read from the next token rather than from the failing one.
                reuse_ = false;
            }
        }
        ParseModule(stop);
        stopped_ = stopped_ || stop;
        // The module ends on the last line read.
        int lastLine = std::max(0, tok_->LineNr() - 1);
        const int lastCol = static_cast<int>(utf8::Length(tok_->Line())) + 1;
        // An "end." already read keeps its own end position, unless its end line was never set.
        if (!moduleEnded_ || module->EndLineValue() < 0) {
            module->SetEndLineValue(lastLine);
            module->SetEndPos(lastCol);
        }
        // A stopped run leaves open items open and links nothing, since the rest of the text was
        // not read.
        if (!stopped_) {
            ReleaseBodilessRoutines();
            CloseOpenItems(lastLine, lastCol);
        }
        // Every region still open, innermost first, is reported at its 1-based start line and
        // closed on the last line; this happens even on a stopped run.
        for (TSourceRegion* r = currentRegion_; r && r != &module->RootRegion(); r = r->Parent()) {
            Messages().AddMessage("Unmatched $REGION", r->StartLine() + 1, 0, 1);
            r->SetEndLine(lastLine);
        }
        if (!stopped_) {
            FinishSections();
            LinkModule();
        }
        module->AssignRegions();
        if (!fragment && metricsEnabled_) metrics.Finish(tok_->Stream());
        // Only a module that reached its "end." on a complete run is checked for trailing text.
        if (moduleEnded_ && !stopped_) CheckTextAfterEnd();
    }
    helper_.reset();
    tok_.reset();
    EndUpdate();
}

void TDelphiModuleExplorer::CheckTextAfterEnd() {
    // The compiler reads nothing after "end.", so text there was left behind or is hidden by a
    // stray "end." above it; the latter, with no heading in front, leaves no module at all.
    try {
        for (;;) {
            const TTokenKind k = tok_->NextPascalToken();
            // Reaching the end of the text means nothing followed the module's end, so there is no
            // message.
            if (k == ttNone) return;
            if (k == ttComment) continue;
            if (k == ttDirective) {
                // Another branch of a conditional may end the module its own way.
                const std::string_view d = tok_->Token();
                // The word starts after "(*$" or "{$"; the length test rules out directives too
                // short to hold it. Example: "{$ELSE}" gives "ELSE}", so the method returns
                // without a message.
                if (d.size() > 6 && StartsWithText(d.substr(d[0] == '(' ? 3 : 2), "ELSE")) return;
                continue;
            }
            break;
        }
    } catch (const ETokenError&) {
    }
    // A module whose LineNr is negative gets an error rather than a warning. A token error while
    // looking ahead also falls through to this message.
    const uint8_t severity = Module()->LineNr() < 0 ? msError : msWarning;
    Messages().AddMessage("Text after the end of the module is not read", tok_->TokenStartLine(),
                          severity, TokCol());
}

void TDelphiModuleExplorer::Error(const std::string& msg) {
    // Always throws after adding the message, so Expect and ExpectIdent never return on a
    // mismatch; an empty text names the current token.
    std::string text = msg.empty() ? Format("Unexpected token \"%s\"", Tok()) : msg;
    Messages().AddMessage(text, tok_->TokenStartLine(), 0, TokCol());
    throw EBadFormat(text);
}

int TDelphiModuleExplorer::PendingProlog() const {
    if (commentProlog_ < 0) return attributeProlog_;
    if (attributeProlog_ < 0) return commentProlog_;
    return std::min(commentProlog_, attributeProlog_);
}

bool TDelphiModuleExplorer::IsIdentText(std::string_view s) const {
    return tok_->TokenKind() == ttIdent && SameAsciiWord(tok_->Token(), s);
}

TPascalKeyword TDelphiModuleExplorer::CurDirective() const {
    // Like CurKeyword without the operator rule: "operator" counts here even when not after
    // "class".
    if (tok_->TokenKind() != ttIdent) return kwNone;
    if (afterDot_ && dotAfterKeywordRule_) return kwNone;
    return IdentKeyword();
}

void TDelphiModuleExplorer::Expect(std::string_view symbol) {
    if (!tok_->TokenIs(symbol)) Error("");
}

void TDelphiModuleExplorer::ExpectIdent() {
    if (tok_->TokenKind() != ttIdent) Error("");
}

TTokenKind TDelphiModuleExplorer::ReadToken() {
    // Leaving the current token.
    const TTokenKind leaving = tok_->TokenKind();
    if (leaving == ttIdent) {
        // Leaving a name outside an attribute ends any pending comment or attribute prolog: the
        // documentation belonged to nothing that follows.
        if (attributeDepth_ == 0) ClearProlog();
        const std::string_view t = tok_->Token();
        // Length 5 and a first letter c or C are tested first, so most names skip the keyword
        // lookup.
        prevWasClass_ = t.size() == 5 && (t[0] | 0x20) == 'c' && IdentKeyword() == kwClass;
    } else {
        prevWasClass_ = false;
    }
    afterDot_ = leaving == ttSymbol && tok_->Token() == ".";
    prevKind_ = leaving;
    prevText_ = tok_->Token();
    prevEnd_.Line = tok_->LineNr() - 1;
    prevEnd_.LineText = tok_->Line();
    prevEnd_.BytePos = tok_->BytePos();
    // A new step among statements: the tokens that change nothing are passed in one go.
    if (atStepBoundary_ && CanSkipStatements() && SkipPlainStatements()) return ttIdent;
    if (plainRun_ && PassPlainTokens()) return tok_->TokenKind();

    for (;;) {
        const TTokenKind k = tok_->NextPascalToken();
        switch (k) {
        case ttIdent:
            if (inBody_ && metricsEnabled_) metricsHandler_->Ident(bodyRoutine_, *tok_);
            return k;
        // Comments never reach the grammar; they only move the comment prolog and feed metrics.
        case ttComment: HandleComment(); continue;
        case ttDirective:
            commentProlog_ = -1;
            HandleDirective();
            // When TrackConditional defers an {$ELSE}, the directive is returned whatever the skip
            // set says, so the grammar meets it at its next step.
            if (SkipElseBranches && TrackConditional()) return k;
            // Inside a uses clause directives are always passed over; HandleDirective has already
            // counted them.
            if (inUses_ || InSet(skipSet_, ttDirective)) continue;
            return k;
        case ttString:
            if (inBody_ && !inAsm_ && metricsEnabled_)
                metricsHandler_->StringLiteral(bodyRoutine_, *tok_);
            break;
        case ttNumber:
            if (inBody_ && metricsEnabled_) metricsHandler_->Number(bodyRoutine_, *tok_);
            break;
        case ttSymbol: {
            // Only symbols of one character count here: one test of the length, then of a byte.
            const std::string_view s = tok_->Token();
            SymbolRead(s.size() == 1 ? s[0] : '\0', tok_->TokenStartLine());
            break;
        }
        case ttInvalid:
            // An invalid token is reported and returned to the grammar, and it ends any pending
            // prolog.
            Messages().AddMessage("Invalid token", tok_->TokenStartLine(), 0, TokCol());
            ClearProlog();
            return k;
        case ttNone: ClearProlog(); return k;
        default: break;
        }
        // Strings, numbers, symbols and other kinds still go through the grammar's current skip
        // set.
        if (InSet(skipSet_, k)) continue;
        return k;
    }
}

// Values are read up to ";" and lists up to ","; these are the only one-character stops apart from
// the brackets.
const TDelphiModuleExplorer::TPlainRun TDelphiModuleExplorer::kValueRun{";"};
const TDelphiModuleExplorer::TPlainRun TDelphiModuleExplorer::kListRun{","};

void TDelphiModuleExplorer::KeepPassedToken(const TStatementToken& last) {
    // What the full reader would have kept of the last token passed.
    prevKind_ = last.Kind;
    prevText_ = last.Text();
    prevEnd_.Line = last.Line - 1;
    prevEnd_.LineText = last.LineText;
    prevEnd_.BytePos = last.End;
    // Restores the after-a-dot rule, so a keyword right after a passed "." is still read as a
    // name.
    afterDot_ = last.Kind == ttSymbol && prevText_ == ".";
    prevWasClass_ = false; // "class" is a keyword: it is never passed
}

bool TDelphiModuleExplorer::PassPlainTokens() {
    // Names that are no keywords, numbers, strings and the symbols outside the run's set only
    // move the prolog and the previous token; anything else is made current (true) or, when the
    // cheap step cannot read it (comments, directives, rare shapes), left to the full step.
    // Metrics observe every token, and strings in double quotes need the full step.
    if (tok_->DoubleQuoteStrings || (inBody_ && metricsEnabled_) ||
        (skipSet_ & KindSet({ttIdent, ttNumber, ttString, ttSymbol})))
        return false;
    const TPlainRun& run = *plainRun_;
    // Two slots used in turn: the last passed token is kept without a copy per token. They are
    // members, so that a run that passes nothing does not clear them first.
    TStatementToken* slots = plainSlots_;
    // Tokens are read into the two slots in turn. After each passed token cur flips, so slots[cur
    // ^ 1] is the last one passed and slots[cur] the one being read. Passing A into slot 0 and
    // stopping at B in slot 1 keeps A and makes B current.
    unsigned cur = 0;
    bool passed = false, stop = false;
    for (;;) {
        const TTokenKind kind = tok_->NextPlainToken(slots[cur]);
        if (kind == ttNone) break;
        const TStatementToken& t = slots[cur];
        if (kind == ttIdent) {
            const std::string_view word = t.Text();
            // MayBeKeyword filters out most names before the lookup; any keyword ends the run,
            // since the grammar may react to it.
            if (MayBeKeyword(word) && KeywordOf(word) != kwNone) {
                stop = true;
                break;
            }
            // What leaving a name does; nothing happens between here and the next token.
            if (attributeDepth_ == 0) ClearProlog();
        } else if (kind == ttSymbol) {
            // A symbol stops the run when it is longer than one byte, non-ASCII, in the run's stop
            // set, or a bracket.
            const unsigned char c = static_cast<unsigned char>(t.LineText[t.Start]);
            // Brackets always stop: they change the nesting that the full reader tracks.
            if (t.End != t.Start + 1 || c >= 128 || run.Stops[c] || c == '(' || c == ')' ||
                c == '[' || c == ']') {
                stop = true;
                break;
            }
            // SymbolRead for a symbol that is no bracket.
            if (!trackAttributes_) {
                ClearProlog();
            } else if (attributeDepth_ == 0 || c == ';') {
                attributeDepth_ = 0;
                ClearProlog();
            }
        }
        passed = true;
        cur ^= 1;
    }
    if (passed) KeepPassedToken(slots[cur ^ 1]);
    // Without a stop the cheap step ran out; ReadToken's full loop then reads the next token
    // itself.
    if (!stop) return false;
    const TStatementToken& t = slots[cur];
    // The stopping token becomes current; symbols go through SymbolRead so that the bracket depth
    // and the attribute prolog match what the full reader would keep.
    tok_->TakeStatementToken(t);
    if (t.Kind == ttSymbol) {
        const std::string_view s = t.Text();
        SymbolRead(s.size() == 1 ? s[0] : '\0', t.Line);
    }
    return true;
}

namespace {

// The word after "{$" or "(*$": ASCII letters only.
std::string_view DirectiveWord(std::string_view text) {
    // Skips "(*$" or "{$": "{$IFDEF X}" gives "IFDEF", and a following "(" or digit ends the word.
    size_t i = text.substr(0, 2) == "(*" ? 3 : 2;
    size_t start = i;
    while (i < text.size() && IsAsciiLetter(text[i])) ++i;
    return text.substr(start, i - start);
}

// A word of ASCII letters against a lower-case one, without regard to case.
bool SameLetters(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((word[i] | 0x20) != lower[i]) return false;
    return true;
}

enum class TConditional { None, If, Else, End };

TConditional ConditionalOf(std::string_view text) {
    // Directives that open a conditional give If, alternatives give Else, and ENDIF or IFEND give
    // End; any other directive gives None.
    std::string_view w = DirectiveWord(text);
    if (SameLetters(w, "ifdef") || SameLetters(w, "ifndef") || SameLetters(w, "if") ||
        SameLetters(w, "ifopt"))
        return TConditional::If;
    if (SameLetters(w, "else") || SameLetters(w, "elseif")) return TConditional::Else;
    if (SameLetters(w, "endif") || SameLetters(w, "ifend")) return TConditional::End;
    return TConditional::None;
}

} // namespace

bool TDelphiModuleExplorer::AtDeclarationEnd() const {
    // The previous token was a ";" at bracket depth 0 outside a uses clause, i.e. the end of a
    // whole declaration.
    return bracketDepth_ == 0 && !inUses_ && prevKind_ == ttSymbol && prevText_ == ";";
}

bool TDelphiModuleExplorer::TrackConditional() {
    switch (ConditionalOf(tok_->Token())) {
    case TConditional::If: {
        // Between declarations: where a step begins, after a ";", or where a body or a section
        // begins (a class read up to its first member).
        TConditionalFrame frame;
        // The keyword ranges depend on the order of the keyword values: section keywords from var
        // to threadvar, except label, and type keywords from class to dispinterface.
        const TPascalKeyword before = prevKind_ == ttIdent ? KeywordOf(prevText_) : kwNone;
        frame.Between = atStepBoundary_ || AtDeclarationEnd() ||
                        (bracketDepth_ == 0 &&
                         (IsVisibilityKeyword(before) ||
                          (before >= kwVar && before <= kwThreadvar && before != kwLabel) ||
                          (before >= kwClass && before <= kwDispinterface)));
        // A conditional read ahead inside a step marks its nesting as pending; Take records the
        // container, section and visibility that an alternative would start from.
        frame.Pending = !atStepBoundary_;
        frame.Take(*this);
        conditionals_.push_back(frame);
        return false;
    }
    case TConditional::End:
        // An unmatched ENDIF with no open frame is ignored.
        if (!conditionals_.empty()) conditionals_.pop_back();
        return false;
    case TConditional::Else: break;
    default: return false;
    }
    // Returns true only when the {$ELSE} is deferred to the grammar; an {$ELSE} with no open
    // conditional is ignored.
    if (conditionals_.empty()) return false;
    // A uses clause names the units of every branch: editing it must see them all.
    if (inUses_) return false;
    if (atStepBoundary_) {
        DecideAlternative();
        return false;
    }
    const TConditionalFrame& frame = conditionals_.back();
    // The position is kept so that ResolveDeferredAlternative can tell whether this same directive
    // is still current at the next step.
    if (recovering_ || (frame.Between && !frame.Pending && AtDeclarationEnd() && !InStatements())) {
        deferredAlternative_ = true;
        deferredLine_ = tok_->TokenStartLine();
        deferredPos_ = tok_->TokenStartBytePos();
        return true;
    }
    SkipAlternative();
    return false;
}

void TDelphiModuleExplorer::DecideAlternative() {
    const TConditionalFrame& frame = conditionals_.back();
    // The branch is read only outside statements, and only when the first branch left the nesting
    // exactly as it found it. Example: a frame taken at depth 2 in class C is read only if the
    // stack size is again 2 with C as the container.
    const bool read = frame.Between && !frame.Pending && !InStatements() &&
                      stack_.size() == frame.Depth && container_ == frame.Container;
    if (!read) {
        SkipAlternative();
        return;
    }
    // The alternative restarts in the section, visibility and container mode in force where the
    // first branch began.
    section_ = frame.Section;
    visibility_ = frame.Visibility;
    containerMode_ = frame.ContainerMode;
}

bool TDelphiModuleExplorer::ResolveDeferredAlternative() {
    if (!deferredAlternative_) return false;
    // Cleared first, so a deferred alternative is decided at most once.
    deferredAlternative_ = false;
    if (tok_->TokenKind() != ttDirective || tok_->TokenStartLine() != deferredLine_ ||
        tok_->TokenStartBytePos() != deferredPos_ || conditionals_.empty())
        return false; // the grammar read on through the branch
    DecideAlternative();
    return true;
}

void TDelphiModuleExplorer::SkipAlternative() {
    // The alternatives up to the matching end are skipped.
    int depth = 0;
    for (;;) {
        // Reads straight from the tokenizer, bypassing ReadToken: comments, regions, design-info
        // directives and metrics in the skipped branch are not handled.
        const TTokenKind k = tok_->NextToken();
        if (k == ttNone) return;
        if (k != ttDirective) continue;
        const TConditional c = ConditionalOf(tok_->Token());
        if (c == TConditional::If) {
            ++depth;
        } else if (c == TConditional::End) {
            // Nested conditionals are counted, so only the matching end pops the frame; further
            // ELSE or ELSEIF branches at depth 0 are skipped as well.
            if (depth == 0) {
                if (!conditionals_.empty()) conditionals_.pop_back();
                return;
            }
            --depth;
        }
    }
}

void TDelphiModuleExplorer::IrregularMetaData(int line) {
    // Only comments or attributes in a class-like container, read member by member, are recorded
    // as irregular.
    if (!containerMode_ || !container_ || !InKinds(kTypeKinds, container_->Kind())) return;
    auto* cls = static_cast<TClassItem*>(container_);
    cls->AddWarning(cwIrregularMetaData);
    if (detailedMetaDataHints_)
        Messages().AddRawMessage(
            Format("Irregular Comment or Attribute in %s in line %d", cls->Name(), line + 1),
            line + 1, 2, 1);
}

void TDelphiModuleExplorer::HandleComment() {
    // The comment prolog line is 0-based; with association disabled, comments affect neither the
    // prolog nor the metrics.
    if (associationMode_ == camDisabled) return;
    const int line = tok_->CommentLineNr() - 1;
    bool documents = true;
    if (associationMode_ == camSignOnly || associationMode_ == camSignUnassociate) {
        std::string_view text = tok_->Token();
        // "(*" and "//" open with two characters, "{" with one; the signature must follow right
        // after the opening.
        size_t delim = (text.size() >= 2 && (text[0] == '(' || text[0] == '/')) ? 2 : 1;
        bool signed_ = text.size() >= delim &&
                       text.substr(delim).substr(0, commentSignature_.size()) == commentSignature_;
        // In sign-only mode only signed comments document. In sign-unassociate mode a signed
        // comment cuts the prolog and documents nothing.
        if (associationMode_ == camSignOnly) {
            documents = signed_;
        } else if (signed_) {
            commentProlog_ = -1;
            documents = false;
        }
    }
    // A comment that is not first on its line, or does not document, is flagged as irregular.
    // Otherwise the first documenting comment fixes the prolog start, and later ones keep it.
    if (!documents || !tok_->CommentFirstOnLine()) {
        IrregularMetaData(line);
    } else if (commentProlog_ < 0) {
        commentProlog_ = line;
    }
    if (metricsEnabled_) metricsHandler_->Comment(*tok_);
}

int TDelphiModuleExplorer::RegionDepth() const {
    int depth = 0;
    // Counts the open regions below the root, stopping at kMaxNesting so the walk stays bounded.
    for (const TSourceRegion* r = currentRegion_; r && r->Parent() && depth < kMaxNesting;
         r = r->Parent())
        ++depth;
    return depth;
}

void TDelphiModuleExplorer::HandleDirective() {
    if (inUses_) {
        usesHadDirective_ = true;
        ++directivesInUses_;
    }
    std::string_view text = tok_->Token();
    // Strips "(*$" or "{$" and "*)" or "}": "{$REGION 'Main'}" gives "REGION 'Main'". Text too
    // short for both gives an empty inner part.
    size_t open = text.substr(0, 2) == "(*" ? 3 : 2;
    size_t close = text.size() >= 2 && text.substr(text.size() - 2) == "*)" ? 2 : 1;
    std::string_view inner =
        text.size() >= open + close ? text.substr(open, text.size() - open - close) : "";
    const int line = tok_->TokenStartLine() - 1;
    TModuleItem* module = Module();
    bool region = false;
    if (StartsWithText(inner, "ENDREGION")) {
        region = true;
        // Ends of regions that were not kept are counted off first. An ENDREGION at the root
        // region is ignored.
        if (regionsTooDeep_ > 0) {
            --regionsTooDeep_;
        } else if (currentRegion_ && currentRegion_ != &module->RootRegion()) {
            currentRegion_->SetEndLine(line);
            currentRegion_ = currentRegion_->Parent();
        }
    } else if (StartsWithText(inner, "REGION")) {
        region = true;
        // The name after "REGION" is unquoted when it starts with a quote, and taken as it stands
        // otherwise; an unterminated quote leaves an empty name.
        std::string_view rest = TrimView(inner.substr(6));
        std::string name;
        if (!rest.empty() && rest.front() == '\'') {
            if (!UnquotePascal(rest, name)) {
                Messages().AddMessage("Error in region name (unterminated string)", line + 1, 0,
                                      tok_->TokenStartCol());
                name.clear();
            }
        } else {
            name.assign(rest);
        }
        if (regionsTooDeep_ > 0 || RegionDepth() >= kMaxNesting) {
            // Regions deeper than that are not kept; their ends are counted off.
            if (regionsTooDeep_++ == 0)
                Messages().AddMessage("Nesting too deep", line + 1, 0, tok_->TokenStartCol());
        } else {
            currentRegion_ = currentRegion_->AddRegion(std::move(name), line);
        }
    } else if (!designInfoSet_ && !fragment_) {
        std::string ext;
        if (TDFMModuleDesignInfo::IsFormDirective(inner, ext)) {
            module->SetDesignInfo(std::make_unique<TDFMModuleDesignInfo>(line, ext));
            designInfoSet_ = true;
        }
    }
    // Directives inside a type's member list are recorded on the class. Flags bit 1 asks for
    // messages on region directives and bit 2 on the others.
    if (containerMode_ && container_ && InKinds(kTypeKinds, container_->Kind())) {
        auto* cls = static_cast<TClassItem*>(container_);
        if (region) {
            cls->AddWarning(cwRegion);
            if (Flags() & 1)
                Messages().AddMessage(Format("Ignored region directive: %s", text), line + 1, 1,
                                      tok_->TokenStartCol());
        } else {
            cls->AddWarning(cwDirective);
            if (Flags() & 2)
                Messages().AddMessage(Format("Ignored compiler directive: %s", text), line + 1, 1,
                                      tok_->TokenStartCol());
        }
    }
}

void RegisterPascalExplorer() {
    // Makes the Pascal explorer known to the registry by its type.
    ExplorerRegistry().RegisterExplorer<TDelphiModuleExplorer>();
}

} // namespace wf

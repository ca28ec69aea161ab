// The fast way through statements. Inside a body the model needs only the words that open or
// close a block or start a routine, comments that may document what follows, and directives;
// every other token is passed with the tokenizer's cheap step and the few effects the full token
// reader would have (the pending prolog of comments and attributes, and what the previous token
// was). Whatever the cheap step does not read is left to the full reader.
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "engine/tokens/pascal_statement_step.h"

#include <typeinfo>

namespace wf {

bool TDelphiModuleExplorer::CanSkipStatements() const {
    // A metrics handler of its own observes every body token; a class body's comments and
    // attributes produce hints; asm reads strings in double quotes; a module without heading may
    // still meet one (LateHeading).
    return skipStatementsAllowed_ && !containerMode_ && !inAsm_ && !deferredAlternative_ &&
           skipSet_ == kDefaultSkipSet && InStatements() &&
           (stack_.size() > 1 || Module()->ModuleType() != mtUnknown);
}

bool TDelphiModuleExplorer::SkipPlainStatements() {
    if (!tok_->CanStepStatements()) return false;
    // Comments that carry a signature are decided by the full reader.
    const bool comments = associationMode_ == camEnabled || associationMode_ == camDisabled;
    const bool associate = associationMode_ == camEnabled;
    // Two slots used in turn, so that the token passed before the current one is kept without
    // a copy per token. Comments stay in the current slot: they are never the last token.
    TStatementToken slots[2];
    unsigned cur = 0;
    bool keyword = false;
    for (;;) {
        const TTokenKind kind = tok_->NextStatementToken(slots[cur], comments);
        if (kind == ttNone) break;
        const TStatementToken& t = slots[cur];
        switch (kind) {
        case ttComment:
            if (associate && t.FirstOnLine && commentProlog_ < 0) commentProlog_ = t.Line - 1;
            continue;
        case ttIdent: {
            const std::string_view word = t.Text();
            // Any word that may be a structure keyword is handed to the grammar, even after a
            // dot, where the grammar decides that it is none.
            if (MayBeStructureKeyword(word) && IsStructureKeyword(KeywordOf(word))) {
                tok_->TakeStatementToken(t);
                keyword = true;
                break;
            }
            if (attributeDepth_ == 0) ClearProlog();
            break;
        }
        case ttSymbol: {
            const char c = t.LineText[t.Start];
            const bool single = t.End == t.Start + 1;
            if (!trackAttributes_) {
                ClearProlog();
            } else if (single && c == '[') {
                if (attributeDepth_++ == 0 && attributeProlog_ < 0) attributeProlog_ = t.Line - 1;
            } else if (single && c == ']') {
                if (attributeDepth_ > 0) --attributeDepth_;
            } else if (attributeDepth_ == 0 || (single && c == ';')) {
                attributeDepth_ = 0;
                ClearProlog();
            }
            break;
        }
        default: break;
        }
        if (keyword) break;
        cur ^= 1;
    }
    const TStatementToken& last = slots[cur ^ 1];
    if (last.Kind != ttNone) {
        // What the full reader would have kept of the last token passed.
        prevKind_ = last.Kind;
        prevText_ = last.Text();
        prevEnd_.Line = last.Line - 1;
        prevEnd_.LineText = last.LineText;
        prevEnd_.BytePos = last.End;
        afterDot_ = last.Kind == ttSymbol && prevText_ == ".";
        prevWasClass_ = false; // "class" is a structure keyword: it is never passed
        bracketDepth_ = 0;     // every passed token was a step of its own
    }
    return keyword;
}

bool TDelphiModuleExplorer::OnlyBaseMetrics() const {
    return metricsHandler_ && typeid(*metricsHandler_) == typeid(TExplorerMetricsHandler);
}

} // namespace wf

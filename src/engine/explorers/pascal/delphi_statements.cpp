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
    // Comments that carry a signature are decided by the full reader.
    const bool comments = associationMode_ == camEnabled || associationMode_ == camDisabled;
    const bool associate = associationMode_ == camEnabled;
    TStatementToken t;
    // What is kept of the last token passed.
    TTokenKind lastKind = ttNone;
    int lastLine = 0;
    std::string_view lastLineText;
    size_t lastStart = 0, lastEnd = 0;
    bool keyword = false;
    while (tok_->NextStatementToken(t, comments)) {
        switch (t.Kind) {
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
        lastKind = t.Kind;
        lastLine = t.Line;
        lastLineText = t.LineText;
        lastStart = t.Start;
        lastEnd = t.End;
    }
    if (lastKind != ttNone) {
        // What the full reader would have kept of the last token passed.
        prevKind_ = lastKind;
        prevText_ = lastLineText.substr(lastStart, lastEnd - lastStart);
        prevEnd_.Line = lastLine - 1;
        prevEnd_.LineText = lastLineText;
        prevEnd_.BytePos = lastEnd;
        afterDot_ = lastKind == ttSymbol && prevText_ == ".";
        prevWasClass_ = false; // "class" is a structure keyword: it is never passed
        bracketDepth_ = 0;     // every passed token was a step of its own
    }
    return keyword;
}

bool TDelphiModuleExplorer::OnlyBaseMetrics() const {
    return metricsHandler_ && typeid(*metricsHandler_) == typeid(TExplorerMetricsHandler);
}

} // namespace wf

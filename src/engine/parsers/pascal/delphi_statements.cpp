// The fast way through statements. Inside a body the model needs only the words that open or
// close a block or start a routine, comments that may document what follows, and directives;
// every other token is passed with the tokenizer's cheap step and the few effects the full token
// reader would have (the pending prolog of comments and attributes, and what the previous token
// was). Whatever the cheap step does not read is left to the full reader.
#include "engine/parsers/pascal/delphi_module_explorer.h"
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
    // The effects of the passed tokens on the pending prolog, kept in locals while the tokenizer
    // scans and written back whenever it reads a line (a blank line clears the comment prolog
    // through the tokenizer's callback) and at the end.
    struct TSink {
        TDelphiModuleExplorer& Reader;
        const bool TrackAttributes;
        const bool Associate;
        int CommentProlog;
        int AttributeProlog;
        int AttributeDepth;

        void Flush() {
            Reader.commentProlog_ = CommentProlog;
            Reader.attributeProlog_ = AttributeProlog;
            Reader.attributeDepth_ = AttributeDepth;
        }
        void Reload() {
            CommentProlog = Reader.commentProlog_;
            AttributeProlog = Reader.attributeProlog_;
            AttributeDepth = Reader.attributeDepth_;
        }
        void ClearProlog() { CommentProlog = AttributeProlog = -1; }
        // Any word that may be a structure keyword is handed to the grammar, even after a dot,
        // where the grammar decides that it is none.
        bool Ident(std::string_view word) {
            if (MayBeStructureKeyword(word) && IsStructureKeyword(KeywordOf(word))) return true;
            if (AttributeDepth == 0) ClearProlog();
            return false;
        }
        void Symbol(char c, bool single, int line) {
            if (!TrackAttributes) {
                ClearProlog();
            } else if (single && c == '[') {
                if (AttributeDepth++ == 0 && AttributeProlog < 0) AttributeProlog = line - 1;
            } else if (single && c == ']') {
                if (AttributeDepth > 0) --AttributeDepth;
            } else if (AttributeDepth == 0 || (single && c == ';')) {
                AttributeDepth = 0;
                ClearProlog();
            }
        }
        void Comment(bool firstOnLine, int line) {
            if (Associate && firstOnLine && CommentProlog < 0) CommentProlog = line - 1;
        }
    };
    TSink sink{*this,          trackAttributes_, associationMode_ == camEnabled,
               commentProlog_, attributeProlog_, attributeDepth_};
    // Comments that carry a signature are decided by the full reader.
    const bool comments = associationMode_ == camEnabled || associationMode_ == camDisabled;
    TStatementToken last;
    const bool keyword = tok_->PassStatements(sink, comments, last) == ttIdent;
    sink.Flush();
    if (last.Kind != ttNone) {
        KeepPassedToken(last);
        bracketDepth_ = 0; // every passed token was a step of its own
    }
    return keyword;
}

bool TDelphiModuleExplorer::OnlyBaseMetrics() const {
    return metricsHandler_ && typeid(*metricsHandler_) == typeid(TExplorerMetricsHandler);
}

} // namespace wf

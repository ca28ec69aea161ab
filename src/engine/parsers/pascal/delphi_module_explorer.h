#pragma once
// The Pascal module parser: reads a Delphi unit, program, library or package into the code model.
// It reads declarations and skips statement bodies; everything it does not understand is skipped
// or closed off with a message, so a model always comes back. After reading, it links every
// method implementation to its declaration.
#include "engine/parsers/module_explorer.h"
#include "engine/parsers/pascal/pascal_keywords.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "engine/tokens/pascal_helpers.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wf {

// Types whose members the grammar reads as a scope of their own, and routines.
inline bool IsClassLikeItem(const TCodeItem* item) {
    return item && InKinds(kTypeKinds, item->Kind());
}
inline bool IsRoutineItem(const TCodeItem* item) {
    return item && InKinds(kRoutineKinds, item->Kind());
}

class TDelphiModuleExplorer : public TModuleExplorer, private ITokenizerContext {
public:
    // Called after every top-level step with the current line; setting `stop` ends the run.
    using TCancelCallback = std::function<void(int line, bool& stop)>;

    TDelphiModuleExplorer();
    ~TDelphiModuleExplorer() override;

    static TSourceLanguageKind ClassLanguageKind() { return lanPascal; }
    TSourceLanguageKind LanguageKind() const override { return lanPascal; }

    void Explore(const std::vector<std::string>* lines, bool fragment,
                 std::string_view text) override;

    // Ends the run at the implementation keyword; nothing is linked then.
    bool StopAfterInterface = false;
    // Adds a TCodeSectionItem for every section keyword.
    bool AddSectionItems = false;
    // In fragment mode, read the text as the members of a class body.
    bool FragmentIsClassBody = false;
    TCancelCallback OnCancel;
    // Reads an alternative branch ({$ELSE}) only where it stands between whole declarations;
    // alternatives inside a declaration, among statements or as alternative headings of one type
    // or body are skipped, since they are halves of one declaration. Off: every branch is read.
    bool SkipElseBranches = true;

    // Classes, records and routines nest at most this deep: reading ends with an error at a
    // deeper one, so that no walk over the model (many recurse) runs out of stack. Real code
    // nests a few levels.
    static constexpr int kMaxNesting = 500;

    // True when the run ended early (stop request or StopAfterInterface).
    bool Stopped() const { return stopped_; }

private:
    struct TNestEntry {
        TCodeItem* Item = nullptr;      // the module, a class or a routine
        TPascalKeyword Marker = kwNone; // begin, asm, case, try, record
    };
    // Where the current token ends, kept when the next token is read.
    struct TTokenEnd {
        int Line = -1; // 0-based
        std::string_view LineText;
        size_t BytePos = 0;
        int Col() const;
    };

    // --- ITokenizerContext
    void Error(const std::string& msg) override;
    void Warning(const std::string& msg) override {}
    TTokenKinds GetIgnoreSet() override { return skipSet_; }
    // Inside statements "procedure begin" is an anonymous method, not a routine named "begin".
    bool IsNameStop() override {
        return nameStopAtKeywords_ && IsStructureKeyword(KeywordOf(tok_->Token()));
    }
    TTokenKind NextToken() override { return ReadToken(); }
    void BalancedIdent(char openChar) override;
    void IdentRead() override;
    void SetIgnoreSet(TTokenKinds set) override { skipSet_ = set; }

    // --- Token reader
    TTokenKind ReadToken();
    // The symbols of one character that a reader of declaration text reacts to, besides
    // brackets (see PassPlainTokens).
    struct TPlainRun {
        bool Stops[128];
        constexpr explicit TPlainRun(std::string_view stops) : Stops() {
            for (const char c : stops) Stops[static_cast<unsigned char>(c) & 127] = true;
        }
    };
    // Values read to their ";", and parameter lists, whose commas are counted.
    static const TPlainRun kValueRun;
    static const TPlainRun kListRun;
    // While a reader of declaration text that ignores most tokens runs (values, parameter lists;
    // plainRun_ is set by TPlainRunScope), ReadToken passes the tokens it ignores with the cheap
    // step. True when the token it stopped at is current; false when the full step reads on.
    bool PassPlainTokens();
    // The previous-token state after a run of tokens passed by a cheap step.
    void KeepPassedToken(const TStatementToken& last);
    // What ReadToken does on reading a symbol (`c` is its character, or 0 for a longer one) that
    // starts on `line` (1-based).
    void SymbolRead(char c, int line) {
        if (c == '(' || c == '[')
            ++bracketDepth_;
        else if ((c == ')' || c == ']') && bracketDepth_ > 0)
            --bracketDepth_;
        if (!trackAttributes_) {
            ClearProlog();
        } else if (c == '[') {
            if (attributeDepth_++ == 0 && attributeProlog_ < 0) attributeProlog_ = line - 1;
        } else if (c == ']') {
            if (attributeDepth_ > 0) --attributeDepth_;
        } else if (attributeDepth_ == 0 || c == ';') {
            // A ";" cannot be inside an attribute: a lost "]" does not keep the prolog open.
            attributeDepth_ = 0;
            ClearProlog();
        }
    }
    // Statements that only need to be passed (delphi_statements.cpp).
    bool CanSkipStatements() const;
    // Passes tokens up to the next one the grammar needs; true when that is a structure keyword,
    // which is then current. Otherwise the token reader goes on with the next token.
    bool SkipPlainStatements();
    bool OnlyBaseMetrics() const;
    void HandleComment();
    void HandleDirective();
    int RegionDepth() const;
    bool TrackConditional();
    bool AtDeclarationEnd() const;
    void DecideAlternative();
    void SkipAlternative();
    bool ResolveDeferredAlternative();
    void SkipBrokenDeclaration();
    void IrregularMetaData(int line);
    void ClearProlog() { commentProlog_ = attributeProlog_ = -1; }
    int PendingProlog() const;
    std::string_view Tok() const { return tok_->Token(); }
    TTokenKind Kind() const { return tok_->TokenKind(); }
    bool IsSym(std::string_view s) const { return tok_->TokenIs(s); }
    bool IsIdentText(std::string_view s) const;
    // The keyword number of the current token under the after-a-dot and operator rules.
    TPascalKeyword CurKeyword() const {
        if (tok_->TokenKind() != ttIdent) return kwNone;
        if (afterDot_ && dotAfterKeywordRule_) return kwNone;
        const TPascalKeyword kw = IdentKeyword();
        if (kw == kwOperator && !prevWasClass_) return kwNone;
        return kw;
    }
    TPascalKeyword CurDirective() const;
    // CurKeyword where a structure keyword is asked for: most names are ruled out by their length
    // and first letter without a lookup (kwNone then).
    TPascalKeyword CurStructureKeyword() const {
        return MayBeStructureKeyword(tok_->Token()) ? CurKeyword() : kwNone;
    }
    // KeywordOf the current identifier, looked up once however often the grammar asks.
    TPascalKeyword IdentKeyword() const {
        // Identifiers are always views into the source text, so the same view is the same word.
        const std::string_view t = tok_->Token();
        if (t.data() != keywordOfData_ || t.size() != keywordOfSize_) {
            keywordOfData_ = t.data();
            keywordOfSize_ = t.size();
            keywordOf_ = KeywordOf(t);
        }
        return keywordOf_;
    }
    int Line0() const { return tok_->TokenStartLine() - 1; }
    int TokCol() const { return tok_->TokenStartCol(); }
    int ColAfter() const { return tok_->Col(); }
    void Expect(std::string_view symbol);
    void ExpectIdent();

    // --- Grammar
    void Reset();
    void ParseHeading();
    void ParseHeadingAt(TModuleType type);
    bool LateHeading();
    void ParseModule(bool& stop);
    void CheckNesting(int line, int col);
    void CheckTextAfterEnd();
    void Step();
    void StepKeyword(TPascalKeyword kw);
    bool InStatements() const {
        if (inInitialization_) return true;
        if (stack_.size() <= 1) return false;
        const TNestEntry& top = stack_.back();
        return top.Marker != kwNone || !IsClassLikeItem(top.Item);
    }
    void EnterBlock(TPascalKeyword kw);
    void SkipAsmBody();
    void CloseEntry();
    void CloseAll(bool recovery);
    void ReleaseBodilessRoutines();
    void CloseClassesOpenAtBody();
    void CloseOpenItems(int line, int col);
    void StartSection(TPascalKeyword kw);
    void SectionKeyword(TPascalKeyword kw);
    void AddSectionItem(TCodeSectionKind kind, int line, int col);
    void ClassKeyword(TPascalKeyword kw);
    void VisibilitySection(TPascalKeyword kw);
    void ParseUses();
    void ParseExports();
    void ParseRoutine(TPascalKeyword kw, bool isClassMethod, int startLine, int startCol,
                      int prolog);
    void ParseRoutineHeading(TProcItem* item, TMethodKind kind);
    void ParseRoutineDirectives(TProcItem* item, bool atDirective);
    void CheckRoutine(TProcItem* item);
    void ParseHintDirectives(TCodeItem* item);
    void ParseTypeDeclaration();
    void ParseClassType(const std::string& name, const std::string& key, int line, int col,
                        int prolog, TPascalKeyword kw);
    void ParseClassHeading(TClassItem* cls, TClassKind kind);
    void ParseAncestors(TClassItem* cls);
    void ParseDelegateType(const std::string& name, int line, int col, int prolog, bool reference);
    void ParseOtherType(const std::string& name, int line, int col, int prolog);
    void ParseRecordVariant(TClassItem* record);
    void ParseField();
    void ParseProperty(bool isClass, int line, int col, int prolog);
    void ReadTypeText(std::string& text, bool procType);
    void ReadValueText(std::string& text);
    void SkipRecordBody();
    void FieldSignatureDirectives(TFieldItem* item);
    void SetHeaderEndHere(TCodeItem* item);
    void SetEndHere(TCodeItem* item);
    bool IsEventType(const TPropertyItem& prop) const;
    bool MayBeDelegateOfModule(std::string_view name) const;
    void MakeEvents();
    void FinishSections();

    // --- Linking
    void LinkModule();
    void LinkGroup(std::vector<TProcItem*>& decls, std::vector<TProcItem*>& impls,
                   TCodeItem* stubClass);
    static std::vector<std::string> LinkSignatures(const TProcItem& item);

    // --- Options copied at creation
    uint8_t associationMode_ = 0;
    std::string commentSignature_;
    bool detailedMetaDataHints_ = true;
    bool emptyLineUnassociates_ = false;
    bool fixEvents_ = true;

    // --- Run state
    std::unique_ptr<TPascalTokenizer> tok_;
    std::unique_ptr<TPascalTokenizerHelper> helper_;
    static constexpr TTokenKinds kDefaultSkipSet = KindSet({ttComment, ttDirective});
    TTokenKinds skipSet_ = 0;
    bool skipStatementsAllowed_ = false;
    bool reuse_ = false; // the current token has not been handled yet
    bool fragment_ = false;
    bool stopped_ = false;
    bool afterDot_ = false;     // the token before the current one was "."
    bool prevWasClass_ = false; // the token before the current one was "class"
    TTokenKind prevKind_ = ttNone;
    std::string_view prevText_;
    TTokenEnd prevEnd_;
    bool moduleEnded_ = false;
    bool nestingTooDeep_ = false; // reading ended at a class or routine nested too deep
    // The identifier whose keyword was last looked up (a view into the text), and its keyword.
    mutable const char* keywordOfData_ = nullptr;
    mutable size_t keywordOfSize_ = 0;
    mutable TPascalKeyword keywordOf_ = kwNone;
    int commentProlog_ = -1;
    int attributeProlog_ = -1;
    int attributeDepth_ = 0;
    bool trackAttributes_ = true;
    bool dotAfterKeywordRule_ = true;
    bool delphi7_ = false;
    bool inUses_ = false;
    bool usesHadDirective_ = false;
    int directivesInUses_ = 0;
    bool inAsm_ = false;
    bool metricsEnabled_ = false;
    TExplorerMetricsHandler* metricsHandler_ = nullptr; // the handler of the run, asked once

    TCodeItem* container_ = nullptr;
    bool containerMode_ = false;
    TCodeSectionKind section_ = cskUndefined;
    TVisibility visibility_ = scPublic;
    bool inBody_ = false;
    bool implementationSeen_ = false;
    bool interfaceSeen_ = false;
    bool inInitialization_ = false;
    TProcItem* bodyRoutine_ = nullptr; // the routine whose statements are being read
    std::vector<TNestEntry> stack_;
    std::vector<TPropertyItem*> properties_;
    std::vector<TModuleSectionItem*> sections_;
    TSourceRegion* currentRegion_ = nullptr;
    int regionsTooDeep_ = 0; // {$REGION}s open beyond kMaxNesting, not kept
    bool designInfoSet_ = false;
    TClassItem* lastClass_ = nullptr;
    bool procTypeField_ = false;
    // Delegate names of the module's types, for MayBeDelegateOfModule.
    mutable std::unordered_set<std::string> delegateNames_;
    mutable size_t delegatesScanned_ = 0;
    mutable bool nonAsciiDelegate_ = false;
    // One entry per open conditional. An {$ELSE} branch is read only when the conditional stands
    // between declarations: it opened at the end of one, the {$ELSE} comes at the end of another,
    // and the branch before it closed everything it opened (same container, same nesting).
    // Anything else (an alternative heading, half a declaration, statements) reads the first
    // branch only, so that "{$IFDEF X} T = record {$ELSE} T = object {$ENDIF}" declares once.
    struct TConditionalFrame {
        bool Between = false; // opened between declarations
        bool Pending = false; // read ahead inside a step: the nesting is taken at the next step
        size_t Depth = 0;     // stack_.size() where the branch started
        TCodeItem* Container = nullptr;
        // An alternative starts where the first branch started: in the same section.
        TCodeSectionKind Section = cskUndefined;
        TVisibility Visibility = scDefault;
        bool ContainerMode = false;
        void Take(const TDelphiModuleExplorer& p) {
            Depth = p.stack_.size();
            Container = p.container_;
            Section = p.section_;
            Visibility = p.visibility_;
            ContainerMode = p.containerMode_;
        }
    };
    std::vector<TConditionalFrame> conditionals_;
    // An {$ELSE} met while a declaration was still being read (a look-ahead for directives after
    // its ";") is handed to the grammar as a token and decided at the next step, once the
    // declaration has settled its container.
    bool deferredAlternative_ = false;
    int deferredLine_ = 0;
    size_t deferredPos_ = 0;
    int bracketDepth_ = 0;    // open "(" and "[" since the step began
    bool recovering_ = false; // skipping the rest of a broken declaration
    bool atStepBoundary_ = false;
    const TPlainRun* plainRun_ = nullptr; // see PassPlainTokens
    TStatementToken plainSlots_[2];
    struct TPlainRunScope {
        TDelphiModuleExplorer& p;
        const TPlainRun* saved;
        TPlainRunScope(TDelphiModuleExplorer& p, const TPlainRun& run) : p(p), saved(p.plainRun_) {
            p.plainRun_ = &run;
        }
        ~TPlainRunScope() { p.plainRun_ = saved; }
        TPlainRunScope(const TPlainRunScope&) = delete;
        TPlainRunScope& operator=(const TPlainRunScope&) = delete;
    };
    bool nameStopAtKeywords_ = false;
    // The name parts of routine headings, lent to each ParseRoutine in turn.
    TNameParts spareNameParts_;
    // While a routine's parameter list is read: a keyword that cannot stand in it ends the list.
    bool paramsStopAtKeywords_ = false;
    // While a class's ancestors are read: a keyword where a name should be ends the list.
    bool ancestorsStopAtKeywords_ = false;
};

// Names of the method-pointer types known everywhere, from the declarations that the installed
// source returns (the host reads "global_delegates.txt" from the user data folder); without a
// source, the built-in default. Read once, on first use; safe to query from several threads.
inline constexpr std::string_view kDefaultGlobalDelegates =
    "TNotifyEvent = procedure (Sender: TObject) of object;\r\n";
bool IsGlobalDelegate(std::string_view typeName);
void SetGlobalDelegatesSource(std::function<std::string()> source);
// Asks the source again on the next query.
void ReloadGlobalDelegates();

// Registers the Pascal explorer and its options with the explorer registry.
void RegisterPascalExplorer();

} // namespace wf

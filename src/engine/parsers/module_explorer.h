#pragma once
// The language-independent frame of a module explorer: it owns the model being built and the
// messages of the last run, brackets changes, and hosts the metrics hook. Language explorers
// implement Explore.
#include "engine/parsers/parser_options.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/tokens/base_tokenizer.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TModuleExplorer;
class TProcItem;

// Observes the tokens of a parse for the module metrics; the base does nothing.
class TExplorerMetricsHandler {
public:
    explicit TExplorerMetricsHandler(TModuleExplorer& explorer) : explorer_(explorer) {}
    virtual ~TExplorerMetricsHandler() = default;

    TModuleExplorer& Explorer() const { return explorer_; }
    TMessagesItem& Messages() { return messages_; }

    virtual void Reset() { messages_.ClearMessages(); }
    virtual void Comment(TVlmBaseTokenizer& tokenizer) {}
    virtual bool Enabled() const { return true; }
    // `routine` is the routine whose body is being read.
    virtual void Ident(TProcItem* routine, TVlmBaseTokenizer& tokenizer) {}
    virtual void Number(TProcItem* routine, TVlmBaseTokenizer& tokenizer) {}
    virtual void StringLiteral(TProcItem* routine, TVlmBaseTokenizer& tokenizer) {}
    virtual void Finish(TTextStream& stream) {}
    virtual void Start(TVlmBaseTokenizer& tokenizer) {}

private:
    TModuleExplorer& explorer_;
    TMessagesItem messages_;
};

class TModuleExplorer {
public:
    using TChangeEvent = std::function<void(TModuleExplorer&)>;

    // Copies the global flags and the options of `language` from the registry.
    explicit TModuleExplorer(TSourceLanguageKind language);
    virtual ~TModuleExplorer();
    TModuleExplorer(const TModuleExplorer&) = delete;
    TModuleExplorer& operator=(const TModuleExplorer&) = delete;

    // --- Parsing
    // Parses `lines`, or `text` when `lines` is null. A fragment is a piece of code without a
    // module heading, parsed as the contents of the current container.
    virtual void Explore(const std::vector<std::string>* lines, bool fragment,
                         std::string_view text) = 0;
    void Explore(std::string_view text) { Explore(nullptr, false, text); }
    virtual TSourceLanguageKind LanguageKind() const { return languageKind_; }
    // Resets the module and frees its children, clears the messages, resets the metrics handler;
    // reports a change when the module had children.
    void Clear();

    // --- The model
    TModuleItem* Module() const { return module_; }
    bool OwnsModule() const { return ownedModule_ != nullptr; }
    // Replaces the module (owned from now on); the old one is freed when it was owned.
    void SetModule(std::unique_ptr<TModuleItem> module);
    // Uses a module that the caller keeps owning.
    void SetBorrowedModule(TModuleItem* module);
    // Hands the module to the caller; the explorer keeps using it without owning it.
    std::unique_ptr<TModuleItem> TakeModule();
    TMessagesItem& Messages() { return messages_; }
    const TMessagesItem& Messages() const { return messages_; }
    TExplorerMetricsHandler& MetricsHandler();
    int ItemCount() const { return module_ ? module_->ChildCount() : 0; }
    TCodeItem* Items(int i) const { return module_->Child(i); }
    TModuleType ModuleType() const { return module_ ? module_->ModuleType() : mtNone; }

    // --- Settings copied at creation
    uint8_t Flags() const { return flags_; }
    void SetFlags(uint8_t f) { flags_ = f; }
    bool CompressParams() const { return options_.CompressParams; }
    void SetCompressParams(bool b) { options_.CompressParams = b; }
    const TExplorerOptionsSnapshot& Options() const { return options_; }
    TExplorerOptionsSnapshot& EditOptions() { return options_; }
    bool KeepDocs() const { return keepDocs_; }
    void SetKeepDocs(bool b) { keepDocs_ = b; }

    // --- Change notification
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void Changed();
    int UpdateCount() const { return updateCount_; }
    TChangeEvent OnChange;

    // While a busy reference is set, Explore and Clear do nothing.
    const void* Busy() const { return busy_; }
    void SetBusy(const void* ref) { busy_ = ref; }

protected:
    virtual std::unique_ptr<TExplorerMetricsHandler> CreateMetricsHandler();
    // Adds the message (severity 0) at the position and raises EBadFormat with the text; an empty
    // text reads "Unexpected token \"<token>\"".
    [[noreturn]] void ReportError(std::string_view text, std::string_view token, int line, int col);

private:
    TSourceLanguageKind languageKind_;
    std::unique_ptr<TModuleItem> ownedModule_;
    TModuleItem* module_ = nullptr;
    TMessagesItem messages_;
    std::unique_ptr<TExplorerMetricsHandler> metrics_;
    TExplorerOptionsSnapshot options_;
    const void* busy_ = nullptr;
    int updateCount_ = 0;
    uint8_t flags_ = 0;
    bool keepDocs_ = false;
};

} // namespace wf

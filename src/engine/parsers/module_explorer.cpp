/*
 * Language-independent explorer frame: the constructor copies the global flags and the registry's
 * options for its language, so later settings changes do not reach an existing explorer. module_
 * is the module in use, whether it is owned through ownedModule_ or borrowed. Clear and EndUpdate
 * both go through Changed, which fires OnChange only while no BeginUpdate is open. ReportError
 * logs a message before it throws.
 */
#include "engine/parsers/module_explorer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/model/source_language.h"

namespace wf {

TModuleExplorer::TModuleExplorer(TSourceLanguageKind language)
    : languageKind_(language), ownedModule_(std::make_unique<TModuleItem>()),
      module_(ownedModule_.get()) {
    flags_ = g_ExplorerFlags.load(std::memory_order_relaxed);
    ExplorerRegistry().Options(language).Snapshot(options_);
    module_->SetLanguage(&LanguageOf(language));
}

TModuleExplorer::~TModuleExplorer() = default;

void TModuleExplorer::SetModule(std::unique_ptr<TModuleItem> module) {
    ownedModule_ = std::move(module);
    module_ = ownedModule_.get();
}

void TModuleExplorer::SetBorrowedModule(TModuleItem* module) {
    ownedModule_.reset();
    module_ = module;
}

// module_ still points at the handed-over module, so the caller must keep it alive for as long as
// the explorer is used.
std::unique_ptr<TModuleItem> TModuleExplorer::TakeModule() {
    return std::move(ownedModule_);
}

TExplorerMetricsHandler& TModuleExplorer::MetricsHandler() {
    if (!metrics_) metrics_ = CreateMetricsHandler();
    return *metrics_;
}

std::unique_ptr<TExplorerMetricsHandler> TModuleExplorer::CreateMetricsHandler() {
    return std::make_unique<TExplorerMetricsHandler>(*this);
}

void TModuleExplorer::Clear() {
    if (busy_) return;
    bool hadChildren = module_ && module_->ChildCount() > 0;
    if (module_) module_->Reset(keepDocs_);
    messages_.ClearMessages();
    if (metrics_) metrics_->Reset();
    if (hadChildren) Changed();
}

void TModuleExplorer::EndUpdate() {
    // An EndUpdate at count 0 does nothing; only the call that brings the count from 1 to 0
    // reports the change.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TModuleExplorer::Changed() {
    if (updateCount_ == 0 && OnChange) OnChange(*this);
}

void TModuleExplorer::ReportError(std::string_view text, std::string_view token, int line,
                                  int col) {
    std::string msg =
        text.empty() ? Format("Unexpected token \"%s\"", std::string(token)) : std::string(text);
    messages_.AddMessage(msg, line, msError, col);
    throw EBadFormat(msg);
}

} // namespace wf

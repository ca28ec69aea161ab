/*
 * Each request finds its document and runs a lambda on its model through the document service's
 * WithModel, returning whatever the lambda returns. Positions are read and checked here inside the
 * lambda, so their errors surface from within WithModel. The server context's encoding is passed
 * on so that LSP characters and model columns convert consistently.
 */
#include "lsp/model_request_service.h"

#include "lsp/completion.h"
#include "lsp/rpc_messages.h"

#include <nlohmann/json.hpp>

namespace wf::lsp {

using nlohmann::json;

namespace {

TLspPosition PositionParam(const json& params) {
    const json& p = params.at("position");
    // at throws when line or character is missing, and get throws when either is not a number.
    TLspPosition at{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
    if (at.Line < 0 || at.Character < 0)
        throw TRequestError{ecInvalidParams, "position must not be negative"};
    return at;
}

} // namespace

json TModelRequestService::DocumentSymbol(const json& params) {
    return documents_.WithModel(
        params, [&](TTextDocument& doc) { return DocumentSymbols(doc, server_.Encoding); });
}

json TModelRequestService::FoldingRange(const json& params) {
    return documents_.WithModel(params, [&](TTextDocument& doc) { return FoldingRanges(doc); });
}

json TModelRequestService::Link(const json& params, TLinkTarget target) {
    return documents_.WithModel(params, [&](TTextDocument& doc) {
        return RoutineLink(doc, PositionParam(params), target, server_.Encoding);
    });
}

json TModelRequestService::Hover(const json& params) {
    return documents_.WithModel(params, [&](TTextDocument& doc) {
        return HoverAt(doc, PositionParam(params), server_.Encoding);
    });
}

json TModelRequestService::Explorer(const json& params) {
    return documents_.WithModel(
        params, [&](TTextDocument& doc) { return ExplorerView(doc, params, server_.Encoding); });
}

json TModelRequestService::Completion(const json& params, const TCodeSnippetStore& snippets) {
    return documents_.WithModel(params, [&](TTextDocument& doc) {
        return SnippetCompletions(doc, PositionParam(params), snippets, server_.Encoding);
    });
}

} // namespace wf::lsp

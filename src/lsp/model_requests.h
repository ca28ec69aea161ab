#pragma once
// The standard requests answered from a document's code model, as protocol JSON.
#include "lsp/text_document.h"

#include <nlohmann/json_fwd.hpp>

namespace wf::lsp {

// The LSP SymbolKind of an item; 0 for items that are no symbol of their own.
int SymbolKindOf(const TCodeItem& item);

enum class TLinkTarget { Partner, Declaration, Implementation };

// Hierarchical DocumentSymbol[]: types with their members, routines, variables.
nlohmann::json DocumentSymbols(TTextDocument& doc, TPositionEncoding encoding);
// FoldingRange[]: types, routines and {$REGION} blocks that span more than one line.
nlohmann::json FoldingRanges(TTextDocument& doc);
// Location[] (empty when the routine under the position has no such link). Partner: from a
// declaration to its implementation and back.
nlohmann::json RoutineLink(TTextDocument& doc, TLspPosition at, TLinkTarget target,
                           TPositionEncoding encoding);
// Hover with the declaration of the item under the position, or null.
nlohmann::json HoverAt(TTextDocument& doc, TLspPosition at, TPositionEncoding encoding);
// Diagnostic[] from the parser messages.
nlohmann::json Diagnostics(TTextDocument& doc, TPositionEncoding encoding);
// The explorer's view model. Parameters: mode (code, sorted, hierarchy), kinds and visibility
// (arrays of names), search, members (a node's text or path), position (selects the item there).
// Throws std::invalid_argument on a bad parameter value.
nlohmann::json ExplorerView(TTextDocument& doc, const nlohmann::json& params,
                            TPositionEncoding encoding);

} // namespace wf::lsp

#pragma once
// Whole-text utilities: rebuilding code from its tokens and comparing code token by token.
#include "engine/tokens/base_tokenizer.h"
#include "engine/tokens/token_kinds.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// A code tokenizer for a language (C# or else Pascal) with number reporting, invalid tokens
// accepted and whole comment texts. Uses `lines` when given, else `text`.
std::unique_ptr<TVlmBaseTokenizer> CreateCodeTokenizer(const std::vector<std::string>* lines,
                                                       std::string text,
                                                       TSourceLanguageKind language);

// Rebuilds code from its tokens: one blank only between two identifiers/numbers or two strings.
std::string CompressCode(std::string_view s, TSourceLanguageKind language);
// Token-by-token equality; case-insensitive except for C#.
bool SameCode(std::string_view a, std::string_view b, TSourceLanguageKind language);

} // namespace wf

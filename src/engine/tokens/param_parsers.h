#pragma once
// Parsers of parameter list texts. They report what they read to a sink, so that a caller that only
// needs a signature key does not have to build parameter objects.
#include "engine/tokens/param_list.h"

#include <span>
#include <string_view>

namespace wf {

class TParamSink {
public:
    virtual ~TParamSink() = default;
    // Parameters that share kind, type and default value, in the order written. The views are valid
    // only during the call.
    virtual void Group(TParamKind kind, std::span<const std::string_view> names,
                       std::string_view dataType, std::string_view defaultValue) = 0;
    // An attribute [...] was skipped.
    virtual void Attributes() {}
};

// Adds what it is told to a list.
class TParamListSink : public TParamSink {
public:
    explicit TParamListSink(TParamList& list) : list_(list) {}
    void Group(TParamKind kind, std::span<const std::string_view> names, std::string_view dataType,
               std::string_view defaultValue) override;
    void Attributes() override { list_.SetHasAttributes(true); }

private:
    TParamList& list_;
};

// Pascal: "A, B: Integer; var C; const S: string = 'x'". Types and defaults are taken from the
// raw text, so anything the compiler accepts there is kept as written.
class TPascalParamParser {
public:
    // Raises EParamListError "Illegal parameter list:" + CR + text for malformed text.
    static void Parse(std::string_view text, TParamSink& sink);
    // Clears the list and fills it.
    static void Parse(std::string_view text, TParamList& list);
};

// C#: "[In] ref int count, params object[] args, string name = \"x\"".
class TCSharpParamParser {
public:
    static void Parse(std::string_view text, TParamSink& sink);
    static void Parse(std::string_view text, TParamList& list);
};

// The parser of a language (C#, else Pascal).
void ParseParams(std::string_view text, TSourceLanguageKind language, TParamSink& sink);

} // namespace wf

/*
 * Reads parameter-list text in Pascal or C# form and reports each group of names, with its kind,
 * type and default, to a TParamSink. Names and keywords come from the language's tokenizer, while
 * types and defaults are cut straight from the text. TLineStarts turns the tokenizer's line and
 * byte position into an offset, and RawSlice trims that slice and folds it onto one line.
 * Tokenizer errors and structural mistakes both end in IllegalParamList, so callers see only
 * EParamListError. TParamListSink turns each reported name into a parameter of a TParamList.
 */
#include "engine/tokens/param_parsers.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "engine/tokens/csharp_tokenizer.h"
#include "engine/tokens/pascal_tokenizer.h"
#include "engine/tokens/same_keyword.h"

#include <algorithm>
#include <array>
#include <vector>

namespace wf {

namespace {

// Strings are skipped as tokens, so a ";" or "," inside a quoted default is never taken as a
// separator. The quoted text still reaches the raw slice.
constexpr TTokenKinds kSkippedKinds = KindSet({ttComment, ttDirective, ttString});

[[noreturn]] void IllegalParamList(std::string_view text) {
    throw EParamListError("Illegal parameter list:\r" + std::string(text));
}

// Byte offsets in the whole text of the tokenizer's line/byte positions. The tokenizer never goes
// back, so the line starts are found walking forward; a one-line text costs nothing.
class TLineStarts {
public:
    explicit TLineStarts(std::string_view text) : text_(text) {}

    size_t Offset(int lineNr, size_t bytePos) {
        while (lineNr_ < lineNr && start_ < text_.size()) {
            size_t brk = text_.find_first_of("\r\n", start_);
            if (brk == std::string_view::npos) {
                start_ = text_.size();
            } else {
                // A CR LF pair counts as one break, and a lone CR or LF as one each.
                bool crlf = text_[brk] == '\r' && brk + 1 < text_.size() && text_[brk + 1] == '\n';
                start_ = brk + (crlf ? 2 : 1);
            }
            ++lineNr_;
        }
        // The result never passes the end of the text.
        return std::min(start_ + bytePos, text_.size());
    }

private:
    std::string_view text_;
    int lineNr_ = 1;
    size_t start_ = 0;
};

// The names of a group so far; most groups have few, so they stay off the heap.
class TPendingNames {
public:
    void Push(std::string_view name) {
        // The first eight names go inline, and every later name goes to overflow_. On first use
        // overflow_ takes a copy of the inline names, so View can return one contiguous span.
        if (overflow_.empty() && count_ < inline_.size()) {
            inline_[count_++] = name;
            return;
        }
        if (overflow_.empty()) overflow_.assign(inline_.begin(), inline_.begin() + count_);
        overflow_.push_back(name);
    }
    bool Empty() const { return count_ == 0; }
    // The span points into this object, so it is invalid after the next Push or Clear.
    std::span<const std::string_view> View() const {
        if (!overflow_.empty()) return overflow_;
        return {inline_.data(), count_};
    }
    void Clear() {
        count_ = 0;
        overflow_.clear();
    }

private:
    std::array<std::string_view, 8> inline_;
    size_t count_ = 0; // counts the inline names only until they overflow
    std::vector<std::string_view> overflow_;
};

// The raw text between two offsets, trimmed. Text that spans lines is made one line the way
// captured declarations are: every line trimmed, blank lines dropped, the rest joined by a blank.
std::string_view RawSlice(std::string_view text, size_t from, size_t to, std::string& storage) {
    // An empty or reversed range gives an empty view.
    if (from >= to) return {};
    std::string_view slice = text.substr(from, to - from);
    if (std::none_of(slice.begin(), slice.end(), [](char c) { return c == '\r' || c == '\n'; }))
        return TrimView(slice);
    storage.clear();
    for (const std::string& line : SplitLines(slice)) {
        std::string_view trimmed = TrimView(line);
        if (trimmed.empty()) continue;
        if (!storage.empty()) storage += ' ';
        storage += trimmed;
    }
    return storage;
}

TParamKind PascalKeywordKind(std::string_view ident) {
    // Each of the three keywords has at least three letters, so shorter identifiers skip the
    // comparisons.
    if (ident.size() < 3) return pkDefault;
    if (SameAsciiWord(ident, "const")) return pkConst;
    if (SameAsciiWord(ident, "var")) return pkVar;
    if (SameAsciiWord(ident, "out")) return pkOut;
    return pkDefault;
}

// Skips an attribute; the current token is its "[". Nested brackets count.
void SkipAttribute(TVlmBaseTokenizer& tokenizer) {
    int depth = 1;
    while (depth > 0) {
        TTokenKind kind = tokenizer.NextToken();
        // The end of the text or an unreadable token ends the skip without an error.
        if (kind == ttNone || kind == ttInvalid) return;
        if (kind != ttSymbol) continue;
        if (tokenizer.Token() == "[") ++depth;
        if (tokenizer.Token() == "]") --depth;
    }
}

bool IsOpenBracket(std::string_view s) {
    return s == "(" || s == "[";
}
bool IsCloseBracket(std::string_view s) {
    return s == ")" || s == "]";
}

} // namespace

void TParamListSink::Group(TParamKind kind, std::span<const std::string_view> names,
                           std::string_view dataType, std::string_view defaultValue) {
    // Every name becomes its own parameter with copies of the group's kind, type and default.
    for (std::string_view name : names)
        list_.Add(kind, std::string(name), std::string(dataType), std::string(defaultValue));
}

// Names and keywords are read as tokens; a type (with its default) is the raw text from after the
// colon to the ";" or the end, so that anything written there survives as it is.
void TPascalParamParser::Parse(std::string_view text, TParamSink& sink) {
    auto tokenizer = TPascalTokenizer::CreateFromView(text);
    tokenizer->SetIgnoreSet(kSkippedKinds);
    TLineStarts lines(text);
    TPendingNames names;
    TParamKind kind = pkDefault;
    // inType holds from ":" until the group ends. While it is set, tokens are only scanned for
    // brackets, since the type is taken as raw text.
    bool inType = false;
    size_t typeStart = 0;
    int bracketDepth = 0; // inside the type and default
    std::string storage;

    // The line number is read from the tokenizer at call time, so offsetOf is only right for the
    // current token.
    auto offsetOf = [&](size_t bytePos) { return lines.Offset(tokenizer->LineNr(), bytePos); };
    auto endGroup = [&](size_t end) {
        std::string_view dataType, defaultValue;
        if (inType) {
            if (bracketDepth != 0) IllegalParamList(text);
            dataType = RawSlice(text, typeStart, end, storage);
            // The first "=" splits type from default: "string = 'x'" gives type "string" and
            // default "'x'".
            size_t eq = dataType.find('=');
            if (eq != std::string_view::npos) {
                defaultValue = TrimView(dataType.substr(eq + 1));
                dataType = TrimView(dataType.substr(0, eq));
            }
        }
        // A group without names, such as a stray "var" before ";", reports nothing, but the kind
        // and type state still reset for the next group.
        if (!names.Empty()) sink.Group(kind, names.View(), dataType, defaultValue);
        names.Clear();
        kind = pkDefault;
        inType = false;
        bracketDepth = 0;
    };

    try {
        for (TTokenKind tokenKind; (tokenKind = tokenizer->NextToken()) != ttNone;) {
            std::string_view token = tokenizer->Token();
            if (tokenKind == ttIdent) {
                if (inType) continue;
                // A keyword sets the kind of the group being read, and any other identifier is a
                // name. The name is a view into text itself rather than the token, so it stays
                // valid until the group is reported.
                if (TParamKind keywordKind = PascalKeywordKind(token); keywordKind != pkDefault)
                    kind = keywordKind;
                else
                    names.Push(text.substr(offsetOf(tokenizer->TokenStartBytePos()), token.size()));
                continue;
            }
            if (tokenKind != ttSymbol) continue;
            // ";" is checked first, so it ends the group even inside brackets, where endGroup's
            // depth check then rejects the text: "A: array[0..1; B" fails.
            if (token == ";") {
                endGroup(offsetOf(tokenizer->TokenStartBytePos()));
            } else if (inType) {
                // A stray closing bracket would otherwise slip into the type text unnoticed.
                if (IsOpenBracket(token)) ++bracketDepth;
                if (IsCloseBracket(token) && --bracketDepth < 0) IllegalParamList(text);
            } else if (token == ":") {
                inType = true;
                // BytePos is past the colon, so the type slice starts after it.
                typeStart = offsetOf(tokenizer->BytePos());
            } else if (token == "[") {
                // Only outside a type does "[" start an attribute.
                sink.Attributes();
                SkipAttribute(*tokenizer);
            } else if (token != ",") {
                // Outside a type, only ",", ":", ";" and "[" may stand between names.
                IllegalParamList(text);
            }
        }
    } catch (const ETokenError&) {
        IllegalParamList(text);
    }
    // The last group has no ";", so it ends at the end of the text. A blank text has no names and
    // reports nothing.
    endGroup(text.size());
}

void TPascalParamParser::Parse(std::string_view text, TParamList& list) {
    // Clear also resets HasAttributes before the sink can set it again.
    list.Clear();
    TParamListSink sink(list);
    Parse(text, sink);
}

// Every parameter is "[attributes] modifiers type name [= default]"; the name is the last
// identifier before "=", "," or the end, the type the raw text before it.
void TCSharpParamParser::Parse(std::string_view text, TParamSink& sink) {
    auto tokenizer = std::make_unique<TCSharpTokenizer>(TTextString::Borrow(text));
    tokenizer->ReportNumbers = true;
    tokenizer->SetIgnoreSet(kSkippedKinds);
    TLineStarts lines(text);

    TParamKind kind = pkDefault;
    bool seen = false;    // anything of the current parameter was read
    bool started = false; // its type (or name) has begun
    bool lastWasName = false;
    bool inDefault = false;
    size_t typeStart = 0, nameStart = 0, nameLength = 0, defaultStart = 0;
    // depth counts open "(", "[" and "<" in the type, and open brackets in the default. A "," or
    // "=" separates only at depth 0.
    int depth = 0;
    int count = 0;
    std::string typeStorage, defaultStorage;

    auto offsetOf = [&](size_t bytePos) { return lines.Offset(tokenizer->LineNr(), bytePos); };
    auto endParam = [&](size_t end, bool atEnd) {
        // Only a text with nothing in it is an empty list. A trailing comma leaves seen false with
        // count above zero, so it fails.
        if (!seen && atEnd && count == 0) return; // an empty list
        // The last token before ",", "=" or the end must be an identifier at depth 0. A lone
        // identifier such as "x" becomes a name with an empty type.
        if (!seen || depth != 0 || !lastWasName) IllegalParamList(text);
        // The type is everything from its first token up to the name: for "params object[] args"
        // it is "object[]".
        std::string_view dataType = RawSlice(text, typeStart, nameStart, typeStorage);
        std::string_view defaultValue;
        if (inDefault) {
            defaultValue = RawSlice(text, defaultStart, end, defaultStorage);
            // An "=" with nothing after it is rejected.
            if (defaultValue.empty()) IllegalParamList(text);
        }
        std::string_view name = text.substr(nameStart, nameLength);
        // Each C# group has one name, and the span points at the local name only for the length of
        // the call.
        sink.Group(kind, std::span<const std::string_view>(&name, 1), dataType, defaultValue);
        ++count;
        kind = pkDefault;
        seen = started = lastWasName = inDefault = false;
    };

    try {
        for (TTokenKind tokenKind; (tokenKind = tokenizer->NextToken()) != ttNone;) {
            std::string_view token = tokenizer->Token();
            bool symbol = tokenKind == ttSymbol;
            // A comma at depth 0 ends the parameter even in a default, so "a = f(1, 2), b" splits
            // only after the ")".
            if (symbol && token == "," && depth == 0) {
                endParam(offsetOf(tokenizer->TokenStartBytePos()), false);
                continue;
            }
            if (inDefault) {
                // In a default only round and square brackets count, so "<" and ">" there are
                // compared values, not generic brackets.
                if (symbol && IsOpenBracket(token)) ++depth;
                if (symbol && IsCloseBracket(token) && --depth < 0) IllegalParamList(text);
                continue;
            }
            if (symbol && token == "=" && depth == 0) {
                inDefault = true;
                defaultStart = offsetOf(tokenizer->BytePos());
                continue;
            }
            // Attributes and modifiers are recognised only before the type begins. After that, "["
            // is part of the type and "ref" is read as an identifier.
            if (!started && symbol && token == "[") {
                seen = true;
                sink.Attributes();
                SkipAttribute(*tokenizer);
                continue;
            }
            if (!started && tokenKind == ttIdent) {
                // ParamKindOf matches exact keywords, so "Ref" is an identifier. Only the C#
                // modifiers are taken here; "const" and "var" fall through to the type.
                if (TParamKind modifier = ParamKindOf(token);
                    modifier == pkRef || modifier == pkOut || modifier == pkParams ||
                    modifier == pkThis) {
                    seen = true;
                    kind = modifier;
                    continue;
                }
            }
            size_t tokenStart = offsetOf(tokenizer->TokenStartBytePos());
            if (!started) typeStart = tokenStart;
            seen = started = true;
            // Every token updates lastWasName, so only the last identifier at depth 0 survives as
            // the name. In "ref int count" that is "count", while "int" set the type start.
            lastWasName = tokenKind == ttIdent && depth == 0;
            if (lastWasName) {
                nameStart = tokenStart;
                nameLength = token.size();
            }
            if (!symbol) continue;
            if (token == "<" || IsOpenBracket(token)) ++depth;
            // A ">>" token closes two generic levels, as in "Dictionary<int, List<int>> map",
            // whose inner "," stays at depth 1 and does not split.
            int closes = token == ">>" ? 2 : (token == ">" || IsCloseBracket(token)) ? 1 : 0;
            if ((depth -= closes) < 0) IllegalParamList(text);
        }
    } catch (const ETokenError&) {
        IllegalParamList(text);
    }
    // The end of the text closes the last parameter.
    endParam(text.size(), true);
}

void TCSharpParamParser::Parse(std::string_view text, TParamList& list) {
    list.Clear();
    TParamListSink sink(list);
    Parse(text, sink);
}

void ParseParams(std::string_view text, TSourceLanguageKind language, TParamSink& sink) {
    // Any language other than C# is read as Pascal.
    if (language == lanCSharp)
        TCSharpParamParser::Parse(text, sink);
    else
        TPascalParamParser::Parse(text, sink);
}

} // namespace wf

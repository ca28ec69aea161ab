#include "editing/pascal/pascal_param_detectors.h"

#include "common/text.h"
#include "common/utf8.h"
#include "engine/model/source_language.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <algorithm>

namespace wf {

namespace {

struct TToken {
    TTokenKind Kind;
    std::string Text;
    TTextPos Pos;
};

// The significant tokens of the lines: comments and directives left out.
std::vector<TToken> Tokens(const std::vector<std::string>& lines) {
    auto tok = TPascalTokenizer::CreateFromStrings(&lines);
    tok->SetIgnoreSet(KindSet({ttComment, ttDirective}));
    tok->AcceptInvalid = true;
    std::vector<TToken> out;
    for (TTokenKind k; (k = tok->NextToken()) != ttNone;)
        out.push_back(
            {k, std::string(tok->Token()), {tok->TokenStartLine() - 1, tok->TokenStartCol()}});
    return out;
}

bool Is(const TToken& t, std::string_view symbol) {
    return t.Kind == ttSymbol && t.Text == symbol;
}

// Whether the identifier at `i` is the base of an assignment target: followed by selectors
// (".Name", "[...]", "(...)", "^") and then ":=".
bool AssignedAt(const std::vector<TToken>& toks, size_t i) {
    size_t j = i + 1;
    while (j < toks.size()) {
        if (Is(toks[j], ":=")) return true;
        if (Is(toks[j], ".") && j + 1 < toks.size() && toks[j + 1].Kind == ttIdent) {
            j += 2;
        } else if (Is(toks[j], "^")) {
            ++j;
        } else if (Is(toks[j], "[") || Is(toks[j], "(")) {
            int depth = 0;
            for (; j < toks.size(); ++j) {
                if (Is(toks[j], "[") || Is(toks[j], "(")) ++depth;
                if (Is(toks[j], "]") || Is(toks[j], ")")) --depth;
                if (depth == 0) break;
            }
            ++j;
        } else {
            return false;
        }
    }
    return false;
}

// Words that end the value of an assignment: the end of its statement, or the bound of a for loop.
bool EndsStatement(std::string_view word) {
    for (const char* w :
         {"end", "else", "until", "do", "to", "downto", "then", "of", "except", "finally"})
        if (SameText(word, w)) return true;
    return false;
}

// Whether the value of the assignment whose target is at `i` reads the target itself
// ("X := X + 1").
bool ReadInValue(const std::vector<TToken>& toks, size_t i) {
    int depth = 0;
    for (size_t j = i + 2; j < toks.size(); ++j) {
        const TToken& t = toks[j];
        if (Is(t, "(") || Is(t, "[")) ++depth;
        if (Is(t, ")") || Is(t, "]")) --depth;
        if (depth <= 0 && (Is(t, ";") || (t.Kind == ttIdent && EndsStatement(t.Text))))
            return false;
        if (t.Kind == ttIdent && SameText(t.Text, toks[i].Text) && !Is(toks[j - 1], "."))
            return true;
    }
    return false;
}

// The source text from the start of one token to the end of another, lines joined by a blank.
std::string TextOf(const std::vector<std::string>& lines, const TToken& from, const TToken& to) {
    std::string out;
    for (int l = from.Pos.Line; l <= to.Pos.Line && l < int(lines.size()); ++l) {
        std::string_view line = lines[size_t(l)];
        size_t begin = l == from.Pos.Line ? utf8::OffsetOfIndex(line, size_t(from.Pos.Col - 1)) : 0;
        size_t end = l == to.Pos.Line
                         ? utf8::OffsetOfIndex(line, size_t(to.Pos.Col - 1)) + to.Text.size()
                         : line.size();
        if (!out.empty()) out += ' ';
        out += Trim(line.substr(begin, std::min(end, line.size()) - std::min(begin, line.size())));
    }
    return out;
}

} // namespace

TPascalParamDetector::TPascalParamDetector(const std::vector<std::string>& lines, TTextPos start,
                                           TTextPos end) {
    const std::vector<TToken> toks = Tokens(lines);
    for (size_t i = 0; i < toks.size(); ++i) {
        const TToken& t = toks[i];
        if (t.Kind != ttIdent || TPascalIdentValidator::IsReservedWord(t.Text)) continue;
        if (i > 0 && Is(toks[i - 1], ".")) continue; // a member, not a variable
        if (!t.Text.empty() && std::isdigit(static_cast<unsigned char>(t.Text[0]))) continue;
        TIdentUsage& u = usages_[UpperCase(t.Text)];
        if (u.Name.empty()) u.Name = t.Text;
        const bool assigned = AssignedAt(toks, i);
        // A selector's own identifiers ("A[I] := ...") are read; only the base is assigned.
        if (t.Pos < start) {
            (assigned ? u.AssignedBefore : u.ReadBefore) = true;
        } else if (t.Pos < end) {
            if (u.FirstInside.Line < 0) {
                u.FirstInside = t.Pos;
                // "X := X + 1" reads X first; only a plain target counts as assigned first.
                u.AssignedFirstInside = assigned && i + 1 < toks.size() && Is(toks[i + 1], ":=") &&
                                        !ReadInValue(toks, i);
            }
            (assigned ? u.AssignedInside : u.ReadInside) = true;
            if (assigned && !(i + 1 < toks.size() && Is(toks[i + 1], ":=")))
                u.ReadInside = true; // "A[I] := V" changes part of A and keeps the rest
        } else {
            (assigned ? u.AssignedAfter : u.ReadAfter) = true;
        }
    }
}

const TIdentUsage* TPascalParamDetector::Find(const std::string& name) const {
    auto it = usages_.find(UpperCase(name));
    return it == usages_.end() ? nullptr : &it->second;
}

std::vector<TDetectedParam> TPascalValueParamParser::Parameters(
    const TPascalParamDetector& detector,
    const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<TDetectedParam> out;
    for (const auto& [name, type] : variables) {
        const TIdentUsage* u = detector.Find(name);
        if (!u || (!u->ReadInside && !u->AssignedInside)) continue;
        TDetectedParam p{name, type, ppkValue};
        const bool neededAfter = u->ReadAfter;
        const bool valueComesIn = !u->AssignedFirstInside && (u->ReadInside || !u->AssignedInside);
        if (u->AssignedInside && neededAfter)
            p.Kind = valueComesIn ? ppkVar : ppkOut;
        else if (u->AssignedFirstInside && !neededAfter)
            p.Kind = ppkLocal;
        else
            p.Kind = ppkValue;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<TAssignment>
TPascalAssignmentAnalyzer::Assignments(const std::vector<std::string>& lines) {
    const std::vector<TToken> toks = Tokens(lines);
    std::vector<TAssignment> out;
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].Kind != ttIdent || (i > 0 && Is(toks[i - 1], "."))) continue;
        if (TPascalIdentValidator::IsReservedWord(toks[i].Text) || !AssignedAt(toks, i)) continue;
        TAssignment a;
        a.Target = toks[i].Text;
        a.Pos = toks[i].Pos;
        size_t j = i;
        for (; j < toks.size() && !Is(toks[j], ":="); ++j) a.TargetText += toks[j].Text;
        // The value runs to the end of the statement: ";" or a word that ends it, outside
        // brackets.
        int depth = 0;
        const size_t first = j + 1;
        size_t last = first;
        for (++j; j < toks.size(); ++j) {
            const TToken& t = toks[j];
            if (Is(t, "(") || Is(t, "[")) ++depth;
            if (Is(t, ")") || Is(t, "]")) --depth;
            if (depth <= 0 && (Is(t, ";") || (t.Kind == ttIdent && EndsStatement(t.Text)))) break;
            last = j + 1;
        }
        if (last > first) a.Value = TextOf(lines, toks[first], toks[last - 1]);
        out.push_back(std::move(a));
        i = j;
    }
    return out;
}

bool TPascalAssignmentAnalyzer::IsSingleExpression(const std::vector<std::string>& lines) {
    static const char* const kStatementWords[] = {
        "array", "asm",    "begin",   "case",  "const", "do",   "downto", "else",
        "end",   "except", "finally", "for",   "goto",  "if",   "raise",  "repeat",
        "then",  "to",     "try",     "until", "var",   "while"};
    for (const TToken& t : Tokens(lines)) {
        if (Is(t, ":=")) return false;
        if (t.Kind == ttIdent)
            for (const char* w : kStatementWords)
                if (SameText(t.Text, w)) return false;
    }
    return true;
}

} // namespace wf

/*
 * Runs a Pascal source through its compiler directives and yields only the tokens of active code.
 * A stack of sources holds the main text and any open include files, each with its own tokenizer.
 * NextToken reads from the top source, hands directives to ProcessDirective and pops include files
 * once they are finished. Switches change the compiler context directly, while conditionals push
 * and pop entries on conditions_, whose top entry decides active_. Errors go to OnError when it is
 * set and are otherwise thrown as ECompilationConditionError.
 */
#include "analysis/preprocessor.h"

#include "common/format.h"
#include "common/text.h"

#include <charconv>

namespace wf {

namespace {

std::unique_ptr<TPascalTokenizer> MakeTokenizer(std::string_view text) {
    auto t = TPascalTokenizer::CreateFromView(text);
    t->SetIgnoreSet(KindSet({ttComment}));
    t->AcceptInvalid = true;
    t->ReportNumbers = true;
    t->AmpersandIdents = true;
    return t;
}

// Bytes from 0x80 upwards count as identifier characters, so multi-byte UTF-8 names are not cut
// apart.
bool IsIdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The operand of a directive: the text after its name, trimmed.
std::string_view OperandOf(std::string_view directiveText) {
    // For example, OperandOf("I 'My File.inc' ") gives "'My File.inc'".
    std::string_view s = TrimLeftView(directiveText);
    size_t i = 0;
    while (i < s.size() && IsIdentChar(s[i])) ++i;
    return TrimView(s.substr(i));
}

} // namespace

TPascalPreprocessor::TPascalPreprocessor(std::string sourceText, std::string fileName) {
    PushSource(std::move(sourceText), std::move(fileName));
}

TPascalPreprocessor::~TPascalPreprocessor() = default;

void TPascalPreprocessor::PushSource(std::string text, std::string fileName) {
    TSource s;
    // The text lives on the heap because the tokenizer reads a view of it. When sources_ grows,
    // moving a TSource moves the pointer, not the characters, so the view stays valid; a short
    // string moved in place would not keep it valid.
    s.text = std::make_unique<std::string>(std::move(text));
    s.tokenizer = MakeTokenizer(*s.text);
    s.fileName = std::move(fileName);
    sources_.push_back(std::move(s));
}

TTokenKind TPascalPreprocessor::NextToken() {
    for (;;) {
        TTokenKind k = current().NextToken();
        if (k == ttNone) {
            // An exhausted include file returns control to the file that included it; only the end
            // of the main source ends the token stream.
            if (sources_.size() > 1) {
                sources_.pop_back();
                continue;
            }
            return ttNone;
        }
        if (k == ttDirective) {
            if (ProcessDirective(current().Token())) continue;
            // Unhandled directives in active code reach the caller only when
            // ReturnUnhandledDirectives is set. In inactive code, every token is dropped, whether
            // or not it is a directive.
            if (active_ && ReturnUnhandledDirectives) return k;
            continue;
        }
        if (active_) return k;
    }
}

bool TPascalPreprocessor::ReadQualifiedIdent(std::string& name) {
    if (NextToken() != ttIdent) return false;
    name.assign(Token());
    // The loop reads one token past the name, so after a successful return Token() holds whatever
    // follows the name.
    while (NextToken() == ttSymbol && Token() == ".") {
        if (NextToken() != ttIdent) return false;
        name += '.';
        name.append(Token());
    }
    return true;
}

bool TPascalPreprocessor::ExpectSymbol(std::string_view s) {
    return NextToken() == ttSymbol && Token() == s;
}

void TPascalPreprocessor::Error(const std::string& text) {
    std::string msg = Format("%s at line %d; column %d\r\n%s", text, current().LineNr(),
                             current().Col(), std::string(TrimView(current().Line())));
    // When OnError returns normally, callers still treat the directive as handled and carry on.
    if (OnError) {
        OnError(msg);
        return;
    }
    throw ECompilationConditionError(msg);
}

bool TPascalPreprocessor::ProcessDirective(std::string_view tokenText) {
    std::string_view inner = tokenText;
    // Only "{$...}" and "(*$...*)" are directives; the closing delimiter is stripped when it is
    // present.
    if (inner.starts_with("{$")) {
        inner.remove_prefix(2);
        if (inner.ends_with("}")) inner.remove_suffix(1);
    } else if (inner.starts_with("(*$")) {
        inner.remove_prefix(3);
        if (inner.ends_with("*)")) inner.remove_suffix(2);
    } else {
        return false;
    }
    if (inner.size() < 2) return false;
    // Matching uses the upper-cased text. The original text is kept for file names, whose case
    // matters on disk.
    const std::string upper = UpperCase(inner);
    if (ProcessSwitchList(upper)) return true;
    return ProcessNamedDirective(upper, inner);
}

// --- Switches

bool TPascalPreprocessor::ProcessSwitchList(std::string_view text) {
    if (!ParseSwitch(text)) return false;
    // Switches are two characters each, separated by commas: "R+,Q-" sets R, then continues at
    // "Q-". Anything else after the first switch is ignored.
    while (text.size() > 3 && text[2] == ',') {
        text.remove_prefix(3);
        if (!ParseSwitch(text)) break;
    }
    return true;
}

bool TPascalPreprocessor::ParseSwitch(std::string_view text) {
    if (text.size() < 2) return false;
    const char letter = text[0];
    const char value = text[1];
    if (letter < 'A' || letter > 'Z') return false;
    int newValue = -1;
    // A and Z take sizes. "A+" means 8 and "Z+" means 4, "-" means 1, and digits give the size
    // directly.
    if (letter == 'A') {
        switch (value) {
        case '+':
        case '8': newValue = 8; break;
        case '-':
        case '1': newValue = 1; break;
        case '2': newValue = 2; break;
        case '4': newValue = 4; break;
        }
    } else if (letter == 'Z') {
        switch (value) {
        case '+':
        case '4': newValue = 4; break;
        case '-':
        case '1': newValue = 1; break;
        case '2': newValue = 2; break;
        }
    } else if (value == '+') {
        newValue = 1;
    } else if (value == '-') {
        newValue = 0;
    } else if (letter == 'Y' && value == 'D') {
        newValue = 'D';
    }
    if (newValue < 0) return false;
    // In inactive code a valid switch is still consumed, but the context is left unchanged.
    if (active_) context_.SetSwitches(letter, static_cast<uint8_t>(newValue));
    return true;
}

bool TPascalPreprocessor::ProcessLongSwitch(char letter, TVlmBaseTokenizer& t) {
    const bool sized = letter == 'A' || letter == 'Z';
    TTokenKind k = t.NextToken();
    if (k == ttIdent && (t.Token() == "ON" || t.Token() == "OFF")) {
        const bool on = t.Token() == "ON";
        // ON gives the largest size (8 for A, 4 for Z), and OFF gives 1.
        if (sized)
            context_.SetSwitches(letter, on ? (letter == 'A' ? 8 : 4) : 1);
        else
            context_.SetSwitches(letter, on ? 1 : 0);
        return true;
    }
    if (k == ttNumber && sized) {
        std::string_view n = t.Token();
        if (n == "1" || n == "2" || n == "4") {
            context_.SetSwitches(letter, static_cast<uint8_t>(n[0] - '0'));
            return true;
        }
        // For Z, a size of 8 is capped at 4.
        if (n == "8") {
            context_.SetSwitches(letter, letter == 'A' ? 8 : 4);
            return true;
        }
    }
    return false;
}

// --- Named directives

void TPascalPreprocessor::Push(bool condition, TConditionKind kind) {
    // A new level starts both active and taken when its condition holds. The last value records
    // whether the enclosing code was active.
    conditions_.push_back({condition, condition, kind, active_});
    UpdateActive();
}

void TPascalPreprocessor::Pop() {
    conditions_.pop_back();
    UpdateActive();
}

void TPascalPreprocessor::UpdateActive() {
    // Only the top entry is consulted because its outerActive already includes every enclosing
    // level. Inside a false IFDEF, a true inner IFDEF therefore stays inactive.
    active_ = conditions_.empty() || (conditions_.back().outerActive && conditions_.back().active);
}

bool TPascalPreprocessor::EvaluateTerm(const std::string& term) const {
    // Terms arrive upper-cased and without blanks, for example "DEFINED(DEBUG)". The eight
    // characters of "DEFINED(" and the final ")" are stripped.
    if (StartsWithText(term, "DEFINED(")) {
        std::string_view rest = std::string_view(term).substr(8);
        if (rest.ends_with(")")) rest.remove_suffix(1);
        return context_.GetIsDefined(TrimView(rest));
    }
    if (SameText(term, "True")) return true;
    if (context_.IsTrueExpression(term)) return true;
    if (StartsWithText(term, "CompilerVersion")) {
        std::string_view rest = std::string_view(term).substr(15);
        // Two-character operators are tried first, so "<=20" is not read as "<" followed by "=20".
        static constexpr std::string_view ops[] = {"<=", "<>", ">=", "<", "=", ">"};
        for (std::string_view op : ops) {
            if (!rest.starts_with(op)) continue;
            std::string_view num = rest.substr(op.size());
            double n = 0;
            auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
            // The whole rest must be a number. Anything else, or zero, makes the term false. For
            // example, "COMPILERVERSION>=20" holds when the compiler's version number is at least
            // 20.
            if (ec != std::errc() || end != num.data() + num.size() || n == 0) return false;
            const double v = CompilerVersionInfo(context_.CompilerVersion()).Number;
            if (op == "<=") return v <= n;
            if (op == "<>") return v != n;
            if (op == ">=") return v >= n;
            if (op == "<") return v < n;
            if (op == "=") return v == n;
            return v > n;
        }
    }
    return false;
}

bool TPascalPreprocessor::EvaluateExpression(TVlmBaseTokenizer& t) {
    TBooleanExpressionEvaluator evaluator(t);
    // Evaluate reads the directive's tokenizer to its end, so the whole rest of the directive is
    // the expression.
    evaluator.OnTerm = [this](const std::string& term) { return EvaluateTerm(term); };
    return evaluator.Evaluate();
}

bool TPascalPreprocessor::ProcessNamedDirective(std::string_view upper, std::string_view original) {
    auto t = MakeTokenizer(upper);
    if (t->NextToken() != ttIdent) return false;
    const std::string name(t->Token());

    // Conditionals are followed whether or not the code is active, so that they pair up.
    if (name == "IFDEF" || name == "IFNDEF") {
        const bool ifdef = name == "IFDEF";
        if (t->NextToken() != ttIdent) {
            Error(ifdef ? "Bad IFDEF condition" : "Bad IFNDEF condition");
            return true;
        }
        const bool defined = context_.GetIsDefined(t->Token());
        Push(ifdef ? defined : !defined, ifdef ? ckIfdef : ckIfndef);
        return true;
    }
    if (name == "IFOPT") {
        if (t->NextToken() != ttIdent || t->Token().size() != 1 || t->Token()[0] < 'A' ||
            t->Token()[0] > 'Z') {
            Error("Bad IFOPT condition");
            return true;
        }
        const char letter = t->Token()[0];
        if (t->NextToken() != ttSymbol || (t->Token() != "+" && t->Token() != "-")) {
            Error("Bad IFOPT condition");
            return true;
        }
        // The switch must hold exactly 1 for "+" and 0 for "-"; "IFOPT R+" is true only when R is
        // 1.
        Push(context_.GetSwitches(letter) == (t->Token() == "+" ? 1 : 0), ckIfopt);
        return true;
    }
    if (name == "IF") {
        bool value = false;
        try {
            value = EvaluateExpression(*t);
        } catch (const ECompilationConditionError& e) {
            Push(false, ckIf); // keeps the matching IFEND paired
            Error(e.what());
            return true;
        }
        Push(value, ckIf);
        return true;
    }
    if (name == "ELSEIF") {
        if (conditions_.empty() || conditions_.back().kind != ckIf) {
            Error("Unmatched ELSEIF");
            return true;
        }
        TCondition& top = conditions_.back();
        // Once a branch has been taken, later ELSEIFs are not evaluated and stay inactive. A
        // failed evaluation leaves the branch inactive and not taken.
        if (!top.taken) {
            bool value = false;
            try {
                value = EvaluateExpression(*t);
            } catch (const ECompilationConditionError& e) {
                top.active = false;
                UpdateActive();
                Error(e.what());
                return true;
            }
            top.active = top.taken = value;
        } else {
            top.active = false;
        }
        UpdateActive();
        return true;
    }
    if (name == "ELSE") {
        if (conditions_.empty()) {
            Error("Unmatched ELSE");
            return true;
        }
        TCondition& top = conditions_.back();
        // ELSE may follow any kind of conditional. It is active only if no branch before it was
        // taken, so a second ELSE is inactive.
        if (!top.taken)
            top.taken = top.active = true;
        else
            top.active = false;
        UpdateActive();
        return true;
    }
    if (name == "ENDIF") {
        // From XE4 on the compiler closes $IF with $ENDIF as well; earlier ones want $IFEND.
        if (conditions_.empty() ||
            (conditions_.back().kind == ckIf && context_.CompilerVersion() < dcmpDelphiXE4Win32)) {
            Error("Unmatched conditional define");
            return true;
        }
        Pop();
        return true;
    }
    if (name == "IFEND") {
        if (conditions_.empty() || conditions_.back().kind != ckIf) {
            Error("Unmatched conditional define");
            return true;
        }
        Pop();
        return true;
    }

    // Other directives in inactive code are left unhandled, and NextToken then drops them along
    // with the rest of the inactive code.
    if (!active_) return false;

    if (name == "DEFINE" || name == "UNDEF") {
        if (t->NextToken() == ttIdent) {
            context_.SetIsDefined(t->Token(), name == "DEFINE");
            return true;
        }
    } else if (name == "INCLUDE" || name == "I") {
        // The operand comes from the original text, so the file name keeps its case.
        std::string_view operand = OperandOf(original);
        if (!operand.empty()) return Include(operand);
    }
    // Long switch names map to their letter, and ProcessLongSwitch then reads ON, OFF or a size.
    if (char letter = TCompilerContext::LetterOfLongSwitchName(name))
        return ProcessLongSwitch(letter, *t);
    return false;
}

bool TPascalPreprocessor::Include(std::string_view operand) {
    std::string fileName;
    if (operand.starts_with("'")) {
        if (!UnquotePascal(operand, fileName)) fileName = Trim(operand.substr(1));
    } else {
        fileName = std::string(operand);
    }
    // Without OnInclude the directive is consumed and nothing is read.
    if (fileName.empty() || !OnInclude) return true;
    // "{$I %DATE%}" and the like insert compiler information, not a file.
    if (fileName.size() > 2 && fileName.front() == '%' && fileName.back() == '%') return true;
    // sources_ includes the main source, so at most kMaxIncludeDepth include files are open at
    // once.
    if (sources_.size() > kMaxIncludeDepth) {
        Error(Format("Include file \"%s\" nested too deeply", fileName));
        return true;
    }
    if (includeCount_ >= kMaxIncludeCount) {
        // The first include over the limit is reported. The post-increment moves the count past
        // the limit, so later includes are skipped silently.
        if (includeCount_++ == kMaxIncludeCount)
            Error(Format("Include file \"%s\" not read: more than %d include files read for one "
                         "source; the rest are skipped",
                         fileName, static_cast<int>(kMaxIncludeCount)));
        return true;
    }
    // The count rises before the read, so includes that OnInclude fails to read still count.
    ++includeCount_;
    TIncludedFile file;
    if (!OnInclude(fileName, file)) return true;
    // Comparing with every open source catches indirect loops, such as A including B including A,
    // not only a file that includes itself. Sources without a name are skipped.
    for (const auto& s : sources_) {
        if (!s.fileName.empty() && s.fileName == file.FileName) {
            Error(Format("Include file \"%s\" includes itself", file.FileName));
            return true;
        }
    }
    PushSource(std::move(file.Text), std::move(file.FileName));
    return true;
}

} // namespace wf

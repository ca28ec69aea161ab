#include "engine/model/source_language.h"

#include "common/text.h"
#include "common/utf8.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <algorithm>
#include <array>

namespace wf {

std::atomic<bool> g_EmptyParens{false};

namespace {

constexpr std::array<std::string_view, 69> kPascalReservedWords = {"and",
                                                                   "array",
                                                                   "as",
                                                                   "asm",
                                                                   "begin",
                                                                   "case",
                                                                   "class",
                                                                   "const",
                                                                   "constructor",
                                                                   "destructor",
                                                                   "dispinterface",
                                                                   "div",
                                                                   "do",
                                                                   "downto",
                                                                   "else",
                                                                   "end",
                                                                   "except",
                                                                   "exports",
                                                                   "file",
                                                                   "final",
                                                                   "finalization",
                                                                   "finally",
                                                                   "for",
                                                                   "function",
                                                                   "goto",
                                                                   "if",
                                                                   "implementation",
                                                                   "in",
                                                                   "inherited",
                                                                   "initialization",
                                                                   "inline",
                                                                   "interface",
                                                                   "is",
                                                                   "label",
                                                                   "library",
                                                                   "mod",
                                                                   "nil",
                                                                   "not",
                                                                   "object",
                                                                   "of",
                                                                   "or",
                                                                   "out",
                                                                   "packed",
                                                                   "procedure",
                                                                   "program",
                                                                   "property",
                                                                   "raise",
                                                                   "record",
                                                                   "repeat",
                                                                   "resourcestring",
                                                                   "sealed",
                                                                   "set",
                                                                   "shl",
                                                                   "shr",
                                                                   "static",
                                                                   "string",
                                                                   "then",
                                                                   "threadvar",
                                                                   "to",
                                                                   "try",
                                                                   "type",
                                                                   "unit",
                                                                   "unsafe",
                                                                   "until",
                                                                   "uses",
                                                                   "var",
                                                                   "while",
                                                                   "with",
                                                                   "xor"};

constexpr std::array<std::string_view, 77> kCSharpKeywords = {
    "abstract", "as",         "base",    "bool",     "break",     "byte",     "case",
    "catch",    "char",       "checked", "class",    "const",     "continue", "decimal",
    "default",  "delegate",   "do",      "double",   "else",      "enum",     "event",
    "explicit", "extern",     "false",   "finally",  "fixed",     "float",    "for",
    "foreach",  "goto",       "if",      "implicit", "in",        "int",      "interface",
    "internal", "is",         "lock",    "long",     "namespace", "new",      "null",
    "object",   "operator",   "out",     "override", "params",    "private",  "protected",
    "public",   "readonly",   "ref",     "return",   "sbyte",     "sealed",   "short",
    "sizeof",   "stackalloc", "static",  "string",   "struct",    "switch",   "this",
    "throw",    "true",       "try",     "typeof",   "uint",      "ulong",    "unchecked",
    "unsafe",   "ushort",     "using",   "virtual",  "void",      "volatile", "while"};

bool IsIdentStart(char32_t c) {
    return c == '_' || utf8::IsLetter(c);
}
bool IsIdentPart(char32_t c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsIdentText(std::string_view s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size();) {
        int len = 1;
        char32_t c = utf8::Decode(s, i, len);
        if (i == 0 ? !IsIdentStart(c) : !IsIdentPart(c)) return false;
        i += size_t(len);
    }
    return true;
}

TPascalIdentValidator g_PascalValidator;
TPascalGenericsIdentValidator g_PascalGenericsValidator;
TCSharp1IdentValidator g_CSharpValidator;

} // namespace

// --- Validators

bool TPascalIdentValidator::IsReservedWord(std::string_view word) {
    // The parser asks for every field name: plain ASCII words take a binary search over the
    // sorted table; anything else may case-fold onto a reserved word and is compared in full.
    static const auto sorted = [] {
        auto words = kPascalReservedWords;
        std::sort(words.begin(), words.end());
        return words;
    }();
    constexpr size_t kLongest = 14; // "implementation", "resourcestring"
    char lower[kLongest];
    if (word.size() <= kLongest) {
        bool ascii = true;
        for (size_t i = 0; i < word.size() && ascii; ++i) {
            const auto c = static_cast<unsigned char>(word[i]);
            ascii = c < 0x80;
            lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        if (ascii) {
            const std::string_view key(lower, word.size());
            return std::binary_search(sorted.begin(), sorted.end(), key);
        }
    } else if (utf8::IsAscii(word)) {
        return false;
    }
    for (auto w : kPascalReservedWords)
        if (SameText(w, word)) return true;
    return false;
}

bool TPascalIdentValidator::IsPlainIdent(std::string_view name) {
    return IsIdentText(name) && !IsReservedWord(name);
}

bool TPascalIdentValidator::IsValidIdent(std::string_view name) const {
    return IsPlainIdent(name);
}

bool TPascalGenericsIdentValidator::IsValidIdent(std::string_view name) const {
    size_t lt = name.find('<');
    if (lt == std::string_view::npos) return IsPlainIdent(name);
    if (name.back() != '>' || !IsPlainIdent(name.substr(0, lt))) return false;
    std::string_view params = name.substr(lt + 1, name.size() - lt - 2);
    for (const auto& p : Split(params, ','))
        if (!IsPlainIdent(TrimView(p))) return false;
    return true;
}

bool TCSharp1IdentValidator::IsKeyword(std::string_view word) {
    return std::find(kCSharpKeywords.begin(), kCSharpKeywords.end(), word) != kCSharpKeywords.end();
}

bool TCSharp1IdentValidator::IsValidIdent(std::string_view name) const {
    if (!name.empty() && name[0] == '@') return IsIdentText(name.substr(1));
    return IsIdentText(name) && !IsKeyword(name);
}

// --- TSourceLanguage

bool TSourceLanguage::SameNames(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? a == b : SameText(a, b);
}

int TSourceLanguage::CompareNames(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

const TIdentifierValidator& TSourceLanguage::Validator() const {
    return g_PascalValidator;
}

TClassifierKind TSourceLanguage::Classifier(TClassKind kind) const {
    return TDelphiClassifierKind(kind, dlmDelphiXE5Win32);
}

std::string TSourceLanguage::UsesClauseText(const std::vector<std::string>& units) const {
    return Join(units, ", ");
}

void TSourceLanguage::AddObserver(TLanguageObserver* observer) {
    std::lock_guard lock(observersLock_);
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TSourceLanguage::RemoveObserver(TLanguageObserver* observer) {
    std::lock_guard lock(observersLock_);
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TSourceLanguage::NotifyObservers() {
    std::vector<TLanguageObserver*> copy;
    {
        std::lock_guard lock(observersLock_);
        copy = observers_;
    }
    for (auto* o : copy) o->LanguageChanged(*this);
}

// --- TPascalLanguage

std::atomic<TDelphiLanguageMode> TPascalLanguage::mode_{dlmDelphiXE5Win32};

namespace {
// The tokenizer globals must agree with the default mode before any tokenizer runs.
const bool kGlobalsApplied = (TPascalLanguage::ApplyModeGlobals(dlmDelphiXE5Win32), true);
} // namespace

TPascalLanguage::TPascalLanguage() : TSourceLanguage(lanPascal, false) {
    (void)kGlobalsApplied;
    ApplyModeGlobals(LanguageMode());
}

bool TPascalLanguage::GenericsInMode(TDelphiLanguageMode m) {
    return (m >= dlmD2009Win32 && m <= dlmDelphiXE7Win32) || m == dlmDelphiDotNet2;
}

void TPascalLanguage::ApplyModeGlobals(TDelphiLanguageMode mode) {
    g_AmpersandIdents.store(AmpersandInMode(mode), std::memory_order_relaxed);
    g_GenericsEnabled.store(GenericsInMode(mode), std::memory_order_relaxed);
}

void TPascalLanguage::SetLanguageMode(TDelphiLanguageMode mode) {
    if (mode_.exchange(mode) == mode) return;
    ApplyModeGlobals(mode);
    NotifyObservers();
}

bool TPascalLanguage::DotNetSyntax() const {
    return IsDotNetMode();
}

void TPascalLanguage::SetDotNetSyntax(bool on) {
    SetLanguageMode(on ? dlmDelphiDotNet2 : dlmDelphiXE5Win32);
}

const TIdentifierValidator& TPascalLanguage::Validator() const {
    if (GenericsInMode(LanguageMode())) return g_PascalGenericsValidator;
    return g_PascalValidator;
}

TVisibilities TPascalLanguage::AvailableVisibilities() const {
    if (IsDelphi7())
        return TVisibilities(0xFF &
                             ~(VisibilityBit(scStrictPrivate) | VisibilityBit(scStrictProtected)));
    return 0xFF;
}

THintDirectives TPascalLanguage::AvailableHintDirectives() const {
    return IsDelphi7() ? THintDirectives(0x07) : THintDirectives(0x0F);
}

TClassifierKind TPascalLanguage::Classifier(TClassKind kind) const {
    return TDelphiClassifierKind(kind, LanguageMode());
}

// --- TCSharpLanguage

void TCSharpLanguage::SetLanguageMode(TCSharpLanguageMode mode) {
    if (mode_.exchange(mode) == mode) return;
    NotifyObservers();
}

std::string TCSharpLanguage::ModifiersOrder() const {
    std::lock_guard lock(textLock_);
    return modifiersOrder_;
}

void TCSharpLanguage::SetModifiersOrder(std::string order) {
    {
        std::lock_guard lock(textLock_);
        if (modifiersOrder_ == order) return;
        modifiersOrder_ = std::move(order);
    }
    NotifyObservers();
}

const TIdentifierValidator& TCSharpLanguage::Validator() const {
    return g_CSharpValidator;
}

TClassifierKind TCSharpLanguage::Classifier(TClassKind kind) const {
    return TCSharpClassifierKind(kind);
}

// --- Instances

TPascalLanguage& PascalLanguage() {
    static TPascalLanguage instance;
    return instance;
}

TCSharpLanguage& CSharpLanguage() {
    static TCSharpLanguage instance;
    return instance;
}

TSourceLanguage& DefaultLanguage() {
    static TSourceLanguage instance(lanUndefined, false);
    return instance;
}

TSourceLanguage& LanguageOf(TSourceLanguageKind kind) {
    switch (kind) {
    case lanPascal: return PascalLanguage();
    case lanCSharp: return CSharpLanguage();
    default: return DefaultLanguage();
    }
}

} // namespace wf

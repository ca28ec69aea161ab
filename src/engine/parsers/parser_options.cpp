/*
 * Stores per-language parser settings. Flags and the comment mode sit in atomics and need no lock,
 * while the string settings (signature, extension list) are read and written under the shared
 * SettingsLock. SetProperty parses and range-checks text before calling the setters, and
 * GetProperties writes the values back in the same text form. Snapshot copies what an explorer
 * needs into a plain struct. The Delphi subclass adds FixEvents and routes two settings to the
 * Pascal language object.
 */
#include "engine/parsers/parser_options.h"

#include "common/text.h"
#include "engine/model/source_language.h"

#include <algorithm>

namespace wf {

// A function-local static, so the mutex exists before any caller first uses it; being recursive,
// it may be locked again by code that already holds it.
std::recursive_mutex& SettingsLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<uint8_t> g_ExplorerFlags{0};

std::string_view DefaultFileExtensions(TSourceLanguageKind kind) {
    switch (kind) {
    case lanPascal: return "pas;pp;dpr;dpk;lpr;inc";
    case lanCSharp: return "cs";
    default: return "";
    }
}

namespace {

// Accepts True/False in any case, or 1/0; for anything else out is left untouched and false is
// returned.
bool ParseBool(std::string_view v, bool& out) {
    if (SameText(v, "True") || v == "1") return out = true, true;
    if (SameText(v, "False") || v == "0") return out = false, true;
    return false;
}

// Accepts decimal digits only, with no sign or blanks. Fails as soon as the running value exceeds
// hi; for example, "12" with hi 3 fails at 12. A value below lo fails at the end, and out is
// written only on success.
bool ParseInt(std::string_view v, int lo, int hi, int& out) {
    if (v.empty()) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        if (n > hi) return false;
    }
    if (n < lo) return false;
    out = n;
    return true;
}

} // namespace

TModuleExplorerOptions::TModuleExplorerOptions(TSourceLanguageKind kind,
                                               std::string_view defaultExtensions)
    : kind_(kind) {
    SetFileExtensions(defaultExtensions);
}

std::string TModuleExplorerOptions::CommentSignature() const {
    std::lock_guard lock(SettingsLock());
    return commentSignature_;
}

void TModuleExplorerOptions::SetCommentSignature(std::string s) {
    std::lock_guard lock(SettingsLock());
    commentSignature_ = std::move(s);
}

std::string TModuleExplorerOptions::FileExtensions() const {
    std::lock_guard lock(SettingsLock());
    return Join(fileExtensions_, ";");
}

// "*.pas" and ".pas" both become "pas". One star, then one dot, is removed in that order, so
// ".*pas" becomes "*pas"; trimming comes last.
std::string TModuleExplorerOptions::StripExtension(std::string_view word) {
    if (!word.empty() && word.front() == '*') word.remove_prefix(1);
    if (!word.empty() && word.front() == '.') word.remove_prefix(1);
    return Trim(word);
}

// The loop runs one past the end so the last word is flushed; each separator closes a word, and
// empty words from ";;" or doubled blanks are dropped. For example, "*.pas; .inc,dpr" gives pas,
// inc, dpr. The list is built without the lock and swapped in under it.
void TModuleExplorerOptions::SetFileExtensions(std::string_view text) {
    std::vector<std::string> list;
    size_t start = 0;
    auto isSeparator = [](char c) { return c == ';' || c == ',' || c == ' ' || c == '\t'; };
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        std::string ext = StripExtension(text.substr(start, i - start));
        if (!ext.empty()) list.push_back(std::move(ext));
        start = i + 1;
    }
    std::lock_guard lock(SettingsLock());
    fileExtensions_ = std::move(list);
}

// The query is stripped the same way as the stored words, so ".PAS" matches "pas" through the
// case-insensitive compare; an empty extension never matches.
bool TModuleExplorerOptions::HandlesExtension(std::string_view ext) const {
    std::string stripped = StripExtension(ext);
    if (stripped.empty()) return false;
    std::lock_guard lock(SettingsLock());
    return std::any_of(fileExtensions_.begin(), fileExtensions_.end(),
                       [&](const std::string& e) { return SameText(e, stripped); });
}

void TModuleExplorerOptions::Snapshot(TExplorerOptionsSnapshot& s) const {
    s.CommentAssociationMode = CommentAssociationMode();
    s.CommentSignature = CommentSignature();
    s.CompressParams = CompressParams();
    s.DetailedMetaDataHints = DetailedMetaDataHints();
    s.EmptyLineUnassociatesComment = EmptyLineUnassociatesComment();
}

void TModuleExplorerOptions::GetProperties(TPropertyList& t) const {
    t.emplace_back("CommentAssociationMode", std::to_string(int(CommentAssociationMode())));
    t.emplace_back("CommentSignature", CommentSignature());
    t.emplace_back("CompressParams", BoolText(CompressParams()));
    t.emplace_back("DetailedMetaDataHints", BoolText(DetailedMetaDataHints()));
    t.emplace_back("EmptyLineUnassociatesComment", BoolText(EmptyLineUnassociatesComment()));
    t.emplace_back("FileExtensions", FileExtensions());
}

// For CommentAssociationMode, a number outside 0..camSignUnassociate falls through to the later
// tests, and each of them fails for that name. The boolean names are reached only when the value
// parses as a bool.
bool TModuleExplorerOptions::SetProperty(std::string_view name, std::string_view value) {
    bool b = false;
    int n = 0;
    if (name == "CommentAssociationMode" && ParseInt(value, 0, camSignUnassociate, n))
        return SetCommentAssociationMode(TCommentAssociationMode(n)), true;
    if (name == "CommentSignature") return SetCommentSignature(std::string(value)), true;
    if (name == "FileExtensions") return SetFileExtensions(value), true;
    if (!ParseBool(value, b)) return false;
    if (name == "CompressParams") return SetCompressParams(b), true;
    if (name == "DetailedMetaDataHints") return SetDetailedMetaDataHints(b), true;
    if (name == "EmptyLineUnassociatesComment") return SetEmptyLineUnassociatesComment(b), true;
    return false;
}

// --- TDelphiExplorerOptions

TDelphiExplorerOptions::TDelphiExplorerOptions()
    : TModuleExplorerOptions(lanPascal, DefaultFileExtensions(lanPascal)) {}

bool TDelphiExplorerOptions::DelphiDotNetSyntax() const {
    return PascalLanguage().DotNetSyntax();
}

void TDelphiExplorerOptions::SetDelphiDotNetSyntax(bool on) {
    std::lock_guard lock(SettingsLock());
    PascalLanguage().SetDotNetSyntax(on);
}

TDelphiLanguageMode TDelphiExplorerOptions::LanguageMode() const {
    return TPascalLanguage::LanguageMode();
}

void TDelphiExplorerOptions::SetLanguageMode(TDelphiLanguageMode mode) {
    std::lock_guard lock(SettingsLock());
    PascalLanguage().SetLanguageMode(mode);
}

void TDelphiExplorerOptions::Snapshot(TExplorerOptionsSnapshot& s) const {
    TModuleExplorerOptions::Snapshot(s);
    s.FixEvents = FixEvents();
}

void TDelphiExplorerOptions::GetProperties(TPropertyList& t) const {
    TModuleExplorerOptions::GetProperties(t);
    t.emplace_back("FixEvents", BoolText(FixEvents()));
    t.emplace_back("DelphiDotNetSyntax", BoolText(DelphiDotNetSyntax()));
    t.emplace_back("LanguageMode", std::to_string(int(LanguageMode())));
}

// A bad LanguageMode number is rejected here without falling through. FixEvents or
// DelphiDotNetSyntax with an unparsable value reach the base, which returns false for those names.
bool TDelphiExplorerOptions::SetProperty(std::string_view name, std::string_view value) {
    bool b = false;
    int n = 0;
    if (name == "LanguageMode") {
        if (!ParseInt(value, 0, kDelphiLanguageModeCount - 1, n)) return false;
        return SetLanguageMode(TDelphiLanguageMode(n)), true;
    }
    if (name == "FixEvents" && ParseBool(value, b)) return SetFixEvents(b), true;
    if (name == "DelphiDotNetSyntax" && ParseBool(value, b)) return SetDelphiDotNetSyntax(b), true;
    return TModuleExplorerOptions::SetProperty(name, value);
}

} // namespace wf

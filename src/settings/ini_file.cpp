/*
 * Keeps a settings file in memory as ordered sections of ordered name/value pairs with name
 * indexes, in a sealed format (header, footer, escaped text) or a plain one. Each change is
 * applied at once and also recorded; Save locks a sibling .lock file, reloads the file, replays
 * the recorded changes over it and writes atomically, so values other programs saved meanwhile
 * survive. Unusable files are renamed aside first.
 */
#include "settings/ini_file.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace wf {

namespace {

constexpr std::string_view kSealedHeader = "; Wayfinder settings file";
constexpr std::string_view kSealedFooter = "; end of settings file";

// Only names escape '=', as \e, because the line splits at the first unescaped '='; a value may
// hold '=' as is.
std::string Escape(std::string_view s, bool isName) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '=': out += isName ? "\\e" : "="; break;
        default: out += c;
        }
    }
    return out;
}

// A backslash must start one of the four known escapes; an unknown letter or a trailing backslash
// fails the line.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'e': out += '='; break;
        default: return false;
        }
    }
    return true;
}

// Finds the first '=' that is not escaped.
size_t FindSeparator(std::string_view line, bool escaped) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A sealed backslash and its next character are passed over as one pair; plain lines have
        // no escapes.
        if (escaped && line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '=') return i;
    }
    return std::string_view::npos;
}

// Holds an exclusive lock on "<file>.lock" for as long as it lives.
class TSettingsFileLock {
public:
    // The lock file is created if needed and never removed; flock blocks until any other holder
    // lets go.
    explicit TSettingsFileLock(const std::string& fileName) {
        std::string lockName = fileName + ".lock";
        fd_ = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        // An interrupted wait is retried; any other failure leaves the lock unheld, with the
        // reason in Error().
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~TSettingsFileLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    TSettingsFileLock(const TSettingsFileLock&) = delete;
    TSettingsFileLock& operator=(const TSettingsFileLock&) = delete;
    bool Locked() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

} // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
}

TUtf8IniFile::TUtf8IniFile(std::string fileName, TIniFileFormat format)
    : fileName_(std::move(fileName)), format_(format) {
    // With an empty file name nothing is loaded and Save returns true without writing.
    if (!fileName_.empty()) Load();
}

void TUtf8IniFile::Clear() {
    sections_.clear();
    sectionIndex_.clear();
}

TIniFileStatus TUtf8IniFile::Parse(const std::string& text, std::string& error) {
    Clear();
    bool sealed = format_ == TIniFileFormat::iffSealed;
    std::vector<std::string> lines = SplitLines(text);
    // Checked first, so a file of only whitespace is ifsEmpty, which Save overwrites without
    // keeping a copy.
    if (TrimView(text).empty()) {
        error = "the file is empty";
        return TIniFileStatus::ifsEmpty;
    }
    if (text.find('\0') != std::string::npos) {
        error = "the file is not a settings file";
        return TIniFileStatus::ifsInvalid;
    }
    size_t first = 0, last = lines.size();
    if (sealed) {
        if (lines.empty() || TrimView(lines[0]) != kSealedHeader) {
            error = "the file is not a settings file";
            return TIniFileStatus::ifsInvalid;
        }
        while (last > 1 && TrimView(lines[last - 1]).empty()) --last;
        if (last < 2 || TrimView(lines[last - 1]) != kSealedFooter) {
            error = "the file is incomplete (it ends before its last line)";
            return TIniFileStatus::ifsTruncated;
        }
        first = 1;
        --last;
    }
    Section* current = nullptr;
    for (size_t i = first; i < last; ++i) {
        // Sealed lines keep leading spaces as part of the name; plain lines lose them.
        std::string_view line = sealed ? std::string_view(lines[i]) : TrimLeftView(lines[i]);
        std::string_view trimmed = TrimView(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed[0] == '[') {
            if (trimmed.back() != ']') {
                error = Format("line %d is not a section, a value or a comment", int(i + 1));
                Clear();
                return TIniFileStatus::ifsInvalid;
            }
            // A repeated section header reopens the existing section, so its values merge.
            current = &GetSection(std::string(trimmed.substr(1, trimmed.size() - 2)));
            continue;
        }
        size_t eq = FindSeparator(line, sealed);
        // A value before any section header, or without a separator, is an error; each error
        // clears what was parsed.
        if (!current || eq == std::string_view::npos) {
            error = Format("line %d is not a section, a value or a comment", int(i + 1));
            Clear();
            return TIniFileStatus::ifsInvalid;
        }
        std::string name, value;
        if (sealed) {
            if (!Unescape(line.substr(0, eq), name) || !Unescape(line.substr(eq + 1), value)) {
                error = Format("line %d holds a broken escape", int(i + 1));
                Clear();
                return TIniFileStatus::ifsInvalid;
            }
        } else {
            name = Trim(line.substr(0, eq));
            // Given "a =  b ", the plain name is "a" and the value "  b": only trailing spaces go.
            value = std::string(TrimRightView(line.substr(eq + 1)));
        }
        // A repeated name keeps its first position and the last value.
        auto it = current->index.find(name);
        if (it != current->index.end()) {
            current->values[it->second].second = std::move(value);
        } else {
            current->index.emplace(name, current->values.size());
            current->values.emplace_back(std::move(name), std::move(value));
        }
    }
    return TIniFileStatus::ifsOk;
}

TIniFileStatus TUtf8IniFile::Load() {
    // Reloading drops the recorded changes, so unsaved ones are lost.
    ops_.clear();
    Clear();
    loadError_.clear();
    std::error_code ec;
    if (fileName_.empty() || !std::filesystem::exists(fileName_, ec)) {
        status_ = TIniFileStatus::ifsMissing;
        return status_;
    }
    LoadResult loaded = LoadTextFile(fileName_);
    if (!loaded.decoded) {
        status_ = TIniFileStatus::ifsUnreadable;
        loadError_ = loaded.error;
        return status_;
    }
    // Every status but ifsOk leaves the object without sections.
    status_ = Parse(loaded.decoded->text, loadError_);
    return status_;
}

TUtf8IniFile::Section* TUtf8IniFile::FindSection(const std::string& name) {
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const TUtf8IniFile::Section* TUtf8IniFile::FindSection(const std::string& name) const {
    auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TUtf8IniFile::Section& TUtf8IniFile::GetSection(const std::string& name) {
    if (Section* s = FindSection(name)) return *s;
    // The index stores positions in sections_, so sections are only appended here; removals
    // rebuild it.
    sectionIndex_.emplace(name, sections_.size());
    sections_.push_back(Section{name, {}, {}});
    return sections_.back();
}

bool TUtf8IniFile::SectionExists(const std::string& section) const {
    return FindSection(section) != nullptr;
}

const std::string* TUtf8IniFile::FindValue(const std::string& section,
                                           const std::string& name) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    auto it = s->index.find(name);
    return it == s->index.end() ? nullptr : &s->values[it->second].second;
}

bool TUtf8IniFile::ValueExists(const std::string& section, const std::string& name) const {
    return FindValue(section, name) != nullptr;
}

std::string TUtf8IniFile::ReadString(const std::string& section, const std::string& name,
                                     const std::string& defaultValue) const {
    const std::string* v = FindValue(section, name);
    return v ? *v : defaultValue;
}

std::vector<std::string> TUtf8IniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> names;
    if (const Section* s = FindSection(section))
        for (const auto& [name, value] : s->values) names.push_back(name);
    return names;
}

TUtf8IniFile::TValues TUtf8IniFile::ReadSectionValues(const std::string& section) const {
    const Section* s = FindSection(section);
    return s ? s->values : TValues{};
}

std::vector<std::string> TUtf8IniFile::Sections() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

void TUtf8IniFile::Apply(const Op& op) {
    switch (op.kind) {
    case OpKind::opWrite: {
        Section& s = GetSection(op.section);
        auto it = s.index.find(op.name);
        if (it != s.index.end()) {
            s.values[it->second].second = op.value;
        } else {
            s.index.emplace(op.name, s.values.size());
            s.values.emplace_back(op.name, op.value);
        }
        break;
    }
    case OpKind::opAddSection: GetSection(op.section); break;
    case OpKind::opDelete: {
        Section* s = FindSection(op.section);
        if (!s) break;
        auto it = s->index.find(op.name);
        if (it == s->index.end()) break;
        // Later pairs shift down, so the whole name index is rebuilt.
        s->values.erase(s->values.begin() + static_cast<long>(it->second));
        s->index.clear();
        for (size_t i = 0; i < s->values.size(); ++i) s->index.emplace(s->values[i].first, i);
        break;
    }
    case OpKind::opErase:
    case OpKind::opEraseTree: {
        // The tree form also removes sections named with the section and separator as prefix:
        // erasing "A" with '\' removes "A" and "A\B" but not "AB". Positions shift, so the index
        // is rebuilt.
        std::string prefix = op.section + op.separator;
        std::erase_if(sections_, [&](const Section& s) {
            return SameText(s.name, op.section) ||
                   (op.kind == OpKind::opEraseTree && StartsWithText(s.name, prefix));
        });
        sectionIndex_.clear();
        for (size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(sections_[i].name, i);
        break;
    }
    }
}

void TUtf8IniFile::Record(Op op) {
    // Applying at once keeps reads current; the recorded copy is what Save replays over the file
    // found on disk.
    Apply(op);
    ops_.push_back(std::move(op));
}

void TUtf8IniFile::WriteString(const std::string& section, const std::string& name,
                               const std::string& value) {
    const std::string* old = FindValue(section, name);
    // An unchanged value records nothing, so at Save it cannot overwrite a newer value another
    // program wrote.
    if (old && *old == value) return;
    Record(Op{OpKind::opWrite, section, name, value});
}

void TUtf8IniFile::AddSection(const std::string& section) {
    if (!SectionExists(section)) Record(Op{OpKind::opAddSection, section, {}, {}});
}

bool TUtf8IniFile::DeleteKey(const std::string& section, const std::string& name) {
    if (!ValueExists(section, name)) return false;
    Record(Op{OpKind::opDelete, section, name, {}});
    return true;
}

void TUtf8IniFile::EraseSection(const std::string& section) {
    // Recorded even for an absent section, so Save also removes a section of that name another
    // program added meanwhile.
    Record(Op{OpKind::opErase, section, {}, {}});
}

void TUtf8IniFile::EraseSectionTree(const std::string& section, char separator) {
    Record(Op{OpKind::opEraseTree, section, {}, {}, separator});
}

std::string TUtf8IniFile::ToText() const {
    bool sealed = format_ == TIniFileFormat::iffSealed;
    std::string out;
    if (sealed) out.append(kSealedHeader).append("\n");
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& [name, value] : s.values) {
            if (sealed) {
                out += Escape(name, true) + "=" + Escape(value, false) + "\n";
            } else {
                // The plain format has no escapes, so line breaks in a value become spaces.
                std::string flat = value;
                for (char& c : flat)
                    if (c == '\r' || c == '\n') c = ' ';
                out += name + "=" + flat + "\n";
            }
        }
        out += "\n";
    }
    if (sealed) out.append(kSealedFooter).append("\n");
    return out;
}

std::string TUtf8IniFile::BadFileName() const {
    // The first free name among file.bad, file.bad.1, file.bad.2 and so on, so earlier copies are
    // kept.
    std::string target = fileName_ + ".bad";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = fileName_ + ".bad." + std::to_string(n);
    return target;
}

bool TUtf8IniFile::BackUpBadFile(std::string& error) {
    const std::string target = BadFileName();
    std::error_code ec;
    std::filesystem::rename(fileName_, target, ec);
    if (ec) {
        error = Format("cannot keep the unusable file %s aside: %s", fileName_, ec.message());
        return false;
    }
    return true;
}

bool TUtf8IniFile::Save(std::string& error) {
    if (fileName_.empty()) return true;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(fileName_).parent_path();
    // The folder must exist before the lock file can be opened in it.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // Held through the reload and the write, so two savers cannot interleave their merges.
    TSettingsFileLock lock(fileName_);
    if (!lock.Locked()) {
        error = Format("cannot lock %s: %s", fileName_, lock.Error());
        return false;
    }
    // Take in what other programs saved meanwhile, then lay this object's changes over it.
    TUtf8IniFile onDisk(fileName_, format_);
    switch (onDisk.Status()) {
    case TIniFileStatus::ifsOk:
        // A good file on disk becomes the base, keeping other programs' values except where this
        // object changed them.
        for (const Op& op : ops_) onDisk.Apply(op);
        sections_ = std::move(onDisk.sections_);
        sectionIndex_ = std::move(onDisk.sectionIndex_);
        break;
    case TIniFileStatus::ifsMissing:
    // With nothing usable on disk, the in-memory sections are written as they stand.
    case TIniFileStatus::ifsEmpty: break;
    case TIniFileStatus::ifsTruncated:
    case TIniFileStatus::ifsInvalid:
    case TIniFileStatus::ifsUnreadable:
        // A damaged file is renamed aside first; if that fails nothing is written over it.
        if (!BackUpBadFile(error)) return false;
        break;
    }
    if (!WriteFileAtomic(fileName_, ToText(), error, {.RemoveLeftovers = true})) {
        error = Format("cannot write %s: %s", fileName_, error);
        return false;
    }
    // The written changes are now part of the file, so they are dropped.
    ops_.clear();
    status_ = TIniFileStatus::ifsOk;
    return true;
}

} // namespace wf

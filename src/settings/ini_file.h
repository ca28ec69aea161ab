#pragma once
// An in-memory ini file over a UTF-8 text file. Saving is safe against crashes and against other
// programs saving the same file: under an exclusive lock the file on disk is read again, this
// object's own changes since the last load or save are applied to it value by value (the last
// save wins per value), and the result is written to a new file renamed over the old one.
// A file that cannot be used (empty, truncated, not a settings file) leaves the content empty,
// is described by LoadError, and is kept aside as "<name>.bad" before the first save.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace wf {

enum class TIniFileStatus { ifsOk, ifsMissing, ifsEmpty, ifsTruncated, ifsInvalid, ifsUnreadable };

enum class TIniFileFormat {
    // A plain ini file that people edit: no escapes, no markers.
    iffPlain,
    // The system's own files: a first and a last marker line (so a cut-off file is noticed) and
    // escaped values, so that any text round-trips.
    iffSealed,
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TUtf8IniFile {
public:
    using TValues = std::vector<std::pair<std::string, std::string>>;

    explicit TUtf8IniFile(std::string fileName = {},
                          TIniFileFormat format = TIniFileFormat::iffPlain);

    const std::string& FileName() const { return fileName_; }
    // Reads the file again, dropping unsaved changes.
    TIniFileStatus Load();
    TIniFileStatus Status() const { return status_; }
    // Empty when the last load was fine or found no file.
    const std::string& LoadError() const { return loadError_; }
    // The name an unusable file is kept aside as: "<name>.bad", or "<name>.bad.N" when taken.
    std::string BadFileName() const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& name) const;
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& defaultValue) const;
    const std::string* FindValue(const std::string& section, const std::string& name) const;
    std::vector<std::string> ReadSection(const std::string& section) const;
    TValues ReadSectionValues(const std::string& section) const;
    std::vector<std::string> Sections() const;

    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    // Makes an empty section exist (a registry key without values).
    void AddSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& name);
    void EraseSection(const std::string& section);
    // Erases the section and every section whose name starts with it followed by `separator`.
    void EraseSectionTree(const std::string& section, char separator);

    bool HasChanges() const { return !ops_.empty(); }
    // Writes the file as described above; without a file name there is nothing to do.
    bool Save(std::string& error);

    std::string ToText() const;
    // Parses text into this object (no file involved); answers the status.
    TIniFileStatus Parse(const std::string& text, std::string& error);

private:
    struct Section {
        std::string name;
        TValues values;
        std::map<std::string, size_t, CaseInsensitiveLess> index;
    };
    enum class OpKind { opWrite, opDelete, opErase, opEraseTree, opAddSection };
    struct Op {
        OpKind kind;
        std::string section, name, value;
        char separator = 0;
    };

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    Section& GetSection(const std::string& name);
    void Apply(const Op& op);
    void Record(Op op);
    void Clear();
    bool BackUpBadFile(std::string& error);

    std::string fileName_;
    TIniFileFormat format_;
    std::vector<Section> sections_;
    std::map<std::string, size_t, CaseInsensitiveLess> sectionIndex_;
    std::vector<Op> ops_;
    TIniFileStatus status_ = TIniFileStatus::ifsMissing;
    std::string loadError_;
};

} // namespace wf

#pragma once
// Per-language parser options. One instance per language lives in the explorer registry and is
// what the settings dialogs edit; explorers copy what they need when they are created, because
// they run on the cache's worker thread while the settings may change on the main thread.
#include "engine/model/code_item.h"
#include "engine/model/model_types.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum TCommentAssociationMode : uint8_t { camEnabled, camDisabled, camSignOnly, camSignUnassociate };

// Guards the text settings of the parser options and the language settings.
std::recursive_mutex& SettingsLock();

// Bit 0: report ignored region directives; bit 1: report ignored compiler directives.
inline constexpr uint8_t kExplorerReportRegionDirectives = 1;
inline constexpr uint8_t kExplorerReportCompilerDirectives = 2;
// Copied into every explorer at creation; set by the settings.
extern std::atomic<uint8_t> g_ExplorerFlags;

// What an explorer copies from its options at creation.
struct TExplorerOptionsSnapshot {
    TCommentAssociationMode CommentAssociationMode = camEnabled;
    std::string CommentSignature;
    bool CompressParams = true;
    bool DetailedMetaDataHints = true;
    bool EmptyLineUnassociatesComment = false;
    bool FixEvents = true;
};

class TModuleExplorerOptions {
public:
    TModuleExplorerOptions(TSourceLanguageKind kind, std::string_view defaultExtensions);
    virtual ~TModuleExplorerOptions() = default;
    TModuleExplorerOptions(const TModuleExplorerOptions&) = delete;
    TModuleExplorerOptions& operator=(const TModuleExplorerOptions&) = delete;

    TSourceLanguageKind LanguageKind() const { return kind_; }

    TCommentAssociationMode CommentAssociationMode() const { return commentAssociationMode_; }
    void SetCommentAssociationMode(TCommentAssociationMode m) { commentAssociationMode_ = m; }
    std::string CommentSignature() const;
    void SetCommentSignature(std::string s);
    bool CompressParams() const { return compressParams_; }
    void SetCompressParams(bool b) { compressParams_ = b; }
    bool DetailedMetaDataHints() const { return detailedMetaDataHints_; }
    void SetDetailedMetaDataHints(bool b) { detailedMetaDataHints_ = b; }
    bool EmptyLineUnassociatesComment() const { return emptyLineUnassociatesComment_; }
    void SetEmptyLineUnassociatesComment(bool b) { emptyLineUnassociatesComment_ = b; }

    // The extensions joined by ";".
    std::string FileExtensions() const;
    // Splits at ";" and blanks; each word loses one leading "*" and one leading ".".
    void SetFileExtensions(std::string_view text);
    // `ext` as returned for a file name (".pas"); compared without regard to case.
    bool HandlesExtension(std::string_view ext) const;

    virtual void Snapshot(TExplorerOptionsSnapshot& s) const;

    // Published properties by name, for persistence and dumps.
    virtual void GetProperties(TPropertyList& target) const;
    // Sets a published property from its text form; false for an unknown name or bad value.
    virtual bool SetProperty(std::string_view name, std::string_view value);

private:
    static std::string StripExtension(std::string_view word);

    TSourceLanguageKind kind_;
    std::atomic<TCommentAssociationMode> commentAssociationMode_{camEnabled};
    std::atomic<bool> compressParams_{true};
    std::atomic<bool> detailedMetaDataHints_{true};
    std::atomic<bool> emptyLineUnassociatesComment_{false};
    std::string commentSignature_;            // under SettingsLock
    std::vector<std::string> fileExtensions_; // under SettingsLock
};

class TDelphiExplorerOptions : public TModuleExplorerOptions {
public:
    TDelphiExplorerOptions();

    bool FixEvents() const { return fixEvents_; }
    void SetFixEvents(bool b) { fixEvents_ = b; }
    // Read and written through the Pascal language object.
    bool DelphiDotNetSyntax() const;
    void SetDelphiDotNetSyntax(bool on);
    TDelphiLanguageMode LanguageMode() const;
    void SetLanguageMode(TDelphiLanguageMode mode);

    void Snapshot(TExplorerOptionsSnapshot& s) const override;
    void GetProperties(TPropertyList& target) const override;
    bool SetProperty(std::string_view name, std::string_view value) override;

private:
    std::atomic<bool> fixEvents_{true};
};

// Default extensions per language.
std::string_view DefaultFileExtensions(TSourceLanguageKind kind);

} // namespace wf

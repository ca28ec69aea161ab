#pragma once
// What the Pascal-specific views and commands ask of the editor of the current buffer, and the
// null editor handed out when the buffer is not a Delphi unit: every operation does nothing.
#include "engine/model/model_types.h"

#include <string>
#include <vector>

namespace wf {

class TPascalModuleEditor;

class IPascalEditorService {
public:
    virtual ~IPascalEditorService() = default;
    // False for the null editor.
    virtual bool IsAvailable() const = 0;
    // Answers the units added.
    virtual std::vector<std::string> AddUnitsToUses(const std::vector<std::string>& units,
                                                    TModuleSectionKind section) = 0;
    virtual void FormatUsesClauses(bool singleLine) = 0;
    virtual void MoveUnit(const std::string& unit, TModuleSectionKind to) = 0;
};

class TNullPascalModuleEditor : public IPascalEditorService {
public:
    bool IsAvailable() const override { return false; }
    std::vector<std::string> AddUnitsToUses(const std::vector<std::string>&,
                                            TModuleSectionKind) override {
        return {};
    }
    void FormatUsesClauses(bool) override {}
    void MoveUnit(const std::string&, TModuleSectionKind) override {}
};

// The service over a real editor; each call is one command (one undo action).
class TPascalEditorService : public IPascalEditorService {
public:
    explicit TPascalEditorService(TPascalModuleEditor& editor) : editor_(editor) {}
    bool IsAvailable() const override { return true; }
    std::vector<std::string> AddUnitsToUses(const std::vector<std::string>& units,
                                            TModuleSectionKind section) override;
    // The implementation clause first, so that the interface clause keeps its lines.
    void FormatUsesClauses(bool singleLine) override;
    void MoveUnit(const std::string& unit, TModuleSectionKind to) override;

private:
    TPascalModuleEditor& editor_;
};

} // namespace wf

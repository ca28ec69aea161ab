#pragma once
// The editor-side interfaces that the views call, and the null editors handed out when no module
// editor is available for the current buffer: every operation does nothing.
#include "editing/framework/parameter_records.h"

#include <memory>

namespace wf {

class TCodeItem;

class IModuleEditorService {
public:
    virtual ~IModuleEditorService() = default;
    // False for the null editor.
    virtual bool IsAvailable() const = 0;
    virtual TCodeItem* EntityAtCursor() = 0;
    virtual void DuplicateLines() = 0;
    virtual void ReverseLines() = 0;
};

class IClassEditor {
public:
    virtual ~IClassEditor() = default;
    virtual bool IsAvailable() const = 0;
    // Adds a member of the kind to the class at the cursor.
    virtual void AddMember(TCodeItemKind kind) = 0;
};

class IRefactoringEditor {
public:
    virtual ~IRefactoringEditor() = default;
    virtual bool IsAvailable() const = 0;
    virtual void Rename(const TRenameScopeData& data) = 0;
};

class IEntityInsightEditor {
public:
    virtual ~IEntityInsightEditor() = default;
    virtual bool IsAvailable() const = 0;
    virtual TCodeItem* EntityAtCursor() = 0;
};

class TNullModuleEditor : public IModuleEditorService {
public:
    bool IsAvailable() const override { return false; }
    TCodeItem* EntityAtCursor() override { return nullptr; }
    void DuplicateLines() override {}
    void ReverseLines() override {}
};

class TNullClassEditor : public IClassEditor {
public:
    bool IsAvailable() const override { return false; }
    void AddMember(TCodeItemKind) override {}
};

class TNullRefactoringEditor : public IRefactoringEditor {
public:
    bool IsAvailable() const override { return false; }
    void Rename(const TRenameScopeData&) override {}
};

class TNullEntityInsightEditor : public IEntityInsightEditor {
public:
    bool IsAvailable() const override { return false; }
    TCodeItem* EntityAtCursor() override { return nullptr; }
};

} // namespace wf

#pragma once
// What a module keeps besides its items: {$REGION} ranges, the documentation collection, a map
// from parsed lines to current lines, and the design information of a linked form.
#include "engine/model/line_shifts.h"
#include "engine/model/model_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wf {

// A {$REGION} ... {$ENDREGION} range; lines are 0-based and follow edits.
class TSourceRegion {
public:
    TSourceRegion() = default;
    TSourceRegion(std::string name, int32_t startLine, TSourceRegion* parent)
        : name_(std::move(name)), startLine_(startLine), endLine_(-1), parent_(parent) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int32_t StartLine() const { return startLine_; }
    void SetStartLine(int32_t l) { startLine_ = l; }
    int32_t EndLine() const { return endLine_; }
    void SetEndLine(int32_t l) { endLine_ = l; }
    // Still waiting for its {$ENDREGION}.
    bool IsOpen() const { return endLine_ < 0; }
    TSourceRegion* Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    TSourceRegion* Child(int i) const { return children_.at(size_t(i)).get(); }

    TSourceRegion* AddRegion(std::string name, int32_t startLine);
    void Clear() { children_.clear(); }
    bool Contains(int32_t line) const {
        return line >= startLine_ && (endLine_ < 0 || line <= endLine_);
    }
    // The innermost region below this one that contains `line`, or this region.
    TSourceRegion* Innermost(int32_t line);
    void Shift(const TLineShifts& shifts);

private:
    std::string name_;
    int32_t startLine_ = -1;
    int32_t endLine_ = -1;
    TSourceRegion* parent_ = nullptr;
    std::vector<std::unique_ptr<TSourceRegion>> children_;
};

// Follows line insertions and deletions made after a parse, so that a line number read from the
// parsed text can be mapped to the line it is on now.
class TLineMap {
public:
    void LinesInserted(int32_t fromLine, int32_t count) { edits_.push_back({fromLine, count}); }
    void LinesDeleted(int32_t fromLine, int32_t count) { edits_.push_back({fromLine, -count}); }
    // A deleted line maps to the line where the deletion happened.
    int32_t MapLine(int32_t parsedLine) const;
    bool Empty() const { return edits_.empty(); }
    void Clear() { edits_.clear(); }

private:
    struct TEdit {
        int32_t FromLine, Delta;
    };
    std::vector<TEdit> edits_;
};

// One documentation comment of the module.
struct TDocEntry {
    TDocKind Kind = dkDocumentation;
    int32_t StartLine = -1;
    int32_t EndLine = -1;
    std::string Text;
};

// Design information of a module that links a form file; the explorers fill the details.
class TModuleDesignInfo {
public:
    virtual ~TModuleDesignInfo() = default;
    virtual std::string_view KindName() const { return "design info"; }
};

} // namespace wf

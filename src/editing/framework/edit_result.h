#pragma once
// The outcome of one editor command: an optional result object, where the cursor and selection
// go afterwards, and the first lines of the members the command created or changed. Every edit
// that inserts or deletes lines reports it here, so the recorded lines keep pointing at the
// same text.
#include "engine/model/line_shifts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace wf {

class TCodeItem;
class TModuleItem;

// Base of the objects a command hands to its caller through the edit result.
class TEditResultObject {
public:
    virtual ~TEditResultObject() = default;
};

// State flags of TEditResult.
inline constexpr uint8_t erCursorLine = 1;
inline constexpr uint8_t erMemberLines = 2;
inline constexpr uint8_t erSelection = 4;
inline constexpr uint8_t erMembersChanged = 8;
inline constexpr uint8_t erCursorSetByCommand = 16;

class TEditResult {
public:
    using TModuleFunc = std::function<TModuleItem*()>;

    explicit TEditResult(TModuleItem* model = nullptr) : model_(model) {}

    // Clears the flags, the positions, both lists and the result object.
    void Reset();

    TEditResultObject* ResultObject() const { return resultObject_.get(); }
    void SetResultObject(std::unique_ptr<TEditResultObject> object) {
        resultObject_ = std::move(object);
    }

    int CursorLine() const { return cursorLine_; }
    int SelColumn() const { return selColumn_; }
    int SelEndLine() const { return selEndLine_; }
    int SelStartLine() const { return selStartLine_; }
    uint8_t State() const { return state_; }
    uint8_t Flags() const { return flags_; }
    bool Has(uint8_t flag) const { return (flags_ & flag) != 0; }
    void SetState(uint8_t state) { state_ = state; }

    // Only the first call of a command counts.
    void SetCursorLine(int line);
    void SetSelection(int startLine, int endLine, int column);
    void AddMemberLine(int line);
    void MarkMembersChanged() { flags_ |= erMembersChanged | erMemberLines; }
    void MarkCursorSet() { flags_ |= erCursorSetByCommand | erCursorLine; }

    void LinesInserted(int line, int count) { Shift(line, count); }
    void LinesDeleted(int line, int count) { Shift(line, -count); }
    void LinesShifted(const TLineShifts& shifts);

    const std::vector<int>& MemberLines() const { return memberLines_; }
    // The first member line, or -1.
    int FirstMemberLine() const { return memberLines_.empty() ? -1 : memberLines_.front(); }
    // The item at the cursor line when the cursor line is set, else null.
    TCodeItem* CursorItem() const;
    // The items at the member lines (lines where the model has no item are skipped).
    const std::vector<TCodeItem*>& Members();
    int MemberCount() { return static_cast<int>(Members().size()); }
    TCodeItem* GetMembers(int index) { return Members().at(static_cast<size_t>(index)); }

    // The model the lines refer to; the function wins when set.
    TModuleItem* Model() const { return modelFunc_ ? modelFunc_() : model_; }
    void SetModel(TModuleItem* model) { model_ = model; }
    void SetModelFunc(TModuleFunc func) { modelFunc_ = std::move(func); }

private:
    void Shift(int line, int delta);

    std::unique_ptr<TEditResultObject> resultObject_;
    int cursorLine_ = -1;
    int selColumn_ = -1;
    int selEndLine_ = -1;
    int selStartLine_ = -1;
    uint8_t state_ = 0;
    uint8_t flags_ = 0;
    std::vector<int> memberLines_;
    std::vector<TCodeItem*> members_;
    TModuleItem* model_;
    TModuleFunc modelFunc_;
};

} // namespace wf

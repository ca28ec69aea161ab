#pragma once
// Diagnostics of a parse (or of another tool) as a code item, so that the explorer can show them.
#include "engine/model/code_item.h"

#include <string>
#include <vector>

namespace wf {

enum TMessageSeverity : uint8_t { msError = 0, msWarning = 1, msHint = 2 };

struct TMessageDetails {
    std::string Text;
    int32_t Line = 0; // 1-based, as the tokenizer counts
    int32_t Col = 0;  // 1-based
    uint8_t Severity = msError;
    std::string Category;
};

class TMessagesItem : public TCodeItem {
public:
    TMessagesItem() : TCodeItem(ckError) {}

    const std::string& Category() const { return category_; }
    void SetCategory(std::string c) { category_ = std::move(c); }
    int MsgCount() const { return int(messages_.size()); }
    // Index checked (std::out_of_range).
    const TMessageDetails& Messages(int index) const { return messages_.at(size_t(index)); }
    const std::vector<TMessageDetails>& MessageList() const { return messages_; }

    // Stores "<text> in line <line> col <col>".
    TMessageDetails& AddMessage(std::string_view text, int32_t line, uint8_t severity, int32_t col);
    // Stores the text as given.
    TMessageDetails& AddRawMessage(std::string text, int32_t line, uint8_t severity, int32_t col);
    void ClearMessages();
    // Lowest severity among the messages (children included); msHint when there are none.
    uint8_t WorstSeverity() const;
    // Moves the messages into one child per category (case-insensitive, created on demand) and
    // sorts the children by category.
    void GroupByCategory();

    void WriteProperties(TPropertyList& target) const override;

private:
    std::vector<TMessageDetails> messages_;
    std::string category_;
};

} // namespace wf

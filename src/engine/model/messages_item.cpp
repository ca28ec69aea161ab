/*
 * Keeps a list of diagnostics on a code item and can move them into child items, one per category.
 * Messages are added by AddMessage or AddRawMessage. WorstSeverity combines the own list with
 * every child group, recursively. GroupByCategory empties the own list into those children, so
 * afterwards WriteProperties on this item reports zero messages and only the children carry them.
 */
#include "engine/model/messages_item.h"

#include "common/format.h"
#include "common/text.h"

#include <algorithm>

namespace wf {

TMessageDetails& TMessagesItem::AddMessage(std::string_view text, int32_t line, uint8_t severity,
                                           int32_t col) {
    return AddRawMessage(Format("%s in line %d col %d", std::string(text), line, col), line,
                         severity, col);
}

TMessageDetails& TMessagesItem::AddRawMessage(std::string text, int32_t line, uint8_t severity,
                                              int32_t col) {
    // The returned reference points into the vector, so it stays valid only until the next add,
    // which may reallocate.
    TMessageDetails& m = messages_.emplace_back();
    m.Text = std::move(text);
    m.Line = line;
    m.Col = col;
    m.Severity = severity;
    return m;
}

void TMessagesItem::ClearMessages() {
    messages_.clear();
    // Also drops the child groups, so a clear after GroupByCategory removes every grouped message
    // too.
    FreeChildren();
}

uint8_t TMessagesItem::WorstSeverity() const {
    // Lower numbers are more severe (msError is 0), so the minimum is the worst. With no messages
    // the start value msHint is returned. Example: own severities 1 and 2 plus a child holding 0
    // give 0.
    uint8_t worst = msHint;
    for (const auto& m : messages_) worst = std::min(worst, m.Severity);
    ForEachChild([&](TCodeItem* c) {
        if (auto* group = dynamic_cast<TMessagesItem*>(c))
            worst = std::min(worst, group->WorstSeverity());
    });
    return worst;
}

void TMessagesItem::GroupByCategory() {
    for (auto& m : messages_) {
        TMessagesItem* group = nullptr;
        // Linear search of the children for each message. The first child with a
        // case-insensitively equal category wins, and children that are not messages items are
        // skipped.
        ForEachChild([&](TCodeItem* c) {
            auto* g = dynamic_cast<TMessagesItem*>(c);
            if (!group && g && SameText(g->category_, m.Category)) group = g;
        });
        if (!group) {
            group = AddNew<TMessagesItem>();
            group->category_ = m.Category;
            group->SetName(m.Category);
        }
        // m is moved from but stays in messages_ until the clear below. Messages already held by
        // existing groups are kept, and the new ones are appended after them.
        group->messages_.push_back(std::move(m));
    }
    messages_.clear();
    // The comparator casts every child to a messages item and orders the children by CompareText
    // on their categories.
    SortChildren([](const TCodeItem* a, const TCodeItem* b) {
        auto* ga = static_cast<const TMessagesItem*>(a);
        auto* gb = static_cast<const TMessagesItem*>(b);
        return CompareText(ga->category_, gb->category_) < 0;
    });
}

void TMessagesItem::WriteProperties(TPropertyList& t) const {
    TCodeItem::WriteProperties(t);
    t.emplace_back("Category", category_);
    t.emplace_back("MsgCount", std::to_string(messages_.size()));
    for (size_t i = 0; i < messages_.size(); ++i) {
        const auto& m = messages_[i];
        t.emplace_back(Format("Messages[%d]", int(i)),
                       Format("%d:%d:%d:%s", m.Line, m.Col, int(m.Severity), m.Text));
    }
}

} // namespace wf

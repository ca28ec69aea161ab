/*
 * Finds the model item under the last reported cursor and names it from the labels of the item and
 * its owners up to the module. The path joins them innermost first with ">>", and the qualified
 * name joins them outermost first with ".". Moved only records the position; Update does the
 * lookup in a given model and answers whether the result changed.
 */
#include "lsp/trackers.h"

#include "engine/model/proc_items.h"

#include <vector>

namespace wf::lsp {

namespace {

// uses clauses and variant sections get fixed labels and other items their name; an empty name is
// skipped by Labels.
std::string LabelOf(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckUses: return "uses";
    case ckVariantSection: return "variant section";
    default: return item.Name();
    }
}

// Labels of an item and its owners up to the module, innermost first.
std::vector<std::string> Labels(const TCodeItem* item) {
    std::vector<std::string> labels;
    // The module itself gets no label; the walk also stops at an item without an owner.
    for (; item && item->Kind() != ckModule; item = item->Owner()) {
        std::string label = LabelOf(*item);
        if (!label.empty()) labels.push_back(std::move(label));
    }
    return labels;
}

// Example: labels {"Run", "TFoo"} give "Run>>TFoo" here and "TFoo.Run" from JoinInwards.
std::string JoinOutwards(const std::vector<std::string>& labels) {
    std::string text;
    for (const std::string& l : labels) text += (text.empty() ? "" : ">>") + l;
    return text;
}

std::string JoinInwards(const std::vector<std::string>& labels) {
    std::string text;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        text += (text.empty() ? "" : ".") + *it;
    return text;
}

} // namespace

void TCurrentEntityTracker::Moved(const std::string& uri, int32_t line, int32_t column) {
    uri_ = uri;
    line_ = line;
    column_ = column;
}

void TCurrentEntityTracker::Closed(const std::string& uri) {
    if (uri_ != uri) return;
    uri_.clear();
    Update(nullptr);
}

bool TCurrentEntityTracker::Update(TModuleItem* model) {
    TEntityState old = state_;
    std::string oldName = qualifiedName_;
    // Each call starts over: NoFile without a URI, else FileWithoutEntity until an item other than
    // the module is found. A null model leaves FileWithoutEntity.
    state_ = uri_.empty() ? TEntityState::NoFile : TEntityState::FileWithoutEntity;
    entity_ = nullptr;
    path_.clear();
    qualifiedName_.clear();
    if (state_ != TEntityState::NoFile && model) {
        TCodeItem* item = model->ItemAt(line_, column_);
        if (item && item->Kind() != ckModule) {
            entity_ = item;
            state_ = TEntityState::EntityFound;
            std::vector<std::string> labels = Labels(item);
            path_ = JoinOutwards(labels);
            qualifiedName_ = JoinInwards(labels);
            // For a method implementation with a known declaration, the declaration's qualified
            // name follows after "|".
            if (item->Kind() == ckMethodImpl)
                if (auto* impl = dynamic_cast<const TProcItem*>(item); impl && impl->DeclItem())
                    qualifiedName_ += "|" + JoinInwards(Labels(impl->DeclItem()));
        }
    }
    // A new qualified name counts only while an entity is found; moving between two places without
    // an entity answers false.
    return state_ != old || (state_ == TEntityState::EntityFound && qualifiedName_ != oldName);
}

} // namespace wf::lsp

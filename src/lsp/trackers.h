#pragma once
// What the client is looking at. The top module is the document the client last acted on (opened,
// edited, saved, asked about, moved the cursor in); the current entity is the innermost model
// item at the last cursor position the client reported, with its path and qualified name.
#include "engine/model/module_item.h"
#include "lsp/text_document.h"

#include <functional>
#include <string>

namespace wf::lsp {

class TTopModuleTracker {
public:
    void Follow(const std::string& uri) {
        if (top_ == uri) return;
        top_ = uri;
        if (OnChanged) OnChanged(top_);
    }
    // A closed document is no longer in front.
    void Closed(const std::string& uri) {
        if (top_ == uri) top_.clear();
    }
    const std::string& TopUri() const { return top_; }
    // Another document came to the front.
    std::function<void(const std::string& uri)> OnChanged;

private:
    std::string top_;
};

enum class TEntityState { NoFile, FileWithoutEntity, EntityFound };

class TCurrentEntityTracker {
public:
    // The cursor moved to a model position (line 0-based, column 1-based) of a document.
    void Moved(const std::string& uri, int32_t line, int32_t column);
    // Finds the entity at the cursor in the model of the cursor's document; answers whether the
    // entity changed (another state or another qualified name).
    bool Update(TModuleItem* model);
    void Closed(const std::string& uri);

    const std::string& Uri() const { return uri_; }
    int32_t Line() const { return line_; }
    int32_t Column() const { return column_; }
    TEntityState State() const { return state_; }
    const TCodeItem* Entity() const { return entity_; }
    // Labels from the innermost item outwards, joined by ">>".
    const std::string& PathText() const { return path_; }
    // Labels from the outermost item inwards, joined by "."; a method implementation goes on at
    // its declaration after a "|".
    const std::string& QualifiedName() const { return qualifiedName_; }

private:
    std::string uri_;
    int32_t line_ = 0, column_ = 1;
    TEntityState state_ = TEntityState::NoFile;
    const TCodeItem* entity_ = nullptr;
    std::string path_, qualifiedName_;
};

} // namespace wf::lsp

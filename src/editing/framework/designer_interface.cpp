/*
 * Implements the designer interface's non-inline members: it records an event binding with a
 * fallback method name, appends one binding list to another, refuses to hide components, and picks
 * the first event-bound component.
 */
#include "editing/framework/designer_interface.h"

#include "common/exceptions.h"
#include "editing/framework/editor_messages.h"

namespace wf {

TEventInfo& TEventInfoList::Add(std::string componentName, std::string eventName,
                                std::string methodName) {
    // An empty name is stored as kUnnamedEventMethod, so no entry ever has an empty MethodName.
    if (methodName.empty()) methodName = kUnnamedEventMethod;
    items_.push_back({std::move(componentName), std::move(eventName), std::move(methodName)});
    return items_.back();
}

void TEventInfoList::AppendFrom(const TEventInfoList& source) {
    // Appending a list to itself copies it first, because inserting a vector's own range into that
    // vector can invalidate the iterators being read.
    if (&source == this) {
        std::vector<TEventInfo> copy = source.items_;
        items_.insert(items_.end(), copy.begin(), copy.end());
        return;
    }
    items_.insert(items_.end(), source.items_.begin(), source.items_.end());
}

void TDesignerInterface::HideComponents(const std::vector<std::string>&) {
    throw EVlmToolsException(msg::kHidingComponentsUnsupported);
}

std::string TDesignerInterface::FirstEventBoundComponent() const {
    std::vector<std::string> names;
    // With the base designer, which knows no components, the list stays empty and the result is an
    // empty string.
    GetEventBoundComponents(names);
    return names.empty() ? std::string() : names.front();
}

} // namespace wf

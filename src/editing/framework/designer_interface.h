#pragma once
// The form designer behind a module (components, event bindings, handler renames) and the list
// of a designed form's event bindings. The base designer knows nothing; host designers fill in.
#include <string>
#include <vector>

namespace wf {

// The method name recorded for an event bound to a method without a name.
inline constexpr const char* kUnnamedEventMethod = "[nil]";

struct TEventInfo {
    std::string ComponentName;
    std::string EventName;
    std::string MethodName;
};

class TEventInfoList {
public:
    // An empty method name is recorded as "[nil]".
    TEventInfo& Add(std::string componentName, std::string eventName, std::string methodName);
    int Count() const { return static_cast<int>(items_.size()); }
    const TEventInfo& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<TEventInfo>& Items() const { return items_; }
    void Clear() { items_.clear(); }
    // Appends every item of `source`, in order.
    void AppendFrom(const TEventInfoList& source);

private:
    std::vector<TEventInfo> items_;
};

class TDesignerInterface {
public:
    virtual ~TDesignerInterface() = default;

    virtual bool HasDesigner() const { return false; }
    virtual std::string FormClassName() const { return {}; }
    virtual void GetComponentNames(std::vector<std::string>& names) const { names.clear(); }
    virtual bool IsComponent(const std::string& name) const { return false; }
    virtual std::string ComponentType(const std::string& name) const { return {}; }
    // Components that have at least one bound event.
    virtual void GetEventBoundComponents(std::vector<std::string>& names) const { names.clear(); }
    virtual void GetEventInfos(TEventInfoList& list) const {}
    virtual bool IsEventHandler(const std::string& methodName) const { return false; }
    virtual bool RenameMethod(const std::string& oldName, const std::string& newName) {
        return false;
    }
    virtual bool CanHideComponents() const { return false; }
    // Raises "Hiding components unsupported in this designer" here.
    virtual void HideComponents(const std::vector<std::string>& names);

    // The first of the event-bound components, or empty when there is none.
    std::string FirstEventBoundComponent() const;
};

} // namespace wf

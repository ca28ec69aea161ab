#pragma once
// The host's main menu and action list. Actions are found by name without regard to case.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class THostAction {
public:
    THostAction(std::string name, std::string caption, std::function<void()> onExecute = {});
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& ShortCut() const { return shortcut_; }
    void SetShortCut(std::string shortcut) { shortcut_ = std::move(shortcut); }
    void SetOnExecute(std::function<void()> handler) { onExecute_ = std::move(handler); }
    // Runs the handler when the action is enabled and has one; answers whether it ran.
    bool Execute();

private:
    std::string name_, caption_, shortcut_;
    bool enabled_ = true;
    std::function<void()> onExecute_;
};

class THostActionList {
public:
    THostAction& Add(std::shared_ptr<THostAction> action);
    // Null when no action has that name (compared without regard to case).
    THostAction* FindAction(const std::string& name) const;
    bool Remove(const std::string& name);
    int Count() const { return static_cast<int>(actions_.size()); }
    THostAction& Action(int index) const { return *actions_.at(index); }

private:
    std::vector<std::shared_ptr<THostAction>> actions_;
};

class THostMenuItem {
public:
    explicit THostMenuItem(std::string name = {}, std::string caption = {},
                           THostAction* action = nullptr);
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    THostAction* Action() const { return action_; }
    int Count() const { return static_cast<int>(items_.size()); }
    THostMenuItem& Item(int index) const { return *items_.at(index); }
    // Inserts at `index` (appends when out of range) and answers the new item.
    THostMenuItem& Insert(int index, std::string name, std::string caption,
                          THostAction* action = nullptr);
    bool Remove(const THostMenuItem& item);
    // Searches this item's sub-tree by name, without regard to case.
    THostMenuItem* Find(const std::string& name);

private:
    std::string name_, caption_;
    THostAction* action_;
    std::vector<std::unique_ptr<THostMenuItem>> items_;
};

} // namespace wf

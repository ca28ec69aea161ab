#pragma once
// Names grouped without regard to case, the way their upper-case forms compare, for linking
// implementations to declarations. ASCII names (nearly all) are hashed and compared as they
// stand; only a name with other characters keeps an upper-case copy.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TLinkKeyGroups {
public:
    // `expected`: how many different names are likely, so that the table is sized once.
    explicit TLinkKeyGroups(size_t expected = 0);

    // The group of the name, a new one when no name of the same upper-case form came before.
    // Groups are numbered from 0 in the order of their first name. The name must outlive the
    // groups.
    int Add(std::string_view name);
    // The group of the name, or -1.
    int Find(std::string_view name) const;
    int Count() const { return static_cast<int>(groups_.size()); }

private:
    struct TGroup {
        std::string_view name;
        std::string upper; // only for a name with non-ASCII characters
        uint64_t hash = 0;
        std::string_view Form() const { return upper.empty() ? name : std::string_view(upper); }
    };
    // The form that is hashed and compared: the name itself, or its upper-case copy.
    struct TProbe {
        std::string_view form;
        std::string upper;
        uint64_t hash = 0;
    };
    static TProbe ProbeOf(std::string_view name);
    // The slot that holds the probe's group, or the empty slot where it belongs.
    size_t SlotOf(const TProbe& probe) const;
    void Grow();

    std::vector<TGroup> groups_;
    std::vector<int32_t> slots_; // group numbers, -1 for empty; a power of two in size
};

} // namespace wf

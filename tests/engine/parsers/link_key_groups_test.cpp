#include "engine/parsers/pascal/link_key_groups.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf {
namespace {

TEST(LinkKeyGroups, NamesGroupAsTheirUpperCaseFormsCompare) {
    // Each name with the group it must fall into; groups are numbered by first appearance.
    const struct {
        std::string name;
        int group;
    } cases[] = {
        {"TForm1.Create", 0},
        {"tform1.create", 0},
        {"TForm1.Destroy", 1},
        {"TFORM1.CREATE", 0},
        {"TForm1.CREATE", 0}, // the first eight bytes alike, the rest in another case
        {"Größe", 2},
        {"GRÖSSE", 3}, // "ß" stays itself in upper case: not the same as "SS"
        {"GRÖßE", 2},
        {"größe", 2},
        {"ſet", 4}, // the long s is "S" in upper case, so it meets the ASCII "Set"
        {"Set", 4},
        {"SET", 4},
        {"", 5},
        {"TForm1.Create_", 6},
        {"TForm1.Destroz", 7},
    };
    TLinkKeyGroups groups;
    for (const auto& c : cases) {
        // The rule the groups stand for: equal upper-case forms.
        EXPECT_EQ(groups.Add(c.name), c.group) << c.name;
        for (const auto& other : cases) {
            if (&other != &c && UpperCase(other.name) == UpperCase(c.name)) {
                EXPECT_EQ(other.group, c.group) << c.name << " / " << other.name;
            }
        }
    }
    EXPECT_EQ(groups.Count(), 8);
    EXPECT_EQ(groups.Find("TFORM1.destroy"), 1);
    EXPECT_EQ(groups.Find("SEt"), 4);
    EXPECT_EQ(groups.Find("TForm1.Free"), -1);
    EXPECT_EQ(groups.Find("TForm1"), -1);
}

TEST(LinkKeyGroups, ManyNamesKeepTheirGroupsAsTheTableGrows) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("TClass" + std::to_string(i) + ".Method");
    TLinkKeyGroups groups(3); // far fewer than there will be
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(groups.Add(names[i]), int(i));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(groups.Find(UpperCase(names[i])), int(i));
        EXPECT_EQ(groups.Add(LowerCase(names[i])), int(i));
    }
    EXPECT_EQ(groups.Count(), 5000);
}

} // namespace
} // namespace wf

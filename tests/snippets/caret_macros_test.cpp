/*
 * Tests FillCaretMacros, which reads the module model built by TDelphiModuleExplorer and writes
 * the modulename, classname and membername macros for a line and column into a map. The cases
 * cover a method declaration inside its class, that method's body, a method body whose class has
 * no declaration, and a plain procedure.
 */
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "snippets/caret_macros.h"
#include "support/marked_text.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::ParseMarkedText;
using test::TMarkedText;

TEST(CaretMacrosTest, NameTheModuleClassAndMemberAtTheCaret) {
    const TMarkedText text = ParseMarkedText("unit Stacks;\n"
                                             "interface\n"
                                             "type\n"
                                             "  TStack = class\n"
                                             "    procedure Pu⟦decl⟧sh;\n"
                                             "  end;\n"
                                             "implementation\n"
                                             "procedure TStack.Push;\n"
                                             "begin\n"
                                             "  ⟦body⟧Exit;\n"
                                             "end;\n"
                                             "procedure TQueue.Pop;\n"
                                             "begin\n"
                                             "  ⟦unlinked⟧Exit;\n"
                                             "end;\n"
                                             "procedure Free;\n"
                                             "begin\n"
                                             "  ⟦plain⟧Exit;\n"
                                             "end;\n"
                                             "end.\n");
    // The explorer runs once over the whole text, and its model serves every case.
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text.Text);
    struct Case {
        const char* place;
        const char* classname; // "" when the place has no class
        const char* membername;
    };
    const Case cases[] = {
        {"decl", "TStack", "Push"},
        {"body", "TStack", "Push"},    // a body stands outside its class
        {"unlinked", "TQueue", "Pop"}, // no declaration: the class part of the name
        {"plain", "", "Free"},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh map; operator[] inserts an empty string for a missing key, so an
        // unset classname compares equal to "".
        std::map<std::string, std::string> values;
        FillCaretMacros(values, explorer.Module(), text.At(c.place).Line, text.At(c.place).Col);
        EXPECT_EQ(values["modulename"], "Stacks") << c.place;
        EXPECT_EQ(values["classname"], c.classname) << c.place;
        EXPECT_EQ(values["membername"], c.membername) << c.place;
    }
}

} // namespace
} // namespace wf

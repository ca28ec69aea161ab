/*
 * Tests the surround action, which wraps selected lines in a template's opening and closing text.
 * Templates come from a snippet store passed through the request context. A template is offered
 * only when its language fits Pascal and there is a selection. Apply needs a template argument
 * naming an offered template.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"
#include "snippets/surround_templates.h"

#include <stdexcept>

namespace wf::testing {
namespace {

// The markers first and end give the cursor and the selection bounds; the parsed Text no longer
// contains them, as the final text check shows.
const test::TMarkedText kBody = test::ParseMarkedText("unit U;\r\n"
                                                      "interface\r\n"
                                                      "implementation\r\n"
                                                      "procedure Go;\r\n"
                                                      "begin\r\n"
                                                      "  ⟦first⟧A;\r\n"
                                                      "  B;\r\n"
                                                      "⟦end⟧end;\r\n"
                                                      "end.\r\n");

// One Pascal template, one C# template placed under the Pascal node, and one any-language template
// at the root, so filtering by language can be seen across the tree.
TEmbraceSnippetsStore Templates() {
    TEmbraceSnippetsStore store;
    TEmbraceSnippetNode& pascal = store.Root().AddNode("Pascal");
    pascal.Snippets.push_back({"try", kPascalTemplateLanguage, "try", "finally\r\nend;"});
    pascal.Snippets.push_back({"cs-only", kCSharpTemplateLanguage, "try {", "}"});
    store.Root().Snippets.push_back({"block", kAnyTemplateLanguage, "begin", "end;"});
    return store;
}

TEST(SurroundRefactoring, OffersOnePascalTemplateEachOnASelectionAndWrapsTheSelectedLines) {
    const TEmbraceSnippetsStore templates = Templates();
    RefactoringUnit u(kBody.Text);
    TRefactoringRequest request = u.At(kBody.At("first"));
    request.Context.Templates = &templates;
    const IRefactoring& surround = RefactoringUnit::Operation("surround");
    // With only a cursor and no selection, nothing is offered.
    EXPECT_TRUE(surround.Actions(*u.module, request).empty());

    request.Select({kBody.At("first").Line, kBody.At("first").Col},
                   {kBody.At("end").Line, kBody.At("end").Col});
    std::vector<std::string> titles;
    for (const TRefactoringAction& action : surround.Actions(*u.module, request))
        titles.push_back(action.Title + " -> " + action.Arguments.at("template"));
    // The root's any-language block and the Pascal try are offered; the C# template is left out
    // although it sits in the Pascal node.
    EXPECT_EQ(titles, (std::vector<std::string>{"Surround with block -> block",
                                                "Surround with try -> try"}));
    EXPECT_EQ(ArgumentError(surround, "template", "cs-only", request.Context),
              "template must be one of block, try, not \"cs-only\"");

    // Without a template argument Apply throws invalid_argument; naming the C# template passes
    // that check but fails with the tools exception.
    EXPECT_THROW(u.Apply("surround", request), std::invalid_argument);
    request.Arguments["template"] = "cs-only";
    EXPECT_THROW(u.Apply("surround", request), EVlmToolsException);
    request.Arguments["template"] = "try";
    u.Apply("surround", request);
    EXPECT_NE(
        u.lines.Text().find("begin\r\n  try\r\n    A;\r\n    B;\r\n  finally\r\n  end;\r\nend;"),
        std::string::npos)
        << u.lines.Text();
}

} // namespace
} // namespace wf::testing

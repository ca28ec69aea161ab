/*
 * RefactoringUnit adds refactoring helpers to PascalUnit. At builds requests at a line or a marked
 * place, and Check asks a named operation whether it accepts the request on the parsed module.
 * Apply runs the operation through the editor and replays the edit it returns over a copy of the
 * earlier lines, expecting the same lines as the buffer now holds. Operation finds operations by
 * name in PascalRefactorings.
 */
#pragma once
// A parsed unit for the refactoring tests, with a runner that checks every edit an operation
// answers against the text the operation left in the buffer.
#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_unit_fixture.h"
#include "editing/pascal/refactorings/pascal_refactorings.h"
#include "editing/refactoring/refactoring.h"
#include "support/marked_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf::testing {

// One class with its members out of order, and their implementations out of order too.
inline const std::string kRefactoringUnit = "unit U;\r\n"           // 0
                                            "\r\n"                  // 1
                                            "interface\r\n"         // 2
                                            "\r\n"                  // 3
                                            "uses\r\n"              // 4
                                            "  SysUtils;\r\n"       // 5
                                            "\r\n"                  // 6
                                            "type\r\n"              // 7
                                            "  TFoo = class\r\n"    // 8
                                            "  public\r\n"          // 9
                                            "    procedure B;\r\n"  // 10
                                            "    procedure A;\r\n"  // 11
                                            "  end;\r\n"            // 12
                                            "\r\n"                  // 13
                                            "implementation\r\n"    // 14
                                            "\r\n"                  // 15
                                            "procedure TFoo.B;\r\n" // 16
                                            "begin\r\n"             // 17
                                            "end;\r\n"              // 18
                                            "\r\n"                  // 19
                                            "procedure TFoo.A;\r\n" // 20
                                            "begin\r\n"             // 21
                                            "end;\r\n"              // 22
                                            "\r\n"                  // 23
                                            "end.\r\n";             // 24

// Inherits PascalUnit's constructor, so it is built from the unit's text.
struct RefactoringUnit : PascalUnit {
    using PascalUnit::PascalUnit;

    // The cursor is at column 1 of the line, and SelectionEndLine is -1 when no end line is given.
    TRefactoringRequest At(int line, std::map<std::string, std::string> arguments = {},
                           int selectionEnd = -1) const {
        TRefactoringRequest r;
        r.At = {line, 1};
        r.SelectionEndLine = selectionEnd;
        r.Arguments = std::move(arguments);
        // Points at this unit's options, so a test's option changes reach the operation; the
        // request must not outlive the unit.
        r.Sorting = &sorting;
        return r;
    }
    // At a marked place: its line and column.
    TRefactoringRequest At(const test::TTextPlace& place,
                           std::map<std::string, std::string> arguments = {}) const {
        // The marked place's line is used as the 0-based line, and its column replaces column 1.
        TRefactoringRequest r = At(place.Line, std::move(arguments));
        r.At.Column = place.Col;
        return r;
    }
    TRefactoringCheck Check(const char* name, const TRefactoringRequest& request) const {
        return Operation(name).Check(*module, request);
    }
    // Applies the operation and verifies that its edit, laid over the text before, gives the
    // text after.
    TRefactoringEdit Apply(const char* name, const TRefactoringRequest& request) {
        // Copied first, because applying the operation changes lines.
        const std::vector<std::string> before = lines.Lines();
        // A refused request throws here, before any comparison is made.
        TRefactoringEdit edit = ApplyRefactoring(Operation(name), *editor, request);
        std::vector<std::string> patched = before;
        patched.erase(patched.begin() + edit.FirstLine,
                      patched.begin() + edit.FirstLine + edit.RemovedCount);
        patched.insert(patched.begin() + edit.FirstLine, edit.Lines.begin(), edit.Lines.end());
        // EXPECT rather than ASSERT, so the edit is still returned for further checks.
        EXPECT_EQ(patched, lines.Lines());
        return edit;
    }
    // Throws runtime_error for an unknown name, which fails the calling test.
    static const IRefactoring& Operation(const char* name) {
        const IRefactoring* operation = PascalRefactorings().Find(name);
        if (!operation) throw std::runtime_error(std::string("no refactoring ") + name);
        return *operation;
    }
};

} // namespace wf::testing

/*
 * Tests the Pascal helpers behind extracting a routine from a selection, all run on kBody.
 * TPascalParamDetector gets the lines plus the selection's start and end and records, for each
 * identifier, whether it is read or assigned before, inside or after the selection.
 * TPascalValueParamParser combines those usages with a list of names and types into a pass kind
 * for each parameter of the new routine. TPascalAssignmentAnalyzer lists the assignments in some
 * lines and tells whether a text is a single expression.
 */
#include "editing/pascal/pascal_param_detectors.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Lines = std::vector<std::string>;

// Lines 3..5 (0-based) are the selection.
const Lines kBody = {
    "procedure TFoo.Run(A: Integer; var B: string);",    // 0
    "var I, Sum, Tmp, Unused: Integer; List: TList;",    // 1
    "begin",                                             // 2
    "  Sum := 0; Tmp := A * 2; // Sum is read below",    // 3
    "  for I := 0 to List.Count - 1 do Sum := Sum + I;", // 4
    "  B := B + 'x'; List.Items[Tmp] := nil;",           // 5
    "  ShowMessage(IntToStr(Sum) + B);",                 // 6
    "end;",                                              // 7
};

TEST(ParamDetector, UsesAroundTheSelection) {
    TPascalParamDetector d(kBody, {3, 1}, {6, 1});
    const TIdentUsage* sum = d.Find("sum");
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->AssignedInside);
    EXPECT_TRUE(sum->AssignedFirstInside);
    EXPECT_TRUE(sum->ReadAfter);
    // "B := B + 'x'" needs the old value of B.
    EXPECT_FALSE(d.Find("B")->AssignedFirstInside);
    const TIdentUsage* list = d.Find("List");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->ReadInside);       // changing one item keeps the rest of the list
    EXPECT_EQ(d.Find("Count"), nullptr); // a member, not a variable
    EXPECT_EQ(d.Find("for"), nullptr);   // a reserved word
    EXPECT_EQ(d.Find("below"), nullptr); // inside a comment
    EXPECT_TRUE(d.Find("Unused")->ReadBefore);
    EXPECT_FALSE(d.Find("Unused")->ReadInside);
}

TEST(ParamDetector, ParameterKindsOfAnExtractedRoutine) {
    TPascalParamDetector d(kBody, {3, 1}, {6, 1});
    auto params = TPascalValueParamParser::Parameters(d, {{"A", "Integer"},
                                                          {"B", "string"},
                                                          {"I", "Integer"},
                                                          {"Sum", "Integer"},
                                                          {"Tmp", "Integer"},
                                                          {"Unused", "Integer"},
                                                          {"List", "TList"}});
    std::map<std::string, TParamPassKind> kinds;
    for (const auto& p : params) kinds[p.Name] = p.Kind;
    EXPECT_EQ(kinds, (std::map<std::string, TParamPassKind>{{"A", ppkValue},
                                                            {"B", ppkVar},
                                                            {"I", ppkLocal},
                                                            {"List", ppkValue},
                                                            {"Sum", ppkOut},
                                                            {"Tmp", ppkLocal}}));
}

// The second line holds two assignments, so three lines give four results.
TEST(AssignmentAnalyzer, TargetsValuesAndExpressions) {
    auto found = TPascalAssignmentAnalyzer::Assignments(
        {"X := Foo(A, B);", "if Ok then Rec.Items[I] := Bar else Y:=2;", "S := 'a;b'"});
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].Target, "X");
    EXPECT_EQ(found[0].Value, "Foo(A, B)");
    // Target is the leading identifier, and TargetText is the whole designator that is assigned.
    EXPECT_EQ(found[1].Target, "Rec");
    EXPECT_EQ(found[1].TargetText, "Rec.Items[I]");
    EXPECT_EQ(found[1].Value, "Bar");
    EXPECT_EQ(found[2].Target, "Y");
    EXPECT_EQ((found[2].Pos), (TTextPos{1, 37}));
    // The semicolon inside the quotes does not end the value.
    EXPECT_EQ(found[3].Value, "'a;b'");
    // The expression may span lines; an assignment or an if statement is not an expression.
    EXPECT_TRUE(TPascalAssignmentAnalyzer::IsSingleExpression({"Foo(A) +", "  Bar"}));
    EXPECT_FALSE(TPascalAssignmentAnalyzer::IsSingleExpression({"X := 1"}));
    EXPECT_FALSE(TPascalAssignmentAnalyzer::IsSingleExpression({"if A then B"}));
}

} // namespace
} // namespace wf

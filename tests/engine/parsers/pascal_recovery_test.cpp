// Recovery from text that is still being typed: a damaged declaration keeps the rest of the unit.
#include "parser_fixture.h"
#include "support/marked_text.h"
#include "support/outline_check.h"

#include <algorithm>

namespace wf::test {
namespace {

// Every child lies within its parent's lines (line shifting relies on it).
void ExpectChildrenInsideParents(const TCodeItem& item) {
    item.ForEachChild([&](TCodeItem* c) {
        if (c->LineNr() < 0) return;
        EXPECT_GE(c->LineNr(), item.LineNr()) << c->QualifiedName();
        EXPECT_LE(c->EndLine(), item.EndLine()) << c->QualifiedName() << " in " << item.Name();
        ExpectChildrenInsideParents(*c);
    });
}

TEST(PascalRecovery, TextInFrontOfTheHeadingStillLetsTheHeadingNameTheModule) {
    // The first front is stray text ending in a semicolon; the second hides two plain words inside
    // a conditional block. Both must be skipped so that the heading still names the module.
    const char* fronts[] = {"garbage here;\n", "{$IFDEF X}\nfoo bar\n{$ENDIF}\n"};
    for (const char* front : fronts) {
        SCOPED_TRACE(front);
        Parsed p = Parse(std::string(front) + "unit U;\ninterface\nprocedure P;\nimplementation\n"
                                              "procedure P;\nbegin\nend;\nend.\n");
        EXPECT_EQ(p.Module().Name(), "U");
        EXPECT_EQ(p.Module().ModuleType(), mtUnit);
        EXPECT_GE(p.Module().LineNr(), 1);
        // Exactly one error is expected, the one for the front text. A damaged front must not
        // cause follow-on messages in the well-formed unit below it.
        ASSERT_EQ(p.Errors(), 1);
        // rfind with position 0 only matches at the start, so this checks that the message begins
        // with the phrase. Any detail after the phrase is allowed.
        EXPECT_EQ(p.MessageTexts(0)[0].rfind("Unexpected text in front of the unit heading", 0), 0u)
            << p.MessageTexts(0)[0];
        auto* decl = p.Get<TProcItem>("P", Kinds(ckProcedure));
        ASSERT_NE(decl, nullptr);
        // The interface declaration of P must still link to its body in the implementation, so the
        // front text did not disturb the section structure.
        EXPECT_NE(decl->ImplItem(), nullptr);
    }
    // Without a heading the text is a program without one, as before.
    Parsed headless = Parse("var X: Integer;\nbegin\nend.\n");
    // Text that opens with a var section and has no heading is neither an error nor a unit or
    // program.
    EXPECT_EQ(headless.Module().ModuleType(), mtUnknown);
    EXPECT_EQ(headless.Errors(), 0);
}

TEST(PascalRecovery, BrokenClassHeadingKeepsItsMembers) {
    struct Case {
        const char* heading;
        TClassKind kind;
    };
    const Case cases[] = {
        {"class(TObject, )", clClass},
        {"interface(IA, IB)", clInterface},
        {"interface(IA, )", clInterface},
        {"record(IFoo)", clRecord},
        {"class helper(TObject) fro TFoo", clHelper},
    };
    for (const Case& c : cases) {
        // Each ⟦name⟧ marker records a position that At(name) returns. The expected lines
        // therefore follow the text even if it is edited.
        const TMarkedText unit =
            ParseMarkedText(std::string("unit U;\ninterface\ntype\n  TBase = ") + c.heading +
                            "\n    procedure Foo;\n⟦baseEnd⟧  end;\n  TOther = class\n"
                            "⟦bar⟧    procedure Bar;\n  end;\nimplementation\n"
                            "⟦barImpl⟧procedure TOther.Bar;\nbegin\nend;\n⟦end⟧end.\n");
        Parsed p = Parse(unit.Text);
        SCOPED_TRACE(c.heading);
        auto* base = p.Get<TClassItem>("TBase");
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->ClassKind(), c.kind);
        // The broken class must still end at its own "end;" and not run on into TOther or the
        // implementation.
        EXPECT_EQ(base->EndLine(), unit.At("baseEnd").Line);
        ASSERT_NE(p.Find("TBase.Foo", Kinds(ckMethod)), nullptr);
        // Foo must stay a member of TBase. A broken heading that dropped the class would turn it
        // into a routine of the module.
        EXPECT_EQ(p.Find("Foo", Kinds(ckProcedure)), nullptr); // not a module routine
        auto* bar = p.Get<TProcItem>("TOther.Bar", Kinds(ckMethod));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->LineNr(), unit.At("bar").Line);
        ASSERT_NE(bar->ImplItem(), nullptr);
        EXPECT_EQ(bar->ImplItem()->LineNr(), unit.At("barImpl").Line);
        EXPECT_EQ(p.Module().EndLine(), unit.At("end").Line);
        // Only a lower bound on errors is set, because each heading is damaged in a different way.
        EXPECT_GE(p.Errors(), 1);
    }
}

TEST(PascalRecovery, UnclosedParameterListEndsAtTheNextStructureKeyword) {
    const std::string follows[] = {"    procedure C;\n", "    property P: Integer read FP;\n",
                                   "  end;\n"};
    for (const std::string& next : follows) {
        SCOPED_TRACE(next);
        Parsed p = Parse("unit U;\ninterface\ntype\n  TX = class\n    procedure A;\n"
                         "    procedure B(X: Integer;\n" +
                         next + (next == "  end;\n" ? "" : "  end;\n") +
                         "implementation\nprocedure TX.A;\nbegin\nend;\nend.\n");
        auto* b = p.Get<TProcItem>("TX.B", Kinds(ckMethod));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->EndLine(), 5);
        EXPECT_EQ(p.Get<TClassItem>("TX")->EndLine(), 6 + (next == "  end;\n" ? 0 : 1));
        auto* a = p.Get<TProcItem>("TX.A", Kinds(ckMethod));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->ImplItem(), nullptr);
        EXPECT_EQ(a->ImplItem()->LineNr(), p.Module().ImplLineNr() + 1);
        // Below the implementation heading come "procedure TX.A;", "begin", "end;" and "end.", so
        // the module ends four lines below it.
        EXPECT_EQ(p.Module().EndLine(), p.Module().ImplLineNr() + 4);
    }
    // In the implementation the body that follows still belongs to the routine.
    Parsed p = Parse("unit U;\ninterface\nimplementation\nprocedure B(X: Integer;\nbegin\nend;\n"
                     "procedure C;\nbegin\nend;\nend.\n");
    auto* b = p.Get<TProcItem>("B");
    auto* c = p.Get<TProcItem>("C");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b->BeginLine(), 4);
    EXPECT_EQ(c->Owner(), &p.Module());
    EXPECT_EQ(c->LineNr(), 6);
}

TEST(PascalRecovery, RoutineWithoutBodyAdoptsNothing) {
    // The first entry has no body and no directive; the second is marked external. Neither may
    // take the routine after it as a local one.
    const std::string first[] = {"procedure Foo;\n", "procedure TX.Foo; external;\n"};
    for (const std::string& bodiless : first) {
        SCOPED_TRACE(bodiless);
        const TMarkedText unit = ParseMarkedText(
            "unit U;\ninterface\ntype\n  TX = class\n    procedure Foo;\n"
            "    procedure Bar;\n  end;\nimplementation\n" +
            bodiless +
            "⟦local⟧procedure Local;\nbegin\n⟦localEnd⟧end;\n⟦bar⟧procedure TX.Bar;\n"
            "  procedure Nested;\n  begin\n  end;\nbegin\nend;\nend.\n");
        Parsed p = Parse(unit.Text);
        auto* local = p.Get<TProcItem>("Local", Kinds(ckProcedure));
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->Owner(), &p.Module());
        EXPECT_EQ(local->LineNr(), unit.At("local").Line);
        // Local keeps its own body, from its heading to its own "end;".
        EXPECT_EQ(local->BodyEndLine(), unit.At("localEnd").Line);
        auto* bar = p.Get<TProcItem>("TX.Bar", Kinds(ckMethod));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->ImplItem(), nullptr);
        EXPECT_EQ(bar->ImplItem()->LineNr(), unit.At("bar").Line);
        // Local routines of a routine with a body stay its own.
        EXPECT_EQ(bar->ImplItem()->ChildCount(), 1);
        ExpectChildrenInsideParents(p.Module());
    }
}

// The outline shows each property ending on its own line with an empty specifier, the method
// between them kept, and the next class after the one that was broken.
TEST(PascalRecovery, HalfTypedPropertySpecifierLeavesTheKeyword) {
    EXPECT_TRUE(OutlineMatches("unit U;\ninterface\ntype\n  TX = class\n"
                               "    property P: Integer read\n    procedure D;\n"
                               "    property Q: Integer write\n  end;\n"
                               "  TY = class\n  end;\nimplementation\nend.\n",
                               "outline/recovery/half_typed_property.txt"));
}

TEST(PascalRecovery, ItemsOpenAtTheEndOfTheTextRunToIt) {
    // Each text stops inside an open item: a class, a class nested in a class, or a routine body
    // halfway through an if.
    const std::string texts[] = {
        "unit U;\ninterface\ntype\n  TX = class\n    procedure A;\n    procedure B;\n",
        "unit U;\ninterface\ntype\n  TX = class\n    type TIn = class\n      procedure A;\n",
        "unit U;\ninterface\nimplementation\nprocedure A;\n  procedure B;\n  begin\n  end;\n"
        "begin\n  if X then\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Parsed p = Parse(text);
        ExpectChildrenInsideParents(p.Module());
        // Line shifting reaches every item that lies below the edit.
        TCodeItem* last = &p.Module();
        while (last->ChildCount() > 0) last = last->LastChild();
        const int before = last->LineNr();
        p.Module().LinesInserted(nullptr, 4, 2);
        // Unless open items also reach the end of the text, the shift would stop at an item that
        // never closed.
        EXPECT_EQ(last->LineNr(), before + 2);
    }
}

// Each member's visibility in the outline is the one its kind of type gives it: a record's
// protected is private and its published public, an object's public is the default one, a
// helper's strict private is private; the visibility heading keeps the keyword as written.
TEST(PascalRecovery, MembersStoreTheVisibilityOfTheirKindOfType) {
    EXPECT_TRUE(OutlineMatches(
        "unit U;\ninterface\ntype\n"
        "  TRec = record\n  protected\n    A: Integer;\n  published\n    B: Integer;\n"
        "  end;\n"
        "  TObj = object\n  public\n    C: Integer;\n  protected\n    D: Integer;\n"
        "  end;\n"
        "  THelp = class helper for TObject\n  strict private\n    procedure E;\n"
        "  end;\n"
        "  TCls = class\n  strict private\n    F: Integer;\n  end;\n"
        "implementation\nend.\n",
        "outline/recovery/visibility_by_kind_of_type.txt"));
}

TEST(PascalRecovery, UsesClauseHoldsTheUnitsOfEveryBranch) {
    // The first line has a conditional inside one name position. The second puts whole "name,"
    // entries in each branch.
    Parsed p = Parse("unit U;\ninterface\nuses\n  A, {$IFDEF X} B {$ELSE} D {$ENDIF}, C,\n"
                     "  {$IFDEF Y} E, {$ELSE} F, {$ENDIF} G;\nimplementation\nend.\n");
    TUsesClause* uses = nullptr;
    p.Module().ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckUses) uses = static_cast<TUsesClause*>(c);
    });
    ASSERT_NE(uses, nullptr);
    // Every branch is read, so B and D both appear, and so do E and F. Names keep the order of the
    // text.
    EXPECT_EQ(uses->Units(), (std::vector<std::string>{"A", "B", "D", "C", "E", "F", "G"}));
    EXPECT_EQ(p.Errors(), 0);
}

} // namespace
} // namespace wf::test

namespace wf::test {
namespace {

TEST(PascalRecovery, ClassWithoutEndBeforeAnImplementationInAProgram) {
    Parsed p = Parse("program P;\ntype\n  TX = class\n    procedure A;\n\nprocedure TX.A;\nbegin\n"
                     "end;\n\nbegin\nend.\n");
    auto* a = p.Get<TProcItem>("TX.A", Kinds(ckMethod));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->ImplItem(), nullptr);
    EXPECT_EQ(a->ImplItem()->LineNr(), 5);
    // With no "end;", the class ends on the blank line just before the implementation heading.
    EXPECT_EQ(p.Get<TClassItem>("TX")->EndLine(), 4);
}

// A routine body cannot stand in a class body: a class still open when plain routines follow
// (a program, or a class declared in the implementation) ends before the first routine.
TEST(PascalRecovery, OpenClassEndsBeforeTheRoutinesThatFollowIt) {
    const char* const modules[] = {"program P;\n", "unit U;\ninterface\nimplementation\n"};
    // The headings are cut off at different points: after the class word, after an open ancestor
    // list, inside a generic argument, or with a nested open class.
    const char* const headings[] = {"class",
                                    "class(TObject,",
                                    "class(TObject",
                                    "class(TObject, IFoo,",
                                    "object(TBase,",
                                    "class(TBase<T,",
                                    "class(TObject)\n    type TIn = class"};
    for (const std::string module : modules)
        for (const std::string heading : headings) {
            // With the nested heading, A is a member of the open inner class TIn. Its
            // implementation is then named TX.TIn.A.
            const std::string owner = heading.find("TIn") == std::string::npos ? "TX" : "TX.TIn";
            const std::string text = module + "type\n  TX = " + heading +
                                     "\n    procedure A;\n\n// Foo's comment\n"
                                     "procedure Foo;\nvar\n  I: Integer;\nconst\n  C = 1;\n"
                                     "type\n  TLocal = record\n  end;\nbegin\nend;\n\n"
                                     "function Bar: Integer;\nasm\nend;\n\nprocedure " +
                                     owner + ".A;\nbegin\nend;\n\nbegin\nend.\n";
            SCOPED_TRACE(text);
            Parsed p = Parse(text);
            const int at = int(std::count(module.begin(), module.end(), '\n')) +
                           int(std::count(heading.begin(), heading.end(), '\n'));
            auto* tx = p.Get<TClassItem>("TX");
            ASSERT_NE(tx, nullptr);
            // The class ends on the blank line before the comment, at + 3. That comment then
            // becomes Foo's prolog, at + 4, instead of being taken into the class.
            EXPECT_EQ(tx->EndLine(), at + 3);
            EXPECT_EQ(p.Find("TX.Foo"), nullptr);
            EXPECT_EQ(p.Find("TX.TIn.Foo"), nullptr);
            auto* foo = p.Get<TProcItem>("Foo", Kinds(ckProcedure));
            ASSERT_NE(foo, nullptr);
            EXPECT_EQ(foo->Owner(), &p.Module());
            EXPECT_EQ(foo->LineNr(), at + 5);
            EXPECT_EQ(foo->PrologLine(), at + 4);
            // Between Foo's heading and its begin lie nine lines of var, const and a local record
            // type. None of them may close the class or start a member.
            EXPECT_EQ(foo->BeginLine(), at + 13);
            EXPECT_EQ(foo->BodyEndLine(), at + 14);
            // Its declarations are its own, as they would be after the class's "end".
            for (const char* local : {"I", "C", "TLocal"}) {
                TCodeItem* item = foo->FindChild(local);
                ASSERT_NE(item, nullptr) << local;
                // The locals share Foo's visibility, not a visibility taken from the class that
                // was still open.
                EXPECT_EQ(item->Visibility(), foo->Visibility()) << local;
            }
            auto* bar = p.Get<TProcItem>("Bar", Kinds(ckProcedure));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->Owner(), &p.Module());
            EXPECT_EQ(bar->LineNr(), at + 16);
            // A body made only of asm must be recognised, even though asm and end enclose no
            // begin.
            EXPECT_TRUE(bar->IsPureAsmProc());
            EXPECT_EQ(bar->BodyEndLine(), at + 18);
            auto* a = p.Get<TMethodItem>(owner + ".A", Kinds(ckMethod));
            ASSERT_NE(a, nullptr);
            // A is the method declared inside the open class. Because its implementation below
            // links to it, it is not a stub.
            EXPECT_FALSE(a->Stub());
            EXPECT_EQ(a->LineNr(), at + 2);
            ASSERT_NE(a->ImplItem(), nullptr);
            EXPECT_EQ(a->ImplItem()->LineNr(), at + 20);
            EXPECT_EQ(p.Module().EndLine(), at + 25);
            ExpectChildrenInsideParents(p.Module());
        }
}

// The compiler reads nothing after "end.": text there is reported, as an error when no heading
// came first (a stray "end." hides the whole unit below it).
TEST(PascalRecovery, TextAfterTheEndOfTheModuleIsReported) {
    struct Case {
        // name appears only in the trace output.
        const char* name;
        const char* text;
        int severity; // -1: no message
        int line, col;
    };
    const Case cases[] = {
        {"a stray end above a unit", "end.\nunit U;\ninterface\nimplementation\nend.\n", msError, 2,
         1},
        {"left over below a unit", "unit U;\ninterface\nimplementation\nend.\n\n  old code;\n",
         msWarning, 6, 3},
        {"below a program", "program P;\nbegin\nend. x\n", msWarning, 3, 6},
        {"comments and directives only",
         "unit U;\ninterface\nimplementation\nend.\n{ history }\n// x\n{$ENDIF}\n", -1, 0, 0},
        {"another branch ends the module its own way",
         "{$IFDEF A}\nprogram P;\nbegin\nend.\n{$ELSE}\nprogram Q;\nbegin\nend.\n{$ENDIF}\n", -1, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.text);
        const auto& messages = p.Messages().MessageList();
        if (c.severity < 0) {
            // Comments and a directive after "end." say nothing. The end of one conditional branch
            // followed by a second branch is not text after the module either.
            EXPECT_TRUE(messages.empty()) << messages.front().Text;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text.rfind("Text after the end of the module is not read", 0), 0u)
            << messages[0].Text;
        EXPECT_EQ(messages[0].Severity, c.severity);
        EXPECT_EQ(messages[0].Line, c.line);
        EXPECT_EQ(messages[0].Col, c.col);
    }
}

} // namespace
} // namespace wf::test

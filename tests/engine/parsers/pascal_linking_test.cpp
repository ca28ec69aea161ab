/*
 * Tests how the Pascal parser links each method declaration in a class to its implementation:
 * overloads by signature, generic classes by arity keys, stub classes and stub declarations when
 * the declaring side is missing, and equivalent type names or conditional parts in parameter
 * lists. Each test parses a unit built by Unit and inspects the item tree through the Parsed
 * helpers, or compares the outline against a stored text file with OutlineMatches. Message line
 * numbers are 1-based, while item line numbers such as BeginLine are 0-based.
 */
#include "common/text.h"
#include "parser_fixture.h"
#include "support/outline_check.h"

namespace wf::test {
namespace {

std::string Unit(const std::string& intf, const std::string& impl) {
    return "unit U;\ninterface\ntype\n" + intf + "\nimplementation\n" + impl + "\nend.\n";
}

// The implementations come in the opposite order and differ in the case of type names ("String",
// "integer"). Linking still pairs each one with the declaration of the same parameter types, not
// by position.
TEST(PascalLinking, OverloadsLinkPairwiseBySignature) {
    Parsed p = Parse(Unit("  TFoo = class\n    procedure Bar(X: Integer); overload;\n"
                          "    procedure Bar(const S: string); overload;\n  end;",
                          "procedure TFoo.Bar(const S: String);\nbegin\nend;\n"
                          "procedure TFoo.Bar(X: integer);\nbegin\nend;"));
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    auto* cls = p.Get<TClassItem>("TFoo");
    ASSERT_NE(cls, nullptr);
    // Children follow declaration order, so child 0 is the Integer overload.
    auto* intBar = static_cast<TProcItem*>(cls->Child(0));
    auto* strBar = static_cast<TProcItem*>(cls->Child(1));
    ASSERT_NE(intBar->ImplItem(), nullptr);
    ASSERT_NE(strBar->ImplItem(), nullptr);
    EXPECT_EQ(intBar->ImplItem()->Parameters(), "X: integer");
    EXPECT_EQ(strBar->ImplItem()->Parameters(), "const S: String");
    // Linking is two-way: the implementation points back at its declaration.
    EXPECT_EQ(strBar->ImplItem()->DeclItem(), strBar);
}

// The one implementation of that name is linked all the same, with an error at it.
TEST(PascalLinking, SingleCandidateWithDifferentParametersLinksWithMessage) {
    // With only one implementation of the name, linking still happens despite the mismatch, and
    // the stored outline holds the expected link and error.
    EXPECT_TRUE(OutlineMatches(Unit("  TFoo = class\n    procedure Bar(X: string);\n  end;",
                                    "procedure TFoo.Bar(X: Integer);\nbegin\nend;"),
                               "outline/linking/single_candidate_other_parameters.txt"));
}

TEST(PascalLinking, OneDeclarationAndOneImplementationWrittenAlike) {
    // The same parameter text links without a message only while it means the same types.
    struct Case {
        std::string intf, impl;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"  TBox = class\n    procedure Put(const Item: string);\n  end;",
         "procedure TBox.Put(const Item: string);\nbegin\nend;",
         {}},
        // T is the class's type parameter in the declaration, an unknown type in the
        // implementation, which names the parameter X.
        {"  TBox<T> = class\n    procedure Put(const Item: T);\n  end;",
         "procedure TBox<X>.Put(const Item: T);\nbegin\nend;",
         {"Associated method implementation with different parameter list in line 8 col 1"}},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(Unit(c.intf, c.impl));
        // Takes the first member of the module's second child; the next line checks by name that
        // it is Put.
        auto* put = static_cast<TProcItem*>(p.Module().Child(1)->Child(0));
        ASSERT_EQ(put->Name(), "Put") << c.intf;
        ASSERT_NE(put->ImplItem(), nullptr) << c.intf;
        EXPECT_EQ(put->ImplItem()->DeclItem(), put);
        EXPECT_EQ(p.MessageTexts(0), c.messages) << c.intf;
    }
}

// An implementation without a parameter list still links to a declaration that has one.
TEST(PascalLinking, ImplementationMayOmitParameterList) {
    EXPECT_TRUE(OutlineMatches(Unit("  TFoo = class\n    function Bar(X: string): Integer;\n  end;",
                                    "function TFoo.Bar;\nbegin\nend;"),
                               "outline/linking/implementation_without_parameters.txt"));
}

TEST(PascalLinking, MissingClassGivesStubClassAndStubMethods) {
    Parsed p = Parse(Unit("  TOther = class end;", "procedure TFoo.Bar;\nbegin\nend;\n"
                                                   "procedure TFoo.Baz(A: Integer);\nbegin\nend;"));
    auto* stub = p.Get<TClassItem>("TFoo");
    ASSERT_NE(stub, nullptr);
    EXPECT_TRUE(stub->Stub());
    EXPECT_TRUE(stub->BadFormat());
    ASSERT_EQ(stub->ChildCount(), 2);
    auto* bar = static_cast<TMethodItem*>(stub->Child(0));
    EXPECT_TRUE(bar->Stub());
    ASSERT_NE(bar->ImplItem(), nullptr);
    EXPECT_EQ(bar->ImplItem()->Name(), "Bar");
    // One message for the class, none for its methods.
    EXPECT_EQ(p.MessageTexts(1),
              (std::vector<std::string>{"Class TFoo interface not found in line 6 col 1"}));
}

// The implementation links to a stub declaration in its class, with a warning.
TEST(PascalLinking, MethodWithoutDeclarationGetsStubInItsClass) {
    EXPECT_TRUE(OutlineMatches(Unit("  TFoo = class\n  end;", "procedure TFoo.Extra;\nbegin\nend;"),
                               "outline/linking/method_without_declaration.txt"));
}

// QualifiedKey replaces type-parameter names by their count, so "TList<T>" becomes "TList<>" and
// "TDict<K, V>" becomes "TDict<,>". That lets "TList<X>" in the implementation find its class.
TEST(PascalLinking, GenericClassesLinkThroughArityKeys) {
    Parsed p = Parse(Unit("  TList<T> = class\n    procedure Add(const Item: T);\n  end;\n"
                          "  TDict<K, V> = class\n    function Get(const Key: K): V;\n  end;",
                          "procedure TList<X>.Add(const Item: X);\nbegin\nend;\n"
                          "function TDict<K, V>.Get(const Key: K): V;\nbegin\nend;"));
    auto* list = p.Get<TClassItem>("TList<T>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->QualifiedKey(), "TList<>");
    auto* add = static_cast<TProcItem*>(list->Child(0));
    ASSERT_NE(add->ImplItem(), nullptr);
    EXPECT_EQ(static_cast<TMethodImplItem*>(add->ImplItem())->RefBaseClass(), "TList<>");
    auto* dict = p.Get<TClassItem>("TDict<K, V>");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->QualifiedKey(), "TDict<,>");
    EXPECT_NE(static_cast<TProcItem*>(dict->Child(0))->ImplItem(), nullptr);
    // The type parameter is named differently (T vs X): still the same signature.
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{});
}

// Type parameters are renamed consistently (T to X, R to Y) and the implementations come in
// another order, yet each must link to its own overload. The checks at the end compare shape:
// whether "array" appears and whether TFunc has one argument or two.
TEST(PascalLinking, RenamedTypeParametersKeepOverloadsApart) {
    Parsed p = Parse(Unit("  TList<T> = class\n    procedure Add(const Item: T); overload;\n"
                          "    procedure Add(const Items: array of T); overload;\n"
                          "    procedure Map<R>(const F: TFunc<T, R>); overload;\n"
                          "    procedure Map<R>(const F: TFunc<R>); overload;\n  end;",
                          "procedure TList<X>.Add(const Items: array of X);\nbegin\nend;\n"
                          "procedure TList<X>.Add(const Item: X);\nbegin\nend;\n"
                          "procedure TList<X>.Map<Y>(const F: TFunc<Y>);\nbegin\nend;\n"
                          "procedure TList<X>.Map<Y>(const F: TFunc<X, Y>);\nbegin\nend;"));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{});
    auto* list = p.Get<TClassItem>("TList<T>");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->ChildCount(); ++i) {
        auto* m = static_cast<TProcItem*>(list->Child(i));
        ASSERT_NE(m->ImplItem(), nullptr) << i;
        const std::string_view decl = m->Parameters();
        const std::string_view impl = m->ImplItem()->Parameters();
        EXPECT_EQ(decl.find("array") == std::string::npos, impl.find("array") == std::string::npos);
        EXPECT_EQ(decl.find(',') == std::string::npos, impl.find(',') == std::string::npos);
    }
}

// Headings the compiler takes for the same signature.
TEST(PascalLinking, SameTypeUnderAnotherNameLinksWithoutMessage) {
    // Each pair is the declaration's parameter text and the implementation's. They are aliases,
    // qualified names, conditional parts, or comments that should not count as a difference.
    const std::pair<const char*, const char*> cases[] = {
        {"const A: IInterface", "const A: IUnknown"},
        {"S: string", "S: System.string"},
        {"L: TStrings", "L: System.Classes.TStrings"},
        {"var A: LongInt; B: LongWord", "var A: Integer; B: Cardinal"},
        {"X: TArray<IUnknown>", "X: TArray<System.IInterface>"},
        {"A: Integer{$IFDEF X}; B: Integer{$ENDIF}", "A: Integer; B: Integer"},
        {"A: Integer{$IFDEF X}; B: Integer{$ENDIF}", "A: Integer"},
        {"A: Integer;\n  {$IFDEF UNICODE} B: string {$ELSE} B: AnsiString {$ENDIF}",
         "A: Integer; B: AnsiString"},
        {"A: Integer { count }; (* what *) B: string // last\n", "A: Integer; B: string"},
    };
    for (const auto& [decl, impl] : cases) {
        SCOPED_TRACE(decl);
        // A second overload Bar(Q: Double) forces a real choice, so a loose match could link the
        // wrong implementation.
        Parsed p = Parse(Unit(std::string("  TFoo = class\n    procedure Bar(") + decl +
                                  "); overload;\n    procedure Bar(Q: Double); overload;\n  end;",
                              std::string("procedure TFoo.Bar(") + impl +
                                  ");\nbegin\nend;\nprocedure TFoo.Bar(Q: Double);\nbegin\nend;"));
        EXPECT_EQ(p.MessageTexts(0), std::vector<std::string>{});
        auto* cls = p.Get<TClassItem>("TFoo");
        ASSERT_NE(cls, nullptr);
        auto* bar = static_cast<TProcItem*>(cls->Child(0));
        ASSERT_NE(bar->ImplItem(), nullptr);
        // The first overload must not have taken the Double implementation.
        EXPECT_EQ(bar->ImplItem()->Parameters().find("Q: Double"), std::string::npos);
    }
    // A real difference keeps its message.
    Parsed p = Parse(Unit("  TFoo = class\n    procedure Bar(const A: IInterface);\n  end;",
                          "procedure TFoo.Bar(const A: IDispatch);\nbegin\nend;"));
    // IDispatch is not an alias of IInterface, so the single declaration links with exactly one
    // error.
    EXPECT_EQ(p.Errors(), 1);
}

// Run is found by its nested qualified name TOuter.TInner.Run. The two Implicit operators differ
// only in their result type.
TEST(PascalLinking, NestedClassesAndOperatorsAndRecords) {
    Parsed p = Parse(Unit("  TOuter = class\n  type\n    TInner = class\n      procedure Run;\n"
                          "    end;\n  end;\n  TVec = record\n    X: Integer;\n"
                          "    class operator Add(const A, B: TVec): TVec;\n"
                          "    class operator Implicit(A: Integer): TVec;\n"
                          "    class operator Implicit(A: TVec): Integer;\n  end;",
                          "procedure TOuter.TInner.Run;\nbegin\nend;\n"
                          "class operator TVec.Add(const A, B: TVec): TVec;\nbegin\nend;\n"
                          "class operator TVec.Implicit(A: TVec): Integer;\nbegin\nend;\n"
                          "class operator TVec.Implicit(A: Integer): TVec;\nbegin\nend;"));
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    auto* run = p.Get<TProcItem>("TOuter.TInner.Run", Kinds(ckMethod));
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->ImplItem(), nullptr);
    auto* vec = p.Get<TClassItem>("TVec");
    ASSERT_NE(vec, nullptr);
    // Starts at 1 to skip the field X, which comes first in the record.
    for (int i = 1; i < vec->ChildCount(); ++i) {
        auto* op = static_cast<TProcItem*>(vec->Child(i));
        EXPECT_EQ(op->MethodKind(), mkOperator);
        ASSERT_NE(op->ImplItem(), nullptr) << op->Name();
        EXPECT_EQ(op->ImplItem()->DataName(), op->DataName()); // result types tell overloads apart
    }
}

// The local variable and routine belong to the implementation, not the declaration. The line
// numbers are 0-based: Bar's "begin" is the 14th line of the unit, so BeginLine is 13, and Local's
// "end;" is the 13th line, so BodyEndLine is 12.
TEST(PascalLinking, LocalRoutinesAndVariablesBelongToTheirRoutine) {
    Parsed p =
        Parse(Unit("  TFoo = class\n    procedure Bar;\n  end;",
                   "procedure TFoo.Bar;\nvar\n  I: Integer;\n  procedure Local(A: Integer);\n"
                   "  begin\n  end;\nbegin\n  Local(I);\nend;"));
    EXPECT_EQ(p.Errors(), 0);
    auto* bar = p.Get<TProcItem>("TFoo.Bar", Kinds(ckMethod));
    ASSERT_NE(bar, nullptr);
    TProcItem* impl = bar->ImplItem();
    ASSERT_NE(impl, nullptr);
    ASSERT_EQ(impl->ChildCount(), 2);
    EXPECT_EQ(impl->Child(0)->Name(), "I");
    EXPECT_EQ(impl->Child(1)->Name(), "Local");
    EXPECT_EQ(impl->BeginLine(), 13);
    EXPECT_EQ(static_cast<TProcItem*>(impl->Child(1))->BodyEndLine(), 12);
}

} // namespace
} // namespace wf::test

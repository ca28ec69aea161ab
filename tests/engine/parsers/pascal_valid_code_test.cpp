// Valid Delphi that the compiler accepts must read without messages and give the whole model.
#include "common/text.h"
#include "parser_fixture.h"

namespace wf::test {
namespace {

// The qualified names of the declarations, depth first (implementations, sections and visibility
// headings left out).
void Collect(const TCodeItem* item, std::vector<std::string>& out) {
    // The walk is depth first with parents before children. Excluded kinds are only left out of
    // the list; their children are still visited, so members under a visibility heading are
    // collected.
    for (int i = 0; i < item->ChildCount(); ++i) {
        const TCodeItem* c = item->Child(i);
        if (!InKinds(Kinds(ckModuleSection, ckVisibility, ckMethodImpl), c->Kind()))
            out.push_back(c->QualifiedName());
        Collect(c, out);
    }
}

std::vector<std::string> Items(const Parsed& p) {
    std::vector<std::string> out;
    Collect(&p.Module(), out);
    return out;
}

std::string UnitOf(const std::string& intf, const std::string& impl) {
    // An empty impl still leaves a blank line before "end.", so the line numbers in the test texts
    // stay fixed.
    return "unit U;\ninterface\n" + intf + "\nimplementation\n" + impl + "\nend.\n";
}

struct ValidCase {
    const char* what;
    std::string text;
    // Overloads appear once per declaration, and a field list such as "X, Y" is one item named by
    // its whole list.
    std::vector<std::string> items; // every item but sections and visibility headings
};

TEST(PascalValidCode, ReadsWithoutMessagesAndKeepsEveryDeclaration) {
    // Each case is Delphi the compiler accepts: the && escape, a directive with no ; before it, a
    // directive inside a conditional, "end align 16", nested generics in a resolution clause, and
    // exports between sections.
    const ValidCase cases[] = {
        {"escaped name starting with &",
         UnitOf("type\n  TCell = record\n    class function &&op_Equality(const A, B: TCell): "
                "Boolean; static;\n  end;",
                "class function TCell.&&op_Equality(const A, B: TCell): Boolean;\nbegin\nend;"),
         {"TCell", "TCell.&&op_Equality"}},
        {"directive without ; before it",
         UnitOf("type\n  TShape = class\n    constructor Create(ASize: Integer) overload;\n"
                "    function Area: Double virtual; abstract;\n    constructor Create; overload;\n"
                "  end;",
                "constructor TShape.Create(ASize: Integer);\nbegin\nend;\n"
                "constructor TShape.Create;\nbegin\nend;"),
         {"TShape", "TShape.Create", "TShape.Area", "TShape.Create"}},
        {"directive under a conditional before the ;",
         UnitOf("type\n  TPooled = class\n    class function NewInstance: TObject {$IFDEF ARC} "
                "unsafe {$ENDIF}; override;\n    procedure Run;\n  end;",
                ""),
         {"TPooled", "TPooled.NewInstance", "TPooled.Run"}},
        {"record alignment after end",
         UnitOf("type\n  TVec4 = record\n    X, Y: Single;\n  end align 16;\n  TNext = record\n"
                "    Z: Integer;\n  end;",
                ""),
         {"TVec4", "TVec4.X, Y", "TNext", "TNext.Z"}},
        {"nested generic in a method resolution clause",
         UnitOf("type\n  TMaker = class(TInterfacedObject, IMaker<TArray<Integer>>)\n"
                "    function IMaker<TArray<Integer>>.Make = BuildList;\n"
                "    function BuildList: TArray<Integer>;\n  end;",
                ""),
         {"TMaker", "TMaker.IMaker<TArray<Integer>>.Make", "TMaker.BuildList"}},
        {"exports after var in a unit",
         UnitOf("", "procedure Hello; stdcall;\nbegin\nend;\nvar\n  Counter: Integer;\n"
                    "exports\n  Hello name 'hello', Hello index 2;\nconst\n  Limit = 3;"),
         {"Hello", "Counter", "Limit"}},
        {"exports after const and type in a library",
         "library L;\nprocedure Hello;\nbegin\nend;\nconst\n  Limit = 3;\nexports Hello;\n"
         "type\n  TFoo = Integer;\nexports\n  Hello;\nbegin\nend.\n",
         {"Hello", "Limit", "TFoo"}},
        {"alternative type headings with a visibility section",
         UnitOf("type\n  {$IFDEF USE_RECORDS}\n  TCounter = record\n  private\n  {$ELSE}\n"
                "  TCounter = object\n  protected\n  {$ENDIF}\n    FValue: Integer;\n  public\n"
                "    procedure Inc;\n  end;",
                "procedure TCounter.Inc;\nbegin\nend;"),
         {"TCounter", "TCounter.FValue", "TCounter.Inc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p = Parse(c.text);
        // Comparing with an empty vector, rather than counting, prints any unexpected messages
        // when the test fails.
        EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{});
        // The exact list and order are compared. The exports clauses add no item, and the record
        // after "end align 16" must still be found.
        EXPECT_EQ(Items(p), c.items);
    }
}

TEST(PascalValidCode, RecoveryAddsNoItemsFromTheRestOfABrokenDeclaration) {
    Parsed p = Parse(UnitOf("type\n  TFoo = class\n    F, : Integer overload;\n    G: Integer;\n"
                            "  end;\nvar\n  V: Integer;\nexports",
                            ""));
    // Only F survives from the broken line. Nothing after the error on that line may add an item,
    // and G, V and the trailing exports still read normally.
    EXPECT_EQ(Items(p), (std::vector<std::string>{"TFoo", "TFoo.F", "TFoo.G", "V"}));
    // The single message means the bare "exports" before the implementation heading adds no second
    // one.
    EXPECT_EQ(p.MessageTexts(),
              (std::vector<std::string>{"Unexpected token \":\" in line 5 col 8"}));
}

// An {$ELSE} branch after any kind of declaration is read: the compiler with the other defines
// sees it, and the model must not lose it without a word.
struct KindCase {
    const char* kind;
    // first goes in the {$IFDEF X} branch and alternative in the {$ELSE} branch.
    std::string first, alternative; // the two branches
    std::vector<std::string> items; // what both branches declare
};

TEST(PascalValidCode, ElseBranchIsReadAfterEveryKindOfDeclaration) {
    const KindCase cases[] = {
        {"field", "F: Integer;", "G: Int64;", {"F", "G"}},
        {"method", "procedure A; virtual;", "procedure B(X: Integer); virtual;", {"A", "B"}},
        {"function with result", "function A: Integer; inline;", "function B: Int64;", {"A", "B"}},
        {"constructor",
         "constructor Create; overload;",
         "constructor Make(X: Integer);",
         {"Create", "Make"}},
        {"destructor", "destructor Destroy; override;", "procedure Free;", {"Destroy", "Free"}},
        {"class method",
         "class procedure A; static;",
         "class function B: Integer; static;",
         {"A", "B"}},
        {"property",
         "property P: Integer read F;",
         "property Q: Integer read F write F;",
         {"P", "Q"}},
        {"array property with default",
         "property Items[I: Integer]: Integer read F; default;",
         "property Names[I: Integer]: string read S; default;",
         {"Items", "Names"}},
        {"event",
         "property OnA: TNotifyEvent read FA;",
         "property OnB: TNotifyEvent read FB;",
         {"OnA", "OnB"}},
        {"class var", "class var CA: Integer;", "class var CB: Integer;", {"CA", "CB"}},
        {"nested const", "const CA = 1;", "const CB = 2;", {"CA", "CB"}},
        {"nested type", "type TA = Integer;", "type TB = Int64;", {"TA", "TB"}},
        {"procedural field",
         "FA: procedure(X: Integer) of object;",
         "FB: function: Integer of object;",
         {"FA", "FB"}},
        {"visibility", "private FA: Integer;", "protected FB: Integer;", {"FA", "FB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both branches follow a public heading, and "procedure Last" after {$ENDIF} checks that
        // the class body goes on being read after the conditional.
        Parsed p = Parse(UnitOf("type\n  TFoo = class\n  public\n  {$IFDEF X}\n    " + c.first +
                                    "\n  {$ELSE}\n    " + c.alternative +
                                    "\n  {$ENDIF}\n    procedure Last;\n  end;",
                                ""));
        // Join puts every message text in the failure output, so the cause shows which declaration
        // went wrong.
        EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
        for (const auto& name : c.items) EXPECT_NE(p.Find("TFoo." + name), nullptr) << name;
        EXPECT_NE(p.Find("TFoo.Last"), nullptr);
        // The same declarations at the start of a class body, before any visibility heading.
        Parsed q = Parse(UnitOf("type\n  TFoo = class\n  {$IFDEF X}\n    " + c.first +
                                    "\n  {$ELSE}\n    " + c.alternative + "\n  {$ENDIF}\n  end;",
                                ""));
        EXPECT_EQ(q.Errors(), 0) << Join(q.MessageTexts(), "\n");
        for (const auto& name : c.items) EXPECT_NE(q.Find("TFoo." + name), nullptr) << name;
    }
}

TEST(PascalValidCode, ElseBranchIsReadBetweenModuleDeclarations) {
    const KindCase cases[] = {
        {"routine", "procedure A; stdcall;", "procedure B(X: Integer); cdecl;", {"A", "B"}},
        {"external routine",
         "function A: Integer; external 'a.dll';",
         "function B: Integer; external 'b.dll' name 'b';",
         {"A", "B"}},
        {"var", "var VA: Integer;", "var VB: Integer;", {"VA", "VB"}},
        {"const", "const CA = 1;", "const CB = 2;", {"CA", "CB"}},
        {"type", "type TA = procedure; stdcall;", "type TB = class end;", {"TA", "TB"}},
        {"class", "type TA = class\n end;", "type TB = record\n end;", {"TA", "TB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // TKeep before the conditional and Z after it frame the branches, so a branch that
        // consumed too much would lose Z.
        Parsed p = Parse(UnitOf("type\n  TKeep = Integer;\n{$IFDEF X}\n" + c.first + "\n{$ELSE}\n" +
                                    c.alternative + "\n{$ENDIF}\nvar\n  Z: Integer;",
                                ""));
        EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
        for (const auto& name : c.items) EXPECT_NE(p.Find(name), nullptr) << name;
        EXPECT_NE(p.Find("Z"), nullptr);
    }
}

TEST(PascalValidCode, AlternativesInsideOneDeclarationReadTheFirstBranch) {
    // Headings sharing one body, a type split by a conditional, alternative parameters.
    Parsed p = Parse(UnitOf(
        "type\n  TFoo = class\n    F: {$IFDEF X} Integer; {$ELSE} Int64; {$ENDIF}\n"
        "    procedure A(X: Integer{$IFDEF Y}; Y: Integer{$ELSE}; Y: Int64{$ENDIF});\n  end;",
        "{$IFDEF X}\nprocedure P(A: Integer);\n{$ELSE}\nprocedure P(A: Int64);\n{$ENDIF}\n"
        "begin\nend;\nprocedure Q;\nbegin\nend;\nprocedure TFoo.A(X: Integer; Y: Integer);\n"
        "begin\nend;"));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{});
    // TFoo.F, TFoo.A and P each appear once, so only the first branch of each split declaration
    // made an item.
    EXPECT_EQ(Items(p), (std::vector<std::string>{"TFoo", "TFoo.F", "TFoo.A", "P", "Q"}));
    auto* q = p.Get<TProcItem>("Q");
    ASSERT_NE(q, nullptr);
    // Q must not be taken as a local routine of a P that was left without a body.
    EXPECT_EQ(q->Owner(), &p.Module()); // not a local routine of a P without body
    int ps = 0;
    p.Module().ForEachChild([&](TCodeItem* c) { ps += c->Name() == "P"; });
    EXPECT_EQ(ps, 1);
    // The implementation's parameters "X: Integer; Y: Integer" are those of the first branch, and
    // they still link to the declaration.
    EXPECT_NE(p.Get<TProcItem>("TFoo.A", Kinds(ckMethod))->ImplItem(), nullptr);
}

TEST(PascalValidCode, ImplementationsUnderElseLinkToDeclarationsUnderElse) {
    // The branches declare different overloads of Start, and Stop exists only in the {$ELSE}
    // branch. The implementations use the same conditional.
    Parsed p = Parse(UnitOf("type\n  TTimer = class\n  public\n  {$IFDEF MSWINDOWS}\n"
                            "    procedure Start; virtual;\n  {$ELSE}\n"
                            "    procedure Start(Interval: Integer); virtual;\n"
                            "    procedure Stop;\n  {$ENDIF}\n  end;",
                            "{$IFDEF MSWINDOWS}\nprocedure TTimer.Start;\nbegin\nend;\n{$ELSE}\n"
                            "procedure TTimer.Start(Interval: Integer);\nbegin\nend;\n"
                            "procedure TTimer.Stop;\nbegin\nend;\n{$ENDIF}"));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{});
    auto* cls = p.Get<TClassItem>("TTimer");
    ASSERT_NE(cls, nullptr);
    int methods = 0;
    cls->ForEachChild([&](TCodeItem* c) {
        if (c->Kind() != ckMethod) return;
        ++methods;
        auto* m = static_cast<TMethodItem*>(c);
        EXPECT_FALSE(m->Stub()) << m->Name();
        ASSERT_NE(m->ImplItem(), nullptr) << m->Name();
        // Equal parameter lists show that each Start is linked to its own implementation and not
        // to the other overload.
        EXPECT_EQ(m->ImplItem()->Parameters(), m->Parameters());
    });
    // Three methods: the Start of each branch and Stop.
    EXPECT_EQ(methods, 3);
}

} // namespace
} // namespace wf::test

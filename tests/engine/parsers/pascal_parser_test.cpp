/*
 * Checks the Pascal module explorer by parsing short units held in strings and comparing the model
 * it builds: item kinds, dotted names, line and column positions, directives, kept texts, and
 * links from declarations to their bodies. Most checks go through the fixture's Parse and its Get
 * and Find lookups. A few drive TDelphiModuleExplorer directly to set comment options, a cancel
 * callback or AddSectionItems. Items count lines from 0, while messages count lines and columns
 * from 1. The comment association check changes options held in the shared explorer registry and
 * resets them at its end, so later checks see the defaults.
 */
#include "common/text.h"
#include "engine/parsers/design_info.h"
#include "engine/parsers/explorer_registry.h"
#include "parser_fixture.h"

namespace wf::test {
namespace {

const char* kUnit = R"(unit Shapes.Core;

interface

uses
  System.Classes, Shapes.Base in '..\Base\Shapes.Base.pas';

type
  TShapeKind = (skCircle, skSquare);

  /// A shape that can be drawn.
  TShape = class(TPersistent, IInterface)
  private
    FName, FTitle: string;
    FOnChange: TNotifyEvent;
  protected
    procedure Changed; virtual; abstract;
  public
    constructor Create(const AName: string); overload;
    class function Default: TShape; static;
    property Name: string read FName write FName;
    property Items[Index: Integer]: TShape read GetItem; default;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

  IDrawable = interface(IInterface)
    ['{0F0E0D0C-0B0A-0908-0706-050403020100}']
    procedure Draw;
  end;

  TShapeClass = class of TShape;
  TPoints = array of TPoint;

function MakeShape(Kind: TShapeKind): TShape;

implementation

function MakeShape(Kind: TShapeKind): TShape;
begin
  Result := nil;
end;

constructor TShape.Create(const AName: string);
begin
  FName := AName;
end;

class function TShape.Default: TShape;
begin
  Result := nil;
end;

end.
)";

TEST(PascalParser, UnitStructure) {
    Parsed p = Parse(kUnit);
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    TModuleItem& m = p.Module();
    EXPECT_EQ(m.Name(), "Shapes.Core");
    EXPECT_EQ(m.ModuleType(), mtUnit);
    EXPECT_EQ(m.LineNr(), 0);
    EXPECT_EQ(m.IntfLineNr(), 2);
    EXPECT_EQ(m.ImplLineNr(), 35);

    auto* uses = p.Get<TUsesClause>("uses", Kinds(ckUses));
    ASSERT_NE(uses, nullptr);
    // Units holds names only. The "in" path of Shapes.Base goes to ModulePaths at the same index,
    // without its quotes.
    EXPECT_EQ(uses->Units(), (std::vector<std::string>{"System.Classes", "Shapes.Base"}));
    EXPECT_EQ(uses->ModulePaths()[1], "..\\Base\\Shapes.Base.pas");
    EXPECT_EQ(uses->LineNr(), 4);
    EXPECT_EQ(uses->EndLine(), 5);

    auto* shape = p.Get<TClassItem>("TShape", Kinds(ckClass));
    ASSERT_NE(shape, nullptr);
    // The first heritage entry becomes the ancestor, and the remaining entries form the interface
    // list.
    EXPECT_EQ(shape->Ancestor(), "TPersistent");
    EXPECT_EQ(shape->Interfaces(), "IInterface");
    EXPECT_EQ(shape->LineNr(), 11);
    EXPECT_EQ(shape->PrologLine(), 10); // the documentation comment
    EXPECT_EQ(shape->EndLine(), 23);
    // A type declared in the interface section counts as public.
    EXPECT_EQ(shape->Visibility(), scPublic);

    // Fields declared together form one item, named by the whole list "FName, FTitle".
    auto* fields = p.Get<TFieldItem>("TShape.FName, FTitle");
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->DataName(), "string");
    EXPECT_EQ(fields->Visibility(), scPrivate);

    auto* changed = p.Get<TMethodItem>("TShape.Changed");
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(changed->HasDirective(pdVirtual));
    EXPECT_TRUE(changed->HasDirective(pdAbstract));
    EXPECT_EQ(changed->Visibility(), scProtected);

    auto* def = p.Get<TMethodItem>("TShape.Default");
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->IsClassMethod());
    // Columns count from 1, and "class" begins after four spaces at column 5, so a class method's
    // start covers the class word.
    EXPECT_EQ(def->ItemStartPos(), 5); // starts at "class"
    EXPECT_EQ(def->DataName(), "TShape");

    auto* items = p.Get<TPropertyItem>("TShape.Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->ArrayStr(), "Index: Integer");
    EXPECT_TRUE(items->HasDirective(prDefaultArray));
    EXPECT_EQ(items->ReadSpec(), "GetItem");
    // Properties of method-pointer types are events.
    EXPECT_EQ(p.Find("TShape.OnChange")->Kind(), ckEvent);
    EXPECT_EQ(p.Find("TShape.Name")->Kind(), ckProperty);

    auto* drawable = p.Get<TClassItem>("IDrawable", Kinds(ckInterface));
    ASSERT_NE(drawable, nullptr);
    // The GUID is kept with its quotes as written.
    EXPECT_EQ(drawable->GUID(), "'{0F0E0D0C-0B0A-0908-0706-050403020100}'");
    EXPECT_EQ(drawable->Ancestor(), "IInterface");

    EXPECT_EQ(p.Find("TShapeKind")->Declaration(), "TShapeKind = (skCircle, skSquare);");
    // A class-of type has no kind of its own and is reported as unhandled. Enum and dynamic-array
    // types keep their whole declaration, semicolon included.
    EXPECT_EQ(p.Find("TShapeClass")->Kind(), ckUnhandledType);
    EXPECT_EQ(p.Find("TPoints")->Declaration(), "TPoints = array of TPoint;");

    auto* make = p.Get<TProcData>("MakeShape");
    ASSERT_NE(make, nullptr);
    // MakeShape is declared in the interface, so it is public, and it links to its body in the
    // implementation section.
    EXPECT_EQ(make->Visibility(), scPublic);
    ASSERT_NE(make->ImplItem(), nullptr);
    EXPECT_EQ(make->ImplItem()->BeginLine(), 38);
    EXPECT_EQ(make->ImplItem()->BodyEndLine(), 40);
}

TEST(PascalParser, ProgramFilesAreAllImplementation) {
    Parsed p =
        Parse("program Demo;\nuses A;\nprocedure Run; forward;\nprocedure Run;\nbegin\nend;\n"
              "begin\n  Run;\nend.\n");
    EXPECT_EQ(p.Errors(), 0);
    EXPECT_EQ(p.Module().ModuleType(), mtProgram);
    EXPECT_EQ(p.Module().ImplLineNr(), 0);
    std::vector<TProcItem*> runs;
    p.Module().ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckProcedure) runs.push_back(static_cast<TProcItem*>(c));
    });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->ImplItem(), runs[1]); // the forward declaration links
    // Only the forward header stands for the routine in public view; the body it links to is not
    // public.
    EXPECT_FALSE(runs[1]->IsPublic());
    // EndLine 8 is the line of the final "end.".
    EXPECT_EQ(p.Module().EndLine(), 8);
}

TEST(PascalParser, CutOffClassEndsBeforeNextConstruct) {
    Parsed p =
        Parse("unit U;\ninterface\ntype\n  TFoo = class\n    FA: Integer;\n"
              "    procedure Bar;\nimplementation\nprocedure TFoo.Bar;\nbegin\nend;\nend.\n");
    auto* foo = p.Get<TClassItem>("TFoo");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(foo->EndLine(), 5);
    // With no end; to stop at, EndPos is the largest 32-bit int rather than a real column.
    EXPECT_EQ(foo->EndPos(), 2147483647);
    // The rest of the unit is read normally.
    auto* bar = p.Get<TMethodItem>("TFoo.Bar", Kinds(ckMethod));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->ImplItem(), nullptr);
}

TEST(PascalParser, TruncatedAndHostileTextAlwaysGivesAModel) {
    // The std::string is built with sizeof - 1 so that it keeps the embedded zero bytes.
    // Converting the array as a C string would stop at the first \0.
    static const char kBinary[] = "unit U;\0\0\x01\xff interface";
    // The inputs cover text cut off mid-header, an unterminated region and string, tens of
    // thousands of open brackets, and stray keywords and punctuation.
    const std::string cases[] = {
        "unit",
        "unit U; interface type TFoo = class procedure",
        "unit U; interface type TFoo = class(",
        "unit U; implementation procedure TFoo.Bar(A: Integer",
        "unit U; {$REGION 'open",
        std::string(kBinary, sizeof kBinary - 1),
        std::string(50000, '('),
        std::string(20000, '[') + "x",
        "end end end begin begin ) ) ] ; ; .",
        "unit U; interface uses A in 'unterminated, B;",
    };
    for (const auto& text : cases) {
        Parsed p = Parse(text);
        // Only the presence of a module item is required; no messages are checked. The first 60
        // characters name the failing input.
        EXPECT_EQ(p.Module().Kind(), ckModule) << text.substr(0, 60);
    }
}

TEST(PascalParser, RegionsAndUnmatchedRegion) {
    Parsed p = Parse("unit U;\ninterface\n{$REGION 'Types'}\ntype\n  TA = Integer;\n{$ENDREGION}\n"
                     "{$REGION 'Open'}\nconst\n  C = 1;\nimplementation\nend.\n");
    const TSourceRegion& root = p.Module().RootRegion();
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.Child(0)->Name(), "Types");
    // The region spans from its $REGION line, 2, through its $ENDREGION line, 5.
    EXPECT_EQ(root.Child(0)->StartLine(), 2);
    EXPECT_EQ(root.Child(0)->EndLine(), 5);
    EXPECT_EQ(root.Child(1)->EndLine(), 10); // the module's last line
    EXPECT_EQ(p.Find("TA")->Region(), root.Child(0));
    EXPECT_EQ(p.MessageTexts(0), (std::vector<std::string>{"Unmatched $REGION in line 7 col 1"}));
}

TEST(PascalParser, RegionsAndDirectivesInClassesAreNoted) {
    Parsed p = Parse("unit U;\ninterface\ntype\n  TFoo = class\n  {$REGION 'x'}\n    A: Integer;\n"
                     "  {$ENDREGION}\n  {$IFDEF X}\n    B: Integer;\n  {$ENDIF}\n  "
                     "end;\nimplementation\nend.\n");
    auto* foo = p.Get<TClassItem>("TFoo");
    ASSERT_NE(foo, nullptr);
    // A region or conditional directive inside a class body is noted on the class as a warning.
    // The member B inside the IFDEF is still read.
    EXPECT_TRUE(Has(foo->Warnings(), cwRegion));
    EXPECT_TRUE(Has(foo->Warnings(), cwDirective));
    EXPECT_NE(p.Find("TFoo.B"), nullptr);
}

TEST(PascalParser, CommentAssociationModes) {
    const std::string text = "unit U;\ninterface\ntype\n  TFoo = class\n    //! documented\n"
                             "    procedure A;\n    // plain\n    procedure B;\n\n    //! gap\n\n"
                             "    procedure C;\n  end;\nimplementation\nend.\n";
    struct Case {
        TCommentAssociationMode mode;
        bool emptyLineBreaks;
        int a, b, c; // expected prolog lines
    };
    const Case cases[] = {
        {camEnabled, false, 4, 6, 9},           {camDisabled, false, -1, -1, -1},
        {camSignOnly, false, 4, -1, 9},         {camSignOnly, true, 4, -1, -1},
        {camSignUnassociate, false, -1, 6, -1},
    };
    for (const auto& c : cases) {
        auto explorer = std::make_unique<TDelphiModuleExplorer>();
        // Options are copied at creation; set them on the explorer's snapshot and re-create.
        auto& o = ExplorerRegistry().Options(lanPascal);
        o.SetCommentAssociationMode(c.mode);
        o.SetCommentSignature("!");
        o.SetEmptyLineUnassociatesComment(c.emptyLineBreaks);
        explorer = std::make_unique<TDelphiModuleExplorer>();
        explorer->Explore(nullptr, false, text);
        // Looks members up under each top-level TFoo. -99 matches no expected value, so a missing
        // member fails instead of passing as -1.
        auto prolog = [&](const char* name) {
            for (int i = 0; i < explorer->Module()->ChildCount(); ++i) {
                TCodeItem* cls = explorer->Module()->Child(i);
                if (cls->Name() == "TFoo")
                    if (TCodeItem* m = cls->FindChild(name)) return m->PrologLine();
            }
            return -99;
        };
        EXPECT_EQ(prolog("A"), c.a) << int(c.mode);
        EXPECT_EQ(prolog("B"), c.b) << int(c.mode);
        EXPECT_EQ(prolog("C"), c.c) << int(c.mode) << c.emptyLineBreaks;
    }
    // These options live in the shared registry, so they are reset to enabled, no signature and no
    // blank-line break for the checks that follow.
    auto& o = ExplorerRegistry().Options(lanPascal);
    o.SetCommentAssociationMode(camEnabled);
    o.SetCommentSignature("");
    o.SetEmptyLineUnassociatesComment(false);
}

TEST(PascalParser, KeywordsAfterDotAndArrayOfConst) {
    // Type and Begin after a dot must be read as member names. Reading Begin as a block opener
    // would throw off P's body end and hide the var section after it.
    Parsed p = Parse(
        "unit U;\ninterface\nprocedure P(const A: array of const);\nimplementation\n"
        "procedure P(const A: array of const);\nbegin\n  X.Type := 1;\n  Y.Begin := 2;\nend;\n"
        "var\n  Z: Integer;\nend.\n");
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    auto* decl = p.Get<TProcData>("P");
    ASSERT_NE(decl, nullptr);
    // The const in "array of const" stays inside the parameter text and opens no const section.
    EXPECT_EQ(decl->Parameters(), "const A: array of const");
    EXPECT_NE(decl->ImplItem(), nullptr);
    // Z, declared after P's body, is found as a field, which shows the body closed at its own
    // end;.
    EXPECT_NE(p.Find("Z", Kinds(ckField)), nullptr);
}

TEST(PascalParser, ParameterListsAndValuesKeepTheirTextsAcrossLinesAndComments) {
    Parsed p =
        Parse("unit U;\ninterface\ntype\n  TShape = class\n  public\n"
              "    procedure Resize(const AWidth, AHeight: Integer;\n"
              "      AScale: Double = 1.5; { a note } const AName: string = 'a;b');\n"
              "    procedure Place([Ref] const APoint: TPoint; var Count: Integer); overload;\n"
              "    property Cells[Col, Row: Integer]: string read GetCell; default;\n"
              "  end;\n"
              "const\n"
              "  Table: array[0..3] of Integer = (1, 2,\n    3, 4);\n"
              "  Names: array[0..1] of string = ('end', 'begin');\n"
              "  Limit = High(Integer) div 2 + Ord('x');\n"
              "  Broken = 1 + 2\n  Next = 3;\n"
              "implementation\nend.\n");
    auto* resize = p.Get<TProcItem>("TShape.Resize");
    ASSERT_NE(resize, nullptr);
    // The two-line parameter list is joined with a single space at the line break. It keeps the {
    // a note } comment and is not split at the ";" inside 'a;b'.
    EXPECT_EQ(resize->Parameters(), "const AWidth, AHeight: Integer; AScale: Double = 1.5; "
                                    "{ a note } const AName: string = 'a;b'");
    EXPECT_EQ(resize->HeaderEndLine(), 6);
    EXPECT_EQ(resize->HeaderEndPos(), 69); // the column after the ";"
    auto* place = p.Get<TProcItem>("TShape.Place");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Parameters(), "[Ref] const APoint: TPoint; var Count: Integer");
    EXPECT_TRUE(place->HasDirective(pdOverload));
    auto* cells = p.Get<TPropertyItem>("TShape.Cells");
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->ArrayStr(), "Col, Row: Integer");
    const struct {
        const char* name;
        const char* value;
        int endLine, endCol;
    } fields[] = {
        {"Table", "(1, 2, 3, 4)", 12, 11},
        {"Names", "('end', 'begin')", 13, 51},
        {"Limit", "High(Integer) div 2 + Ord('x')", 14, 42},
        // A value without its ";" runs into the next declaration.
        {"Broken", "1 + 2 Next = 3", 16, 12},
    };
    // The literals 'end' and 'begin' in Names must not act as keywords. Table's value is joined
    // across its line break just like a parameter list.
    for (const auto& f : fields) {
        auto* field = p.Get<TFieldItem>(f.name);
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_EQ(field->Initializer(), f.value) << f.name;
        EXPECT_EQ(field->EndLine(), f.endLine) << f.name;
        EXPECT_EQ(field->EndPos(), f.endCol) << f.name;
    }
}

TEST(PascalParser, SyntaxErrorsGiveMessagesAndReadingGoesOn) {
    Parsed p =
        Parse("unit U;\ninterface\ntype\n  TFoo = class\n    A: ;\n    procedure B;\n  end;\n"
              "  TBar = class(TFoo) end;\nimplementation\nend.\n");
    ASSERT_GE(p.Errors(), 1);
    EXPECT_EQ(p.MessageTexts(0)[0], "Unexpected token \";\" in line 5 col 8");
    EXPECT_NE(p.Find("TFoo.B"), nullptr);
    EXPECT_NE(p.Find("TBar"), nullptr);
}

TEST(PascalParser, StopAfterInterfaceSkipsImplementation) {
    // The second Parse argument stops reading after the interface. MakeShape keeps its kind but
    // gets no body link, while ImplLineNr still records where implementation starts.
    Parsed p = Parse(kUnit, true);
    EXPECT_TRUE(p.explorer->Stopped());
    EXPECT_EQ(p.Find("MakeShape")->Kind(), ckProcedure);
    EXPECT_EQ(static_cast<TProcData*>(p.Find("MakeShape"))->ImplItem(), nullptr);
    EXPECT_EQ(p.Module().ImplLineNr(), 35);
}

TEST(PascalParser, CancelCallbackStopsBetweenSteps) {
    TDelphiModuleExplorer e;
    int calls = 0;
    // Stop is set only on the third call. Exploring must then end at once, so the call count stays
    // exactly 3 and Stopped reports true.
    e.OnCancel = [&](int, bool& stop) { stop = ++calls == 3; };
    const std::string text = kUnit;
    e.Explore(nullptr, false, text);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(e.Stopped());
}

TEST(PascalParser, FormLinkGivesDesignInfo) {
    Parsed p = Parse("unit U;\ninterface\nimplementation\n\n{$R *.dfm}\n\nend.\n");
    ASSERT_NE(p.Module().DesignInfo(), nullptr);
    EXPECT_EQ(static_cast<TDFMModuleDesignInfo*>(p.Module().DesignInfo())->DirectiveLine(), 4);
}

} // namespace
} // namespace wf::test

namespace wf::test {
namespace {

TEST(PascalParser, ClassHeadingsAndMemberForms) {
    // TFwd and IFwd are first declared forward, and TFwd is then declared again in full. The
    // forward and full forms stay separate items.
    Parsed p = Parse(R"(unit U;
interface
type
  TFwd = class;
  IFwd = interface;
  TSealed = class sealed(TObject) end;
  TStrHelper = record helper for string
    function Upper: string;
  end;
  TObjHelper = class helper(TBaseHelper) for TObject end;
  TOld = object(TBase)
    X: Integer;
  end;
  TFwd = class(TInterfacedObject)
  strict private
    class var FCount: Integer;
  strict protected
    const Limit = 10;
  public
    property Count: Integer index 3 read GetCount write SetCount stored False default 0;
    property Impl: IFwd read FImpl implements IFwd;
    property Flags: Integer read FFlags nodefault;
    property Count;
    procedure IFwd.Run = DoRun;
  end;
  TEvent = procedure(Sender: TObject) of object;
  TFunc = function(A: Integer): Boolean; stdcall;
implementation
end.
)");
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    struct Case {
        const char* name;
        TCodeItemKind kind;
        const char* declaration;
    };
    // The expected texts show what is kept: class headings without members, member lines with
    // their ";", and for TFunc the ";" before stdcall dropped. An empty declaration skips the text
    // check, as for the resolution clause IFwd.Run = DoRun.
    const Case cases[] = {
        {"TSealed", ckClass, "TSealed = class sealed(TObject)"},
        {"TStrHelper", ckRecordHelper, "TStrHelper = record helper for string"},
        {"TObjHelper", ckHelper, "TObjHelper = class helper(TBaseHelper) for TObject"},
        {"TOld", ckObject, "TOld = object(TBase)"},
        {"TFwd.FCount", ckField, "FCount: Integer;"},
        {"TFwd.Limit", ckField, "Limit = 10;"},
        {"TFwd.Count", ckProperty,
         "property Count: Integer index 3 read GetCount write SetCount stored False default 0;"},
        {"TFwd.Flags", ckProperty, "property Flags: Integer read FFlags nodefault;"},
        {"TFwd.IFwd.Run", ckResClause, ""},
        {"TEvent", ckDelegate, "TEvent = procedure(Sender: TObject) of object;"},
        {"TFunc", ckFunctionPointer, "TFunc = function(A: Integer): Boolean stdcall;"},
    };
    for (const auto& c : cases) {
        // The lookup is restricted to the expected kind, so an item found under another kind shows
        // as nullptr.
        TCodeItem* item = p.Find(c.name, KindBit(c.kind));
        ASSERT_NE(item, nullptr) << c.name;
        if (*c.declaration) {
            EXPECT_EQ(item->Declaration(), c.declaration) << c.name;
        }
    }
    auto* fwd = p.Get<TClassItem>("TFwd");
    ASSERT_NE(fwd, nullptr);
    // Get returns the forward TFwd here, so ForwardDecl is true. The full declaration is searched
    // for separately below.
    EXPECT_TRUE(fwd->ForwardDecl());
    EXPECT_TRUE(p.Get<TClassItem>("IFwd")->ForwardDecl());
    EXPECT_EQ(p.Get<TFieldItem>("TFwd.FCount")->FieldKind(), fkStatic);
    EXPECT_EQ(p.Get<TFieldItem>("TFwd.FCount")->Visibility(), scStrictPrivate);
    EXPECT_EQ(p.Get<TFieldItem>("TFwd.Limit")->FieldKind(), fkConst);
    auto* impl = p.Get<TPropertyItem>("TFwd.Impl");
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->ImplementsStr(), "IFwd");
    // The redeclaration of Count.
    int redeclared = 0;
    TCodeItem* full = nullptr; // the full declaration after the forward one
    p.Module().ForEachChild([&](TCodeItem* c) {
        // The forward TFwd has no members, so a TFwd with children is the full one; if there were
        // several, the last match would win.
        if (c->Name() == "TFwd" && c->ChildCount() > 0) full = c;
    });
    ASSERT_NE(full, nullptr);
    // Of the two Count properties, only the bare "property Count;" redeclaration carries
    // prOverride.
    for (int i = 0; i < full->ChildCount(); ++i)
        if (full->Child(i)->Kind() == ckProperty &&
            static_cast<TPropertyItem*>(full->Child(i))->HasDirective(prOverride))
            ++redeclared;
    EXPECT_EQ(redeclared, 1);
}

TEST(PascalParser, SectionItemsWhenAsked) {
    TDelphiModuleExplorer e;
    // This is set before Explore so that an item is added for each section keyword.
    e.AddSectionItems = true;
    const std::string text =
        "unit U;\ninterface\nconst\n  A = 1;\ntype\n  TFoo = class\n"
        "    class var B: Integer;\n  end;\nvar\n  C: Integer;\nimplementation\nend.\n";
    e.Explore(nullptr, false, text);
    std::vector<std::string> sections;
    // Walks depth-first in source order, so the class var section inside TFoo comes between type
    // and var.
    std::function<void(TCodeItem*)> walk = [&](TCodeItem* item) {
        item->ForEachChild([&](TCodeItem* c) {
            if (c->Kind() == ckCodeSection)
                sections.push_back(c->Name() + "@" + std::to_string(c->LineNr()));
            walk(c);
        });
    };
    walk(e.Module());
    // Each section item takes the line of its keyword, counting from 0: const 2, type 4, class var
    // 6, var 8.
    EXPECT_EQ(sections, (std::vector<std::string>{"const@2", "type@4", "class var@6", "var@8"}));
}

} // namespace
} // namespace wf::test

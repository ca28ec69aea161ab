// Code written for newer compiler versions must not disturb the model.
#include "common/text.h"
#include "parser_fixture.h"

namespace wf::test {
namespace {

const char* kModern = R"(unit Modern;

interface

type
  [ComponentPlatforms(pidWin32)]
  TManaged = record
    FValue: Integer;
    [weak] FOwner: TObject;
    class operator Initialize(out Dest: TManaged);
    class operator Finalize(var Dest: TManaged);
  end;

  TWorker = class
  private
    [Unsafe] FLink: TObject;
  public
    function Compute([Ref] const Input: TManaged): Integer;
    [Result: Unsafe] function Peek: TObject;
  end;

  TProc<T> = reference to procedure(const Arg: T);

const
  Mask = %1010_1010;
  Million = 1_000_000;
  Text = '''
    Several lines
    with 'quotes' inside
    ''';

implementation

class operator TManaged.Initialize(out Dest: TManaged);
begin
  Dest.FValue := 0;
end;

class operator TManaged.Finalize(var Dest: TManaged);
begin
end;

function TWorker.Compute([Ref] const Input: TManaged): Integer;
begin
  var Total := 0;
  for var I := 0 to 10 do
    Inc(Total, I);
  const Limit: Integer = 5;
  var P: TProc<Integer> := procedure(const Arg: Integer)
    var
      Local: Integer;
    begin
      Local := Arg;
    end;
  Result := Total + Limit;
end;

function TWorker.Peek: TObject;
begin
  Result := FLink;
end;

end.
)";

TEST(PascalModernSyntax, NoMessagesAndDeclarationsKeepTheirPlaces) {
    Parsed p = Parse(kModern);
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");

    auto* managed = p.Get<TClassItem>("TManaged", Kinds(ckRecord));
    ASSERT_NE(managed, nullptr);
    EXPECT_EQ(managed->PrologLine(), 5); // the attribute line
    // LineNr stays on the "TManaged = record" line even though the attribute above it is taken as
    // the prolog.
    EXPECT_EQ(managed->LineNr(), 6);
    auto* init = p.Get<TProcItem>("TManaged.Initialize", Kinds(ckMethod));
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->MethodKind(), mkOperator);
    EXPECT_NE(init->ImplItem(), nullptr);

    auto* owner = p.Get<TFieldItem>("TManaged.FOwner");
    ASSERT_NE(owner, nullptr);
    // The [weak] attribute in front of the field must not leak into its type, so DataName is the
    // bare TObject.
    EXPECT_EQ(owner->DataName(), "TObject");

    auto* compute = p.Get<TProcItem>("TWorker.Compute", Kinds(ckMethod));
    ASSERT_NE(compute, nullptr);
    ASSERT_NE(compute->ImplItem(), nullptr);
    EXPECT_EQ(compute->ImplItem()->BodyEndLine(), 55);
    auto* peek = p.Get<TProcItem>("TWorker.Peek", Kinds(ckMethod));
    ASSERT_NE(peek, nullptr);
    EXPECT_NE(peek->ImplItem(), nullptr);

    EXPECT_EQ(p.Find("TProc<T>")->Kind(), ckMethodReference);

    auto* text = p.Get<TFieldItem>("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->LineNr(), 26);
    EXPECT_EQ(text->EndLine(), 29);
    EXPECT_EQ(p.Get<TFieldItem>("Million")->Initializer(), "1_000_000");
    // Digit separators and the % binary prefix are kept exactly as written.
    EXPECT_EQ(p.Get<TFieldItem>("Mask")->Initializer(), "%1010_1010");
    // Inline variables are statements, not declarations of the routine.
    EXPECT_EQ(compute->ImplItem()->ChildCount(), 0);
    EXPECT_EQ(p.Module().AnonymousMethodLines(), (std::vector<int32_t>{49}));
}

TEST(PascalModernSyntax, ConditionalAlternativesInsideDeclarationsReadOnce) {
    // B and C share one IFDEF/ELSE inside the uses list. The type section offers record or object
    // for TFoo, and P and Q each appear in two branches between declarations.
    Parsed p =
        Parse("unit U;\ninterface\nuses\n  A,\n  {$IFDEF X}B{$ELSE}C{$ENDIF},\n  D;\ntype\n"
              "  {$IFDEF Y}\n  TFoo = record\n  {$ELSE}\n  TFoo = object\n  {$ENDIF}\n"
              "    F: Integer;\n  end;\n{$IFDEF Z}\nprocedure P(A: Integer);\n{$ELSE}\n"
              "procedure P(A: Int64);\n{$ENDIF}\nimplementation\n{$IFDEF Z}\n"
              "procedure Q;\nbegin\nend;\n{$ELSE}\nprocedure Q;\nbegin\nend;\n{$ENDIF}\nend.\n");
    EXPECT_EQ(p.Errors(), 0) << Join(p.MessageTexts(), "\n");
    // A uses clause names the units of every branch.
    EXPECT_EQ(p.Get<TUsesClause>("uses")->Units(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // TFoo takes the record form from the first branch. The object form after $ELSE is skipped, so
    // the single end; closes the record.
    EXPECT_EQ(p.Find("TFoo")->Kind(), ckRecord);
    EXPECT_NE(p.Find("TFoo.F"), nullptr);
    // Inside a declaration only the first alternative is read; between declarations, all.
    int ps = 0, qs = 0;
    // Counts direct children of the module by name. Both P headers and both Q bodies appear
    // because branches between declarations are all read.
    p.Module().ForEachChild([&](TCodeItem* c) {
        ps += c->Name() == "P";
        qs += c->Name() == "Q";
    });
    EXPECT_EQ(ps, 2);
    EXPECT_EQ(qs, 2);
}

} // namespace
} // namespace wf::test

namespace wf::test {
namespace {

TEST(PascalModernSyntax, ConditionalBlockOpenersInStatementsKeepBodiesBalanced) {
    Parsed p = Parse("unit U;\ninterface\nimplementation\nprocedure A;\nbegin\n{$IFDEF X}\n"
                     "  if F then begin\n{$ELSE}\n  if G then begin\n{$ENDIF}\n    H;\n  end;\n"
                     "end;\nprocedure B;\nbegin\nend;\nend.\n");
    EXPECT_EQ(p.Errors(), 0);
    auto* a = p.Get<TProcItem>("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->BodyEndLine(), 12);
    // 2147483647 is the EndPos the cut-off class case expects for a class that never reaches its
    // end, so A must not look cut off.
    EXPECT_NE(a->EndPos(), 2147483647);
    EXPECT_EQ(p.Get<TProcItem>("B")->BeginLine(), 14);
}

} // namespace
} // namespace wf::test

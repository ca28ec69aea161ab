// Statements are passed with a cheaper token step than declarations. A metrics handler of its
// own makes the parser read every body token in full, so each text is parsed both ways and the
// models, messages and regions must agree.
#include "parser_fixture.h"

#include "engine/parsers/explorer_registry.h"
#include "engine/model/source_region.h"

#include <sstream>

namespace wf::test {
namespace {

// Observes body identifiers, which needs the full token step.
class TCountingMetrics : public TExplorerMetricsHandler {
public:
    using TExplorerMetricsHandler::TExplorerMetricsHandler;
    void Ident(TProcItem*, TVlmBaseTokenizer&) override { ++Idents; }
    int Idents = 0;
};

class TFullReadExplorer : public TDelphiModuleExplorer {
public:
    int BodyIdents() { return static_cast<TCountingMetrics&>(MetricsHandler()).Idents; }

protected:
    std::unique_ptr<TExplorerMetricsHandler> CreateMetricsHandler() override {
        return std::make_unique<TCountingMetrics>(*this);
    }
};

void DumpRegion(const TSourceRegion& r, std::ostream& out) {
    out << "region " << r.Name() << ' ' << r.StartLine() << '-' << r.EndLine() << '\n';
    for (int i = 0; i < r.ChildCount(); ++i) DumpRegion(*r.Child(i), out);
}

void DumpItem(const TCodeItem& item, int depth, std::ostream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << int(item.Kind()) << ' '
        << item.QualifiedName() << " @" << item.LineNr() << ':' << item.ItemStartPos() << " head "
        << item.HeaderEndLineValue() << ':' << item.HeaderEndPos() << " end " << item.EndLineValue()
        << ':' << item.EndPos() << " prolog " << item.PrologLine();
    if (auto* proc = dynamic_cast<const TProcItem*>(&item))
        out << " body " << proc->BeginLineValue() << ':' << proc->BeginPos() << '-'
            << proc->BodyEndLineValue() << ':' << proc->BodyEndPos() << " params "
            << proc->Parameters();
    out << '\n';
    for (int i = 0; i < item.ChildCount(); ++i) DumpItem(*item.Child(i), depth + 1, out);
}

std::string Dump(TDelphiModuleExplorer& e) {
    std::ostringstream out;
    DumpItem(*e.Module(), 0, out);
    for (int line : e.Module()->AnonymousMethodLines()) out << "anonymous " << line << '\n';
    DumpRegion(e.Module()->RootRegion(), out);
    for (const auto& m : e.Messages().MessageList())
        out << "message " << m.Text << ' ' << m.Line << ':' << m.Col << '\n';
    return out.str();
}

const std::string kHead = "unit U;\n\ninterface\n\nimplementation\n\n";

struct TCase {
    const char* Name;
    std::string Body; // statements of one routine, between its begin and end
};

// Bodies with everything that is not a plain token somewhere among plain ones.
const TCase kCases[] = {
    {"blocks", "  if A then begin B; end else case C of 1: D; end;\n  try E finally F end;"},
    {"keywords in strings and comments",
     "  S := 'end; begin'; { end }\n  (* begin\n end *) T := #13#10'try';\n  // end\n  X;"},
    {"keywords after a dot", "  Self.Type := 1; X.End := Y.Begin; Z := A.Case;"},
    {"numbers and symbols", "  A := $FF + %101 + 1.5e3 + 1_000; B := [1..2]; C := A <> B;\n"
                            "  D := (A <= B) and (A >= B); E^.F := @G;"},
    {"non-ASCII and escaped names", "  Größe := 1; &begin := 2; Ärger.end_ := 3;"},
    {"attributes and brackets", "  A[I] := B[J, K];\n  [Weak] X;\n  C := [A, B];"},
    {"directives", "  {$IFDEF X} if A then begin {$ELSE} begin {$ENDIF}\n    B;\n  end;\n"
                   "  {$REGION 'part'}\n  C;\n  {$ENDREGION}\n  (*$R+*) D;"},
    {"anonymous methods", "  P := procedure begin X; end;\n  F := function(A: Integer): Integer\n"
                          "    begin Result := A; end;"},
    {"inline declarations", "  var I: Integer := 0;\n  const C = 1;\n  var P: procedure;\n  X;"},
    {"asm", "  asm\n    MOV EAX, \"end\"\n    @@end: RET\n  end;"},
    {"multi-line string", "  S := '''\n    end; begin\n    ''';\n  T := S;"},
    {"unterminated string", "  S := 'end;\n  X;"},
    {"comment before the end", "  X;\n  // documents nothing\n"},
    {"tabs and blank lines", "\tX\t:=\t1;\n\n\n\tY;\n"},
    {"long names", "  ThisIsANameOfMoreThanThirtyTwoChars_01 := Short_Name_16ch;\n"
                   "  A23456789012345.B_3456789012345678[C2345678901234567] := x;\n"
                   "  Name_Sixteen_Ch@ := EndOfTheLineNameWithSeventeenPlus"},
    {"comments across lines between tokens", "  X := 1 { a comment\n  over lines } + Y;\n"
                                             "  Z (* one\n  *)\n  ;"},
    // A blank line among the passed statements ends the prolog of the comment before it.
    {"routine after a comment and a blank line", "  X;\n  // documents nothing\n\n"
                                                 "procedure Inner;\nbegin"},
    {"routine after an attribute and a blank line", "  X;\n  [Weak]\n\nprocedure Inner;\nbegin"},
    {"routine after a comment over lines", "  X; Y\n  { documents\n Inner }\n"
                                           "procedure Inner;\nbegin"},
    {"routine after a comment over lines on a statement's line",
     "  X; Y { a comment\n over lines } procedure Inner;\nbegin"},
    {"end after a comment over lines on a statement's line", "  X; Y (* a comment\n *) end;"},
    // A body left open: the comment or attribute passed among its statements documents the
    // routine that follows.
    {"routine after a comment", "  X;\n  // documents Inner\nprocedure Inner;\nbegin"},
    {"routine after an attribute", "  X := A[1];\n  [Weak]\nfunction Inner: Integer;\nbegin"},
    {"routine after a comment on a statement's line",
     "  X; // documents nothing\nprocedure Inner;\nbegin"},
};

std::string UnitWith(const std::string& body) {
    return kHead +
           "// the routine\nprocedure P;\n\n  procedure Local;\n  begin\n    L;\n  end;\n\n" +
           "begin\n" + body + "\nend;\n\n// the next one\nprocedure Q; begin Q1; end;\n\n" +
           "initialization\n  I := 1; // done\n  J;\nend.\n";
}

TEST(PascalStatementsTest, PassingStatementsGivesTheModelOfTheFullRead) {
    // Options are copied when an explorer is created.
    auto& options = ExplorerRegistry().Options(lanPascal);
    for (bool blankLineEndsProlog : {false, true}) {
        options.SetEmptyLineUnassociatesComment(blankLineEndsProlog);
        for (const TCase& c : kCases) {
            const std::string text = UnitWith(c.Body);
            TDelphiModuleExplorer fast;
            fast.Explore(nullptr, false, text);
            TFullReadExplorer full;
            full.Explore(nullptr, false, text);
            EXPECT_GT(full.BodyIdents(), 0) << c.Name;
            EXPECT_EQ(Dump(fast), Dump(full))
                << c.Name << (blankLineEndsProlog ? " (blank lines end prologs)" : "") << "\n"
                << text;
        }
    }
    options.SetEmptyLineUnassociatesComment(false);
}

TEST(PascalStatementsTest, TextEndingInsideStatementsAgrees) {
    // Cut off in the middle of a body, of a comment, and of a string.
    for (const char* tail : {"  X := 1;", "  X; { open comment\n  Y;", "  X := 'open"}) {
        const std::string text = kHead + "procedure P;\nbegin\n" + tail;
        TDelphiModuleExplorer fast;
        fast.Explore(nullptr, false, text);
        TFullReadExplorer full;
        full.Explore(nullptr, false, text);
        EXPECT_EQ(Dump(fast), Dump(full)) << tail;
        // The same from a list of lines, where an unclosed comment is read back by line index.
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        TDelphiModuleExplorer fromLines;
        fromLines.Explore(&lines, false, {});
        EXPECT_EQ(Dump(fromLines), Dump(full)) << tail;
    }
}

TEST(PascalStatementsTest, CommentsBeforeARoutineStillDocumentIt) {
    Parsed p = Parse(UnitWith("  X;"));
    auto* q = p.Get<TProcItem>("Q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->PrologLine(), q->LineNr() - 1);
    auto* body = p.Get<TProcItem>("P");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->BodyEndLineValue(), body->BeginLineValue() + 2);
}

} // namespace
} // namespace wf::test

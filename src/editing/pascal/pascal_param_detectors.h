#pragma once
// Token-level analysis of routine bodies for the refactorings: which identifiers a piece of code
// reads and assigns before, inside and after a selection, which of them an extracted routine
// needs as parameters (and of which kind), and where the assignments of a text are.
#include <map>
#include <string>
#include <vector>

namespace wf {

// A place in text: 0-based line, 1-based character column.
struct TTextPos {
    int Line = 0;
    int Col = 1;
    friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
};

// How one identifier is used, by region relative to the selection.
struct TIdentUsage {
    std::string Name; // as first written
    bool ReadBefore = false, AssignedBefore = false;
    bool ReadInside = false, AssignedInside = false;
    bool ReadAfter = false, AssignedAfter = false;
    // Inside the selection the first use assigns the identifier (so its old value is not needed).
    bool AssignedFirstInside = false;
    TTextPos FirstInside{-1, 0};
};

// Finds the identifiers of a routine body and their uses around a selection [Start, End).
// Reserved words, member names after ".", and names inside strings and comments are left out.
class TPascalParamDetector {
public:
    // `lines` are the routine's lines (from the heading on); the selection is in the same lines.
    TPascalParamDetector(const std::vector<std::string>& lines, TTextPos start, TTextPos end);

    // By upper-cased name.
    const std::map<std::string, TIdentUsage>& Usages() const { return usages_; }
    const TIdentUsage* Find(const std::string& name) const;

private:
    std::map<std::string, TIdentUsage> usages_;
};

enum TParamPassKind { ppkValue, ppkVar, ppkOut, ppkLocal };

struct TDetectedParam {
    std::string Name;
    std::string Type;
    TParamPassKind Kind = ppkValue;
};

// Decides what an extracted routine needs from the variables of its old place: a variable that
// the selection reads keeps its value through a value parameter; one it assigns that is read
// afterwards goes back through a var parameter, or an out parameter when the selection assigns it
// before reading it; one it uses only inside becomes a local variable of the new routine.
class TPascalValueParamParser {
public:
    // `variables` are the parameters and local variables of the old routine (name -> type).
    static std::vector<TDetectedParam>
    Parameters(const TPascalParamDetector& detector,
               const std::vector<std::pair<std::string, std::string>>& variables);
};

struct TAssignment {
    std::string Target;     // the assigned identifier (the base of "A.B[I] := ...")
    std::string TargetText; // the whole left side as written, blanks removed
    std::string Value;      // the right side up to the end of the statement, trimmed
    TTextPos Pos;           // of the target
};

// The assignments (":=") of a text, in order.
class TPascalAssignmentAnalyzer {
public:
    static std::vector<TAssignment> Assignments(const std::vector<std::string>& lines);
    // True when the text is one expression: no ":=" and none of the statement words
    // ("array asm begin case const do downto else end except finally for goto if raise repeat
    // then to try until var while").
    static bool IsSingleExpression(const std::vector<std::string>& lines);
};

} // namespace wf

#pragma once
// Reads a uses clause back from the lines of its unit: where its keyword and its closing ";"
// stand, and its entries in the normal form "Name", "Name in 'File.pas'" or "Name as Alias".
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TStringList;
class TUsesClause;

struct TUsesEntry {
    std::string Name;
    std::string Text; // the entry as written back
};

struct TUsesClauseText {
    int KeywordLine = -1, KeywordCol = 0;     // 0-based line, 1-based character column
    int SemicolonLine = -1, SemicolonCol = 0; // of the closing ";"
    std::vector<TUsesEntry> Entries;
};

// Locates the clause in the lines and reads its entries. With `strict`, a clause holding
// compiler directives or anything but names, "in" file names, "as" aliases and commas raises
// EVlmToolsException; without it such tokens are passed over and only the positions count.
TUsesClauseText ReadUsesClause(const TStringList& lines, const TUsesClause& clause, bool strict);

// A unit name as a uses clause may hold it: identifiers joined by dots ("System.SysUtils").
bool IsUnitName(std::string_view name);

// The name messages give the clause: "Uses clause at line N".
std::string UsesClauseTitle(const TUsesClause& clause);

} // namespace wf

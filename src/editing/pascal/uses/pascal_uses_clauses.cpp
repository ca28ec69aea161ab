/*
 * Carries out the uses-clause edits of the Pascal module editor: finding a section's clause,
 * rewriting it from a list of entries, appending units, removing them, moving one between
 * sections, and completing the clauses from the identifiers a range of lines uses. Positions and
 * entries come from ReadUsesClause; new text goes through the scratch buffer into ReplaceLines,
 * InsertScratch or DeleteLines. After each write the clause item's units, line and ends are set
 * again by hand so the model matches the text. Every change runs inside InEdit, and
 * AutoCompleteUses calls the other edits within its own InEdit.
 */
#include "editing/pascal/uses/pascal_uses_clauses.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/utf8.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/generation/pascal_source_generation.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/pascal_param_detectors.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/uses/unit_resolver.h"
#include "editing/pascal/uses/uses_clause_formatter.h"
#include "editing/pascal/uses/uses_clause_normalizer.h"
#include "engine/model/module_item.h"
#include "engine/tokens/data_types.h"

#include <algorithm>
#include <set>

namespace wf {

namespace {

bool ContainsUnit(const TUsesClause* clause, const std::string& unit) {
    // A missing clause holds no units, so callers pass FindUsesClause results without checking
    // them first.
    if (!clause) return false;
    return std::any_of(clause->Units().begin(), clause->Units().end(),
                       [&](const std::string& u) { return SameText(u, unit); });
}

// The unit name of an entry ("X in 'x.pas'" names X).
std::string UnitNameOf(const std::string& entry) {
    // Cuts at the first space, so "Foo in 'foo.pas'" gives "Foo"; an entry with no space is
    // trimmed whole, since find then returns npos.
    return Trim(std::string_view(entry).substr(0, entry.find(' ')));
}

// A program's clause goes in front of its first declaration (and the section keyword above it),
// so that the directives that follow the heading (modes, application type) stay in front of it.
int ProgramUsesLine(const TModuleItem& module, const TStringList& lines) {
    // The heading's last line is the lower of its header end and its own line.
    const int heading = std::max(module.HeaderEndLine(), module.LineNr());
    int line = -1;
    module.ForEachChild([&](TCodeItem* c) {
        // Children at or above the heading are skipped, so only declarations after it compete for
        // the earliest line.
        if (c->LineNr() <= heading) return;
        // A prolog reaching above the heading is not the declaration's own.
        const int first = c->FirstLine() > heading ? c->FirstLine() : c->LineNr();
        if (line < 0 || first < line) line = first;
    });
    // With no declaration after the heading, the clause goes right below it.
    if (line < 0) return heading + 1;
    // Walks up over blank lines; if the first non-blank line is a bare section keyword, the clause
    // goes above it. Example: heading at 0, "var" at 3, blank at 4, first variable at 5: above
    // stops at 3, and 3 is returned.
    int above = line - 1;
    while (above > heading && TrimView(lines[above]).empty()) --above;
    if (above > heading) {
        const std::string_view word = TrimView(lines[above]);
        for (const char* keyword : {"var", "const", "type", "resourcestring", "threadvar", "label"})
            if (SameText(word, keyword)) return above;
    }
    return line;
}

bool ContainsText(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameText(n, name); });
}

// Integer, string and the like come with the language, whatever other units redeclare them.
bool IsBuiltInType(const std::string& name) {
    const TDataType type = DataTypeOf(lanPascal, name);
    // The name must also be the type's own Pascal name, case aside, so another spelling that
    // DataTypeOf maps to a built-in type still counts as needing a unit.
    return type != dtUser && type != dtVoid && SameText(DataTypePascalName(type), name);
}

// The upper-cased names of everything the module declares, at any depth.
std::set<std::string> DeclaredNames(const TModuleItem& module) {
    std::set<std::string> names;
    // Depth-first with an explicit stack from the module; unnamed items add no name but are still
    // searched below.
    std::vector<const TCodeItem*> pending{&module};
    while (!pending.empty()) {
        const TCodeItem* item = pending.back();
        pending.pop_back();
        item->ForEachChild([&](TCodeItem* c) {
            if (!c->Name().empty()) names.insert(UpperCase(c->Name()));
            pending.push_back(c);
        });
    }
    return names;
}

} // namespace

TUsesClause* TPascalModuleEditor::FindUsesClause(TModuleSectionKind section) const {
    TModuleItem* module = Module();
    if (!module) return nullptr;
    TUsesClause* found = nullptr;
    // Without an interface section the module counts as a program, and its first clause is taken
    // whatever section is asked for.
    const bool program = !HasInterfaceSection(*module);
    module->ForEachChild([&](TCodeItem* c) {
        // Stops at the first match; clause items with a negative line are passed over.
        if (found || c->Kind() != ckUses || c->LineNr() < 0) return;
        if (program || SectionOfLine(c->LineNr()) == section) found = static_cast<TUsesClause*>(c);
    });
    return found;
}

void TPascalModuleEditor::WriteUsesClause(TUsesClause& clause, const TUsesClauseText& where,
                                          const std::vector<std::string>& entries,
                                          bool singleLine) {
    const std::string& keywordText = (*Lines())[where.KeywordLine];
    const std::string& endText = (*Lines())[where.SemicolonLine];
    // The text in front of the keyword (KeywordCol counted from 1, turned into a byte offset for
    // UTF-8) starts the rewritten keyword line as before.
    const std::string prefix =
        keywordText.substr(0, utf8::OffsetOfIndex(keywordText, size_t(where.KeywordCol - 1)));
    // SemicolonCol used as a 0-based index points just past the ";", so suffix is what followed
    // the clause on that line; it is put on its own line after the clause, indented like the
    // keyword.
    const std::string suffix(
        TrimView(endText.substr(utf8::OffsetOfIndex(endText, size_t(where.SemicolonCol)))));

    std::vector<std::string> text{prefix + "uses"};
    TUsesClauseFormatter formatter(Options().BlockIndention(), singleLine);
    for (std::string& l :
         formatter.Format(entries, UsesWrapMargin(SortingOptions(), Options().WrapMargin())))
        text.push_back(std::move(l));
    if (!suffix.empty()) text.push_back(std::string(TrimRightView(prefix)) + suffix);

    // The whole old clause, keyword line through semicolon line, is replaced.
    const int first = where.KeywordLine, count = where.SemicolonLine - first + 1;
    Scratch().Assign(text);
    ReplaceLines(&clause, first, true, count);
    // Units and paths are cleared and refilled from the entries, so the model lists exactly what
    // was written.
    clause.Units().clear();
    clause.ModulePaths().clear();
    clause.SetLineNr(first);
    // The end is the last written line, not the suffix line. Example: keyword at 10, two formatted
    // lines and a suffix make four lines, so the end is 10+4-1-1 = 12.
    clause.SetEnd(first + int(text.size()) - 1 - (suffix.empty() ? 0 : 1), 1);
    clause.SetHeaderEnd(clause.EndLineValue(), 1);
    for (const std::string& entry : entries) {
        clause.AddUnit(UnitNameOf(entry));
    }
    EditResult().AddMemberLine(first);
}

void TPascalModuleEditor::FormatUsesClause(TUsesClause& clause, bool singleLine) {
    InEdit([&] {
        TUsesClauseText read = ReadUsesClause(*Lines(), clause, true);
        std::vector<std::string> entries;
        // Entries keep their full text, so an "in" path survives and only the layout changes.
        for (TUsesEntry& e : read.Entries) entries.push_back(std::move(e.Text));
        WriteUsesClause(clause, read, entries, singleLine);
    });
}

std::vector<std::string> TPascalModuleEditor::AddUnitsToUses(const std::vector<std::string>& units,
                                                             TModuleSectionKind section) {
    TModuleItem* module = Module();
    if (!module) return {};
    // Text without a heading is no module: a clause written into it makes nothing compile.
    if (!module->HasHeading()) throw EVlmToolsException(genmsg::kNoModuleHeading);
    TUsesClause* intf = FindUsesClause(msInterface);
    TUsesClause* impl = FindUsesClause(msImplementation);
    std::vector<std::string> added;
    for (const std::string& raw : units) {
        std::string unit = Trim(raw);
        const std::string name = UnitNameOf(unit);
        // Empty names, units already in either clause and names already queued, compared by unit
        // name case-insensitively, are skipped; the result lists the trimmed entries actually
        // added.
        if (name.empty() || ContainsUnit(intf, name) || ContainsUnit(impl, name)) continue;
        if (std::any_of(added.begin(), added.end(),
                        [&](const std::string& a) { return SameText(UnitNameOf(a), name); }))
            continue;
        added.push_back(unit);
    }
    // Nothing new means no edit at all.
    if (added.empty()) return added;
    const bool program = !HasInterfaceSection(*module);
    // A program has just the one clause FindUsesClause finds, so the section is ignored for it.
    TUsesClause* target = program ? intf : (section == msInterface ? intf : impl);
    const int margin = UsesWrapMargin(SortingOptions(), Options().WrapMargin());
    const std::string indent(size_t(Options().BlockIndention()), ' ');

    InEdit([&] {
        if (target) {
            // The new names go in front of the closing ";", wrapped at the margin; the rest of
            // the clause keeps its layout (and may hold directives).
            TUsesClauseText where = ReadUsesClause(*Lines(), *target, false);
            const std::string endText = (*Lines())[where.SemicolonLine];
            const size_t at = utf8::OffsetOfIndex(endText, size_t(where.SemicolonCol - 1));
            std::string current = endText.substr(0, at);
            const std::string rest = endText.substr(at);
            std::vector<std::string> text;
            const bool emptyClause = where.Entries.empty();
            for (size_t i = 0; i < added.size(); ++i) {
                const std::string sep = (i == 0 && emptyClause) ? " " : ", ";
                // The line wraps when its length, the separator, the name and one for the
                // following "," or ";" reach the margin. Example with margin 80: a 70-character
                // line, ", ", an 8-character name and 1 make 81, so the line closes with "," and
                // the name starts an indented line. A line with only whitespace never wraps.
                if (!TrimView(current).empty() && int(utf8::Length(current) + sep.size() +
                                                      utf8::Length(added[i]) + 1) >= margin) {
                    // When the very first name of an empty clause wraps, nothing precedes it on
                    // the closed line, so no comma is added.
                    text.push_back(std::string(TrimRightView(current)) +
                                   (i == 0 && emptyClause ? "" : ","));
                    current = indent + added[i];
                } else {
                    current += sep + added[i];
                }
                target->AddUnit(UnitNameOf(added[i]));
            }
            // The text from the ";" on goes back on the last line, keeping the semicolon and what
            // followed it.
            text.push_back(current + rest);
            Scratch().Assign(text);
            ReplaceLines(target, where.SemicolonLine, true, 1);
            // Only the semicolon line was replaced, so the end moves down by the extra lines
            // written.
            target->SetEnd(target->EndLine() + int(text.size()) - 1, 1);
            target->SetHeaderEnd(target->EndLineValue(), 1);
            EditResult().AddMemberLine(target->LineNr());
            return;
        }
        // A new clause right after the section keyword (or the program heading).
        int line = program
                       ? ProgramUsesLine(*module, *Lines())
                       : (section == msInterface ? module->IntfLineNr() : module->ImplLineNr()) + 1;
        // Any position before the first line becomes the first line.
        if (line <= 0) line = 0;
        auto* clause = TCodeItem::Create<TUsesClause>(module);
        // The visibility records which section the new clause belongs to.
        clause->SetVisibility(section == msInterface ? scPublic : scPrivate);
        TUsesClauseFormatter formatter(Options().BlockIndention(),
                                       SortingOptions().ForceSingleLineUses());
        std::vector<std::string> text{"uses"};
        for (std::string& l : formatter.Format(added, margin)) text.push_back(std::move(l));
        int before = 0;
        if (!IsBlankLine(line - 1)) {
            text.insert(text.begin(), "");
            before = 1;
        }
        const bool blankAfter = !IsBlankLine(line);
        if (blankAfter) text.push_back("");
        Scratch().Assign(text);
        InsertScratch(clause, line, true);
        clause->SetLineNr(line + before);
        clause->SetItemStartPos(1);
        // The end excludes the trailing blank line.
        const int end = line + int(text.size()) - 1 - (blankAfter ? 1 : 0);
        clause->SetHeaderEnd(end, 1);
        clause->SetEnd(end, 1);
        for (const std::string& u : added) clause->AddUnit(UnitNameOf(u));
        EditResult().AddMemberLine(line + before);
    });
    return added;
}

std::vector<std::string>
TPascalModuleEditor::RemoveUnitsFromImplementationUses(const std::vector<std::string>& units) {
    TUsesClause* clause = FindUsesClause(msImplementation);
    TModuleItem* module = Module();
    if (!clause || !module) return {};
    std::vector<std::string> removed;
    InEdit([&] {
        TUsesClauseText read = ReadUsesClause(*Lines(), *clause, true);
        std::vector<std::string> kept;
        for (TUsesEntry& e : read.Entries) {
            bool drop = std::any_of(units.begin(), units.end(), [&](const std::string& u) {
                // Requested names are trimmed and matched against each entry's unit name,
                // case-insensitively.
                return SameText(Trim(u), e.Name);
            });
            (drop ? removed : kept).push_back(drop ? e.Name : e.Text);
        }
        // Nothing matched: the text stays untouched.
        if (removed.empty()) return;
        if (!kept.empty()) {
            WriteUsesClause(*clause, read, kept, SortingOptions().ForceSingleLineUses());
            return;
        }
        // No unit left: the clause goes, with one of the blank lines around it.
        int first = read.KeywordLine, last = read.SemicolonLine;
        // The blank line after the clause is taken only when one also precedes it, so the blocks
        // around stay one blank line apart.
        if (IsBlankLine(last + 1) && IsBlankLine(first - 1)) ++last;
        DeleteLines(clause, first, last - first + 1);
        module->DeleteChild(clause);
    });
    return removed;
}

void TPascalModuleEditor::MoveUnit(const std::string& unit, TModuleSectionKind to) {
    TModuleItem* module = Module();
    // A program has no sections to move a unit between.
    if (!module || !HasInterfaceSection(*module))
        throw EVlmToolsException(genmsg::kUnableToMoveModule);
    const TModuleSectionKind from = to == msInterface ? msImplementation : msInterface;
    TUsesClause* source = FindUsesClause(from);
    if (!ContainsUnit(source, unit)) throw EVlmToolsException(genmsg::kUnableToMoveModule);
    InEdit([&] {
        TUsesClauseText read = ReadUsesClause(*Lines(), *source, true);
        std::vector<std::string> kept;
        std::string moved;
        for (TUsesEntry& e : read.Entries) {
            if (SameText(e.Name, unit))
                moved = e.Text;
            else
                kept.push_back(e.Text);
        }
        // Moving the last unit deletes the whole source clause, without taking a blank line as
        // removal does.
        if (kept.empty()) {
            DeleteLines(source, read.KeywordLine, read.SemicolonLine - read.KeywordLine + 1);
            module->DeleteChild(source);
        } else {
            WriteUsesClause(*source, read, kept, SortingOptions().ForceSingleLineUses());
        }
        // Runs after the source clause was rewritten or deleted, so AddUnitsToUses no longer finds
        // the unit there and adds it to the target; if the target already holds it, nothing is
        // added.
        AddUnitsToUses({moved}, to);
    });
}

TUsesCompletion TPascalModuleEditor::AutoCompleteUses(int first, int last, IUnitResolver& resolver,
                                                      TAutoFixMode removeMode) {
    TModuleItem* module = Module();
    TUsesCompletion result;
    // Nothing happens unless the editor options enable auto-completion.
    if (!module || !Options().AutoCompleteUsedUnits()) return result;
    auto linesOf = [&](int from, int to) {
        std::vector<std::string> out;
        std::string text;
        for (int l = std::max(from, 0); l <= to && GetLine(l, text); ++l) out.push_back(text);
        return out;
    };
    auto usages = [&](int from, int to) {
        std::vector<std::string> lines = linesOf(from, to);
        TPascalParamDetector detector(lines, {0, 1}, {int(lines.size()), 1});
        return detector.Usages();
    };
    auto identifiers = [&](int from, int to) {
        std::set<std::string> names;
        for (const auto& [upper, usage] : usages(from, to)) names.insert(upper);
        return names;
    };
    InEdit([&] {
        // The section is judged by the first line of the range alone.
        const TModuleSectionKind section = SectionOfLine(first);
        const std::set<std::string> own = DeclaredNames(*module);
        std::vector<std::string> wanted, moveUp;
        std::vector<std::pair<std::string, std::vector<std::string>>> ambiguous;
        auto isUsed = [&](const std::string& unit) {
            return ContainsUnit(FindUsesClause(msInterface), unit) ||
                   ContainsUnit(FindUsesClause(msImplementation), unit);
        };
        for (const auto& [upper, usage] : usages(first, last)) {
            if (own.count(upper) || IsBuiltInType(upper)) continue; // no unit needed
            // A name that System or SysInit declares is always in scope, whichever other units
            // declare it again.
            std::vector<std::string> units = resolver.UnitsOf(upper);
            if (std::any_of(units.begin(), units.end(), [](const std::string& u) {
                    return SameText(u, "System") || SameText(u, "SysInit");
                }))
                continue;
            // The module's own name is dropped, so a unit never adds itself.
            std::erase_if(units, [&](const std::string& u) { return SameText(u, module->Name()); });
            if (units.empty()) continue;
            // One candidate already in either clause settles the name, whatever other units also
            // declare it.
            auto used = std::find_if(units.begin(), units.end(), isUsed);
            if (used != units.end()) {
                // What the interface names must be in the interface clause, or the unit does
                // not compile.
                if (section == msInterface && HasInterfaceSection(*module) &&
                    !ContainsUnit(FindUsesClause(msInterface), *used) &&
                    !ContainsText(moveUp, *used))
                    moveUp.push_back(*used);
                continue;
            }
            // A single candidate is wanted once; several are held back for the check below.
            if (units.size() > 1)
                ambiguous.emplace_back(usage.Name, std::move(units));
            else if (!ContainsText(wanted, units.front()))
                wanted.push_back(units.front());
        }
        // A name that several units declare is settled by one of them that is added anyway;
        // otherwise choosing would be a guess, so the developer is told instead.
        for (const auto& [name, units] : ambiguous) {
            // Example: if X is declared by A and B and A is wanted for another name, X needs
            // nothing more and is not reported.
            if (std::any_of(units.begin(), units.end(),
                            [&](const std::string& u) { return ContainsText(wanted, u); }))
                continue;
            result.Ambiguous.push_back(Format(genmsg::kAmbiguousUnit, name, Join(units, ", ")));
            if (inform_) inform_(result.Ambiguous.back());
        }
        // Moves run before additions, so AddUnitsToUses sees the clauses after them.
        for (const std::string& unit : moveUp) MoveUnit(unit, msInterface);
        result.Moved = moveUp;
        if (!result.Moved.empty() && inform_)
            inform_(genmsg::kMovedToInterfaceUses + Join(result.Moved, ", "));
        // New units go to the section the range starts in.
        result.Added = AddUnitsToUses(wanted, section);
        if (!result.Added.empty() && inform_)
            inform_(genmsg::kAutoCompletedUses + Join(result.Added, ", "));

        TUsesClause* impl = FindUsesClause(msImplementation);
        // Removal is skipped when disabled, when there is no implementation clause, or for a
        // program.
        if (removeMode == afmDisabled || !impl || !HasInterfaceSection(*module)) return;
        // Usage is measured over all text after the implementation keyword, not just the edited
        // range.
        const std::set<std::string> used =
            identifiers(module->ImplLineNr() + 1, Lines()->Count() - 1);
        std::vector<std::string> unused;
        for (const std::string& unit : impl->Units()) {
            std::set<std::string> symbols;
            // A unit whose symbols the resolver cannot list is never removed.
            if (!resolver.UnitSymbols(unit, symbols)) continue; // unknown units stay
            // One symbol among the identifiers is enough to keep a unit; symbols are looked up
            // exactly as the resolver gives them.
            const bool needed = std::any_of(symbols.begin(), symbols.end(),
                                            [&](const std::string& s) { return used.count(s); });
            if (!needed) unused.push_back(unit);
        }
        if (unused.empty()) return;
        // In confirm mode removal needs a confirm_ callback that answers true; without one nothing
        // is removed.
        if (removeMode == afmConfirm &&
            !(confirm_ && confirm_(genmsg::kConfirmRemoveFromImplUses + Join(unused, "\r\n"))))
            return;
        result.Removed = RemoveUnitsFromImplementationUses(unused);
        if (!result.Removed.empty() && inform_)
            inform_(genmsg::kAutoRemovedFromImplUses + Join(result.Removed, ", "));
    });
    return result;
}

} // namespace wf

#pragma once
// The module editor for Delphi units. Its operations are defined by subject: sorting and
// rearranging in sorting/pascal_class_sorting.cpp, new routines, declarations, members and local
// variables in generation/pascal_source_generation.cpp, uses clauses in
// uses/pascal_uses_clauses.cpp; each of those headers declares what its file adds besides them,
// and a user of those includes it: this header includes only what its declarations need.
#include "editing/framework/module_editor.h"
#include "editing/framework/module_editor_options.h"
#include "editing/pascal/uses/pascal_uses_clauses.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

class TClassItem;
class TCodeItem;
class TProcItem;
class TUsesClause;
struct TUsesClauseText;

class IUnitResolver;
class TPascalSortingOptions;

// The editing options registered for Pascal; nothing beyond the common ones.
class TPascalEditorOptions : public TModuleEditorOptions {};

class TPascalModuleEditor : public TModuleEditor {
public:
    using TConfirm = std::function<bool(const std::string& question)>;

    TPascalModuleEditor(TModuleItem* module, TEditSynchronizer& synchronizer,
                        TEditorInterface* view = nullptr);

    // Answers the questions of the commands; without one every question is answered "no".
    void SetConfirm(TConfirm confirm) { confirm_ = std::move(confirm); }
    // Receives what a command tells the developer; without one it goes nowhere.
    void SetInform(std::function<void(const std::string&)> inform) { inform_ = std::move(inform); }
    void SetSortingOptions(const TPascalSortingOptions* options) { sorting_ = options; }
    const TPascalSortingOptions& SortingOptions() const;

    // Sorting a selection of members is a C# command; for Pascal it refuses.
    [[noreturn]] void SortSelectedMembers(const std::vector<TCodeItem*>& members);
    // Sorts a class-like type, or the module's routines, by the sorting options.
    void DefaultSort(TCodeItem& item);
    // Rewrites the item so that its declarations and implementations come in the given orders.
    void Rearrange(TCodeItem& item, const std::vector<TCodeItem*>& interfaceOrder, int flags,
                   const std::vector<TCodeItem*>& implementationOrder);

    // True when the line exists and holds nothing above the space character.
    bool IsBlankLine(int line) const;
    // "begin", the body's lines indented by BlockIndention (one empty line for no body), "end;".
    std::vector<std::string> WrapBody(const std::string& body) const;
    // The first statements of a new routine: "Result := ;" for functions, then the to-do line.
    std::string DefaultBody(const TCodeItem& item) const;

    // --- Source generation (every operation that edits must run inside BeginEdit/EndEdit)
    // Writes a routine implementation at `line`: prolog, wrapped header, body, and the blank
    // lines around them; updates the item's lines and answers the line of the header.
    int InsertImplementation(TProcItem& item, int line, const std::vector<std::string>& prolog,
                             const std::string& body);
    // Where a new routine implementation goes: in front of the parent routine's body for a local
    // routine, else after the last routine of the implementation section.
    int ImplementationInsertLine(const TCodeItem* parent);
    // Where a new declaration goes in the interface section (0 for a module without one).
    int DeclarationInsertLine(const TCodeItem* parent, bool inInterface);
    // Where a new member of a class goes, by its kind and visibility; may first write a new
    // visibility section.
    int MemberInsertLine(TCodeItem& cls, const TCodeItem& member);
    // Writes a declaration with the blank lines and the "type" keyword its kind needs; updates
    // the item's lines.
    void InsertDeclaration(TCodeItem& item, int line, const std::vector<std::string>& prolog);
    // Adds a routine made after `templ`: a local routine of `parent` when that is a routine, else
    // a module routine, declared in the interface when it is public (or forward-declared when
    // it has the forward directive). Answers the new implementation item.
    TProcItem& AddProcedure(TCodeItem* parent, const TProcItem& templ);
    // Declares a local variable in the routine's var section (made when missing), in its sorted
    // place when the sorting options sort variables.
    void AddLocalVar(TProcItem& routine, const std::string& name, const std::string& type);

    // --- Uses clauses
    // The clause of a section (the program's only clause for msInterface in a program), or null.
    TUsesClause* FindUsesClause(TModuleSectionKind section) const;
    // Adds the units that neither clause holds; answers them. Makes the clause when missing.
    std::vector<std::string> AddUnitsToUses(const std::vector<std::string>& units,
                                            TModuleSectionKind section);
    // Removes the units from the implementation clause (the whole clause when none remain).
    std::vector<std::string>
    RemoveUnitsFromImplementationUses(const std::vector<std::string>& units);
    // Rewrites the clause in the formatter's layout, entries normalised.
    void FormatUsesClause(TUsesClause& clause, bool singleLine);
    // Adds the units that declare the identifiers of lines [first, last] to the clause of the
    // section the lines lie in (the unit's own declarations need none; a used unit answers for
    // a name several units declare, otherwise the name is reported, not guessed; a unit that
    // interface lines need moves up from the implementation clause); then removes the
    // implementation clause's units that the implementation no longer uses, by `removeMode`. Tells
    // the developer what changed.
    TUsesCompletion AutoCompleteUses(int first, int last, IUnitResolver& resolver,
                                     TAutoFixMode removeMode);
    // Moves a unit to the other section's clause.
    void MoveUnit(const std::string& unit, TModuleSectionKind to);

    // The two operations the Pascal editor adds after the base ones. Its language code is the
    // editor's own numbering, which callers outside editing read; it is not the sorting options'
    // language code (kPascalLanguageCode).
    static constexpr int kPascalEditorLanguageCode = 2;
    virtual int LanguageCode() const { return kPascalEditorLanguageCode; }
    virtual void ReservedOperation() { NotImplemented("ReservedOperation"); }

private:
    bool SortTouchesBatch(const TCodeItem& item) const;
    void CheckCanRearrange(const TCodeItem& item) const;
    bool ConfirmDirectives(const TClassItem& cls);
    void RearrangeImplementations(const std::vector<TCodeItem*>& order);
    void RearrangeModuleDeclarations(const std::vector<TCodeItem*>& order, bool regenerate);
    // Refuses module declarations that do not stand together, with only blank lines between.
    void CheckDeclarationRun(const TCodeItem& module, const std::vector<TCodeItem*>& order) const;
    int NewVisibilitySection(TCodeItem& cls, TVisibility visibility);
    void TerminateFieldAbove(const std::vector<TCodeItem*>& children, int line);
    int SortedMemberLine(const std::vector<TCodeItem*>& children, TCodeItem* last,
                         const TCodeItem& member) const;
    bool SectionHasTypes(int line) const;
    void AddLocalVarLine(TProcItem& routine, const std::string& name, const std::string& type);
    // Writes the entries in the formatter's layout over the clause's lines, as read at `where`.
    void WriteUsesClause(TUsesClause& clause, const TUsesClauseText& where,
                         const std::vector<std::string>& entries, bool singleLine);
    TModuleSectionKind SectionOfLine(int line) const;

    TConfirm confirm_;
    std::function<void(const std::string&)> inform_;
    const TPascalSortingOptions* sorting_ = nullptr;
};

// Registers the Pascal editor and its options class.
void RegisterPascalEditor();

} // namespace wf

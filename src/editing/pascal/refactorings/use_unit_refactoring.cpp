/*
 * Adds unit names to a module's uses clause. RequestedUnits splits the "units" argument at commas
 * and trims each piece. Check refuses when no unit is named, when the module has no heading, when
 * the section argument is neither interface nor implementation, or when every named unit already
 * appears in some uses clause. Apply passes the names and the target section, taken from the
 * argument or from the cursor's section, to the editor's AddUnitsToUses and reports the units it
 * added.
 */
#include "editing/pascal/refactorings/use_unit_refactoring.h"

#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"

namespace wf {

namespace {

std::vector<std::string> RequestedUnits(const TRefactoringRequest& request) {
    std::vector<std::string> units;
    // Empty pieces are dropped and repeated names are kept: " Foo, ,Bar " gives Foo and Bar.
    for (const std::string& unit : Split(request.Argument("units"), ','))
        if (!Trim(unit).empty()) units.push_back(Trim(unit));
    return units;
}

bool IsUsed(const TModuleItem& module, const std::string& unit) {
    bool used = false;
    // Every uses clause among the module's children is searched, so a unit named in either section
    // counts as used.
    module.ForEachChild([&](const TCodeItem* c) {
        if (c->Kind() != ckUses) return;
        for (const std::string& entry : static_cast<const TUsesClause*>(c)->Units())
            if (SameText(entry, unit)) used = true;
    });
    return used;
}

TModuleSectionKind TargetSection(const TModuleItem& module, const TRefactoringRequest& request) {
    const std::string asked = Trim(request.Argument("section"));
    if (SameText(asked, "interface")) return msInterface;
    if (SameText(asked, "implementation")) return msImplementation;
    // Without a section argument, the section at the request's line is used; Check has already
    // refused any other text.
    return SectionAtLine(module, request.At.Line);
}

} // namespace

std::string TUseUnitRefactoring::Name() const {
    return "QorUseUnitAction";
}
std::string TUseUnitRefactoring::ShortName() const {
    return "use-unit";
}
std::vector<TRefactoringArgument> TUseUnitRefactoring::Arguments() const {
    return {{"units", TArgumentType::UnitList, "Units to use", "", true},
            {"section", TArgumentType::Choice, "Section", "", false}};
}
std::vector<std::string> TUseUnitRefactoring::Choices(const std::string& argument,
                                                      const TRefactoringContext&) const {
    if (argument == "section") return {"interface", "implementation"};
    return {};
}
std::string TUseUnitRefactoring::Caption() const {
    return "Use...";
}

TRefactoringCheck TUseUnitRefactoring::Check(const TModuleItem& module,
                                             const TRefactoringRequest& request) const {
    std::vector<std::string> units = RequestedUnits(request);
    if (units.empty()) return TRefactoringCheck::Refuse("Name the units to use");
    if (!module.HasHeading()) return TRefactoringCheck::Refuse(genmsg::kNoModuleHeading);
    const std::string section = Trim(request.Argument("section"));
    if (!section.empty() && !SameText(section, "interface") && !SameText(section, "implementation"))
        return TRefactoringCheck::Refuse(
            Format("%s is not a section; name interface or implementation", section));
    // One unit not yet used is enough to allow the refactoring; the units already used are left to
    // AddUnitsToUses.
    for (const std::string& unit : units)
        if (!IsUsed(module, unit)) return TRefactoringCheck::Allow();
    // With the single unit SysUtils already used, the message reads "SysUtils is used already".
    return TRefactoringCheck::Refuse(units.size() == 1 ? units[0] + " is used already"
                                                       : "Every unit named is used already");
}

std::string TUseUnitRefactoring::Apply(TPascalModuleEditor& editor,
                                       const TRefactoringRequest& request) const {
    std::vector<std::string> added =
        editor.AddUnitsToUses(RequestedUnits(request), TargetSection(*editor.Module(), request));
    // The message is empty when nothing was added, otherwise it reads like "Added: A, B".
    return added.empty() ? std::string() : "Added: " + Join(added, ", ");
}

} // namespace wf

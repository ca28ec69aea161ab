// Declaration texts: one line per item, as the source generator writes them.
#include "common/format.h"
#include "common/text.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

namespace wf {

// --- The base language knows no syntax.

std::string TSourceLanguage::MethodDeclaration(const TProcItem& item) const {
    // The base language adds no syntax, so each declaration here is just the item's name.
    return item.Name();
}
std::string TSourceLanguage::RoutineDeclaration(const TProcData& item) const {
    return item.Name();
}
std::string TSourceLanguage::PropertyDeclaration(const TPropertyItem& item) const {
    return item.Name();
}
std::string TSourceLanguage::FieldDeclaration(const TFieldItem& item) const {
    return item.Name();
}
std::string TSourceLanguage::DelegateDeclaration(const TDelegateItem& item) const {
    return item.Name();
}
// Uses clauses are the one exception: their text is built from the unit list by UsesClauseText.
std::string TSourceLanguage::UsesDeclaration(const TUsesClause& item) const {
    return UsesClauseText(item.Units());
}
std::string TSourceLanguage::ClassDeclaration(const TClassItem& item) const {
    return item.Name();
}

// --- Pascal

namespace {

// True in every mode except Delphi 7. It gates the directives that mode does not write: static,
// final, inline and class property.
bool AfterDelphi7() {
    return !TPascalLanguage::IsDelphi7();
}
bool DotNet() {
    return TPascalLanguage::IsDotNetMode();
}

// Example: params "A: Integer" with hasResult set and result "Boolean" gives "(A: Integer):
// Boolean". Empty params give "" or "()", depending on the global setting. A set hasResult with an
// empty result still writes ": ".
std::string ParamsAndResult(std::string_view params, bool hasResult, std::string_view result) {
    std::string s;
    if (!params.empty()) {
        s += '(';
        s += params;
        s += ')';
    } else if (g_EmptyParens.load(std::memory_order_relaxed)) {
        s += "()";
    }
    if (hasResult) {
        s += ": ";
        s += result;
    }
    return s;
}

} // namespace

// The item's hints are first masked by those the language offers. Words come out in enum order
// from deprecated to experimental, whatever order they were set in. Only deprecated carries text:
// "deprecated" plus a space plus the stored message.
std::vector<std::string> TPascalLanguage::HintDirectiveWords(const TCodeItem& item) const {
    std::vector<std::string> words;
    const THintDirectives hints = item.GetHintDirectives() & AvailableHintDirectives();
    for (int d = hdDeprecated; d <= hdExperimental; ++d) {
        if (!Has(hints, d)) continue;
        std::string w(HintDirectiveText(THintDirective(d)));
        if (d == hdDeprecated && !item.DeprecationMsg().empty())
            w += " " + std::string(item.DeprecationMsg());
        words.push_back(std::move(w));
    }
    return words;
}

// A method implementation (ckMethodImpl) is qualified as "<BaseClass>.<Name>" and stops after its
// first semicolon. Only declarations inside a class get directives.
std::string TPascalLanguage::MethodDeclaration(const TProcItem& item) const {
    const bool impl = item.Kind() == ckMethodImpl;
    std::string s;
    if (item.IsClassMethod()) s += "class ";
    s += MethodKindText(item.MethodKind());
    s += ' ';
    if (impl) {
        s += static_cast<const TMethodImplItem&>(item).BaseClass();
        s += '.';
    }
    s += item.Name();
    // DataName is used here as the result type. For message methods it is also written after the
    // binding below.
    s += ParamsAndResult(item.Parameters(), item.HasResult(), item.DataName());
    s += ';';
    if (impl) return s;

    // Directives keep a fixed order: reintroduce, overload, binding, static, calling convention,
    // external, dispid, final, inline or unsafe, hints, and abstract last.
    const TDelphiLanguageMode mode = LanguageMode();
    if (item.HasDirective(pdReintroduce)) s += " reintroduce;";
    if (item.HasDirective(pdOverload)) s += " overload;";
    const TBindingKind binding = item.Binding();
    // A message binding writes the binding word followed by DataName, the same text used as the
    // result type. The static binding writes nothing.
    if (binding == bkMessage)
        s += Format(" %s %s;", std::string(BindingKindText(binding)), std::string(item.DataName()));
    else if (binding != bkStatic)
        s += Format(" %s;", std::string(BindingKindText(binding)));
    if (item.HasDirective(pdStatic) && AfterDelphi7()) s += " static;";
    if (item.CallConvention() != ccDefault)
        s += Format(" %s;", std::string(CallConventionText(item.CallConvention())));
    if (item.HasDirective(pdExternal)) s += " external " + std::string(item.ExternalSpec()) + ";";
    // DispID is not written in .NET mode, and neither is implements in properties.
    if (!item.DispID().empty() && !DotNet()) s += Format(" dispid %s;", std::string(item.DispID()));
    if (item.HasDirective(pdSealed) && AfterDelphi7()) s += " final;";
    // At most one of inline and unsafe is written. inline needs a post-Delphi 7 mode below
    // dlmDelphiDotNet, and unsafe is only considered when inline was not written.
    if (item.HasDirective(pdInline) && AfterDelphi7() && mode < dlmDelphiDotNet)
        s += " inline;";
    else if (item.HasDirective(pdUnsafe) && DotNet())
        s += " unsafe;";
    // Hints are joined with "; ", so deprecated and platform give " deprecated; platform;".
    if (auto hints = HintDirectiveWords(item); !hints.empty()) s += " " + Join(hints, "; ") + ";";
    if (item.HasDirective(pdAbstract)) s += " abstract;";
    return s;
}

// A standalone routine has no class prefix, qualification, binding or dispid. Its inline range,
// dlmDelphi9Win32 to dlmDelphiXE7Win32, relies on the enum order of the modes.
std::string TPascalLanguage::RoutineDeclaration(const TProcData& item) const {
    const TDelphiLanguageMode mode = LanguageMode();
    std::string s(MethodKindText(item.MethodKind()));
    s += ' ';
    s += item.Name();
    s += ParamsAndResult(item.Parameters(), item.HasResult(), item.DataName());
    s += ';';
    if (item.HasDirective(pdOverload)) s += " overload;";
    if (item.CallConvention() != ccDefault)
        s += Format(" %s;", std::string(CallConventionText(item.CallConvention())));
    if (item.HasDirective(pdInline) && mode >= dlmDelphi9Win32 && mode <= dlmDelphiXE7Win32)
        s += " inline;";
    else if (item.HasDirective(pdUnsafe) && DotNet())
        s += " unsafe;";
    if (item.HasDirective(pdForward)) s += " forward;";
    if (item.HasDirective(pdExternal)) {
        s += " external " + std::string(item.ExternalSpec());
        // delayed follows the external spec, and the one semicolon below closes both: " external
        // <spec> delayed;".
        if (item.HasDirective(pdDelayed) && mode >= dlmD2010Win32 && mode <= dlmDelphiXE7Win32)
            s += " delayed";
        s += ';';
    }
    if (auto hints = HintDirectiveWords(item); !hints.empty()) s += " " + Join(hints, "; ") + ";";
    return s;
}

// Example: "Items", array "I: Integer", type "string", read GetItem, write SetItem and
// prDefaultArray give "property Items[I: Integer]: string read GetItem write SetItem; default;".
std::string TPascalLanguage::PropertyDeclaration(const TPropertyItem& item) const {
    // In Delphi 7 a class property is written as a plain one. stored, default and dispid are then
    // allowed again, since they are written only for properties that are not class properties.
    const bool classProp = item.IsClassProperty() && AfterDelphi7();
    const bool addRemove = item.AddRemove();
    std::string s;
    if (classProp) s += "class ";
    s += "property " + item.Name();
    // A prOverride redeclaration repeats neither the index brackets, the type nor the index.
    if (!item.HasDirective(prOverride)) {
        if (item.HasDirective(prArray)) s += "[" + std::string(item.ArrayStr()) + "]";
        s += ": " + std::string(item.DataName());
        if (item.HasDirective(prIndex)) s += " index " + std::string(item.IndexStr());
    }
    if (!item.ReadSpec().empty()) {
        // Properties declared with add/remove reuse the read and write specs under those words.
        s += addRemove ? " add " : " read ";
        s += item.ReadSpec();
    }
    if (!item.WriteSpec().empty()) {
        s += addRemove ? " remove " : " write ";
        s += item.WriteSpec();
    }
    if (item.HasDirective(prReadOnly)) s += " readonly";
    if (item.HasDirective(prWriteOnly)) s += " writeonly";
    if (!classProp) {
        if (item.HasDirective(prStored)) s += " stored " + std::string(item.StorageStr());
        // dsDefault with no value writes a bare "default". dsUnspecified writes nothing.
        if (item.DefaultSpec() == dsDefault) {
            s += " default";
            if (!item.DefaultStr().empty()) s += " " + std::string(item.DefaultStr());
        } else if (item.DefaultSpec() == dsNoDefault) {
            s += " nodefault";
        }
        if (!item.DispID().empty() && !DotNet()) s += " dispid " + std::string(item.DispID());
    }
    if (!item.ImplementsStr().empty() && !DotNet())
        s += " implements " + std::string(item.ImplementsStr());
    // The default array property takes its own "; default" before the closing semicolon.
    if (item.HasDirective(prDefaultArray)) s += "; default";
    s += ';';
    return s;
}

// Unlike methods, hint words here are separated by spaces with one closing semicolon: "X: Integer
// platform;".
std::string TPascalLanguage::FieldDeclaration(const TFieldItem& item) const {
    std::string s = item.Name();
    if (!item.DataName().empty()) {
        s += ": ";
        s += item.DataName();
    }
    if (!item.Initializer().empty()) {
        s += " = ";
        s += item.Initializer();
    }
    for (const auto& w : HintDirectiveWords(item)) s += " " + w;
    s += ';';
    return s;
}

// ckDelegate ends with "of object", and ckMethodReference starts with "reference to". A result is
// written only for mkFunction with a type set. The calling convention gets no semicolon of its
// own, for example "TProc = procedure(Sender: TObject) stdcall of object;".
std::string TPascalLanguage::DelegateDeclaration(const TDelegateItem& item) const {
    std::string s = item.Name() + " = ";
    if (item.Kind() == ckMethodReference) s += "reference to ";
    s += MethodKindText(item.MethodKind());
    s += ParamsAndResult(item.Parameters(),
                         item.MethodKind() == mkFunction && !item.DataName().empty(),
                         item.DataName());
    if (item.CallConvention() != ccDefault)
        s += " " + std::string(CallConventionText(item.CallConvention()));
    s += item.Kind() == ckDelegate ? " of object;" : ";";
    return s;
}

// The keyword "uses" is on its own line and the units are indented two spaces: ["SysUtils",
// "Classes"] gives "uses", a line break, "  SysUtils, Classes;".
std::string TPascalLanguage::UsesClauseText(const std::vector<std::string>& units) const {
    return "uses" + std::string(kCrLf) + "  " + Join(units, ", ") + ";";
}

// Same layout, but it uses the item's own UnitsText instead of joining a list.
std::string TPascalLanguage::UsesDeclaration(const TUsesClause& item) const {
    return "uses" + std::string(kCrLf) + "  " + item.UnitsText() + ";";
}

// The classifier for the class kind decides what is allowed: packed, the abstract/sealed
// directives, several ancestors, a GUID and helper targets. abstract wins over sealed. No
// semicolon is appended.
std::string TPascalLanguage::ClassDeclaration(const TClassItem& item) const {
    const TClassifierKind classifier = Classifier(item.ClassKind());
    std::string s = item.Name() + " = ";
    if (item.HasDirective(cldPacked) && classifier.AllowsPacked()) s += "packed ";
    s += ClassKindText(item.ClassKind());
    if (classifier.AllowsDirectives()) {
        if (item.HasDirective(cldAbstract))
            s += " abstract";
        else if (item.HasDirective(cldSealed))
            s += " sealed";
    }
    std::vector<std::string> ancestors;
    if (!item.Ancestor().empty()) ancestors.emplace_back(item.Ancestor());
    if (classifier.MultipleAncestors() && !item.AdditionalAncestors().empty())
        ancestors.emplace_back(item.AdditionalAncestors());
    if (!item.Interfaces().empty()) {
        // A class that only lists interfaces gets the classifier's default ancestor first. With
        // default D and interfaces "IFoo" it gives "TFoo = class(D, IFoo)".
        if (ancestors.empty() && item.ClassKind() == clClass &&
            !classifier.DefaultAncestor().empty())
            ancestors.emplace_back(classifier.DefaultAncestor());
        ancestors.emplace_back(item.Interfaces());
    }
    if (!ancestors.empty()) s += "(" + Join(ancestors, ", ") + ")";
    // The GUID goes on its own line, in brackets.
    if (classifier.HasGuid() && !item.GUID().empty())
        s += std::string(kCrLf) + "[" + std::string(item.GUID()) + "]";
    if (classifier.IsHelper()) s += " for " + std::string(item.HelperTarget());
    return s;
}

} // namespace wf

#pragma once
// The module editor for Delphi units: member sorting and rearranging, and the layout helpers of
// new routines.
#include "common/exceptions.h"
#include "editing/module_editor.h"
#include "editing/module_editor_options.h"
#include "editing/sorting_options.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

class TClassItem;
class TCodeItem;

// Flags of Rearrange.
inline constexpr int kRearrangeDeclarations = 1;
inline constexpr int kRearrangeImplementations = 2;
inline constexpr int kRegenerateDeclarations = 4;

class ENothingToArrange : public EVlmToolsException {
public:
    ENothingToArrange();
};

// The editing options registered for Pascal; nothing beyond the common ones.
class TPascalEditorOptions : public TModuleEditorOptions {};

class TPascalModuleEditor : public TModuleEditor {
public:
    using TConfirm = std::function<bool(const std::string& question)>;

    TPascalModuleEditor(TModuleItem* module, TEditSynchronizer& synchronizer,
                        TEditorInterface* view = nullptr);

    // Answers the questions of the commands; without one every question is answered "no".
    void SetConfirm(TConfirm confirm) { confirm_ = std::move(confirm); }
    void SetSortingOptions(const TPascalSortingOptions* options) { sorting_ = options; }
    const TPascalSortingOptions& SortingOptions() const;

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

    // The two operations the Pascal editor adds after the base ones.
    virtual int LanguageCode() const { return 2; }
    virtual void ReservedOperation() { NotImplemented("ReservedOperation"); }

private:
    void CheckCanRearrange(const TCodeItem& item) const;
    bool ConfirmDirectives(const TClassItem& cls);
    void RearrangeImplementations(const std::vector<TCodeItem*>& order);
    void RearrangeModuleDeclarations(const std::vector<TCodeItem*>& order, bool regenerate);

    TConfirm confirm_;
    const TPascalSortingOptions* sorting_ = nullptr;
};

// Registers the Pascal editor and its options class.
void RegisterPascalEditor();

// A method made only to hold an implementation without a declaration.
bool IsStubMember(const TCodeItem& item);
// True when the class holds nested types (or a type section).
bool HasNestedTypes(const TCodeItem& cls);
// True when the record has a variant part.
bool HasVariantPart(const TCodeItem& cls);
// The members that a sort orders: every child but visibility keywords and field sections.
std::vector<TCodeItem*> SortableMembers(const TCodeItem& cls);
// The implementations of the class's declared methods, in source order.
std::vector<TCodeItem*> ClassImplementations(const TCodeItem& cls);

} // namespace wf

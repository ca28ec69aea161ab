#pragma once
// Sorting and rearranging the members of Delphi classes and the routines of a module
// (TPascalModuleEditor::DefaultSort and Rearrange), and the model reads they are built on.
#include "common/exceptions.h"

#include <vector>

namespace wf {

class TCodeItem;
class TModuleItem;

// Flags of Rearrange.
inline constexpr int kRearrangeDeclarations = 1;
inline constexpr int kRearrangeImplementations = 2;
inline constexpr int kRegenerateDeclarations = 4;

class ENothingToArrange : public EVlmToolsException {
public:
    ENothingToArrange();
};

// A method made only to hold an implementation without a declaration.
bool IsStubMember(const TCodeItem& item);
// True when the class holds nested types (or a type section).
bool HasNestedTypes(const TCodeItem& cls);
// True for a packed type: its fields are a binary layout, so a sort never reorders them.
bool HasFixedFieldOrder(const TCodeItem& cls);
// Puts the instance fields of `sorted` back in their order in `source` (the same members),
// leaving every other member where the sort put it.
void KeepFieldOrder(std::vector<TCodeItem*>& sorted, const std::vector<TCodeItem*>& source);
// True when the record has a variant part.
bool HasVariantPart(const TCodeItem& cls);
// The members that a sort orders: every child but visibility keywords and field sections.
std::vector<TCodeItem*> SortableMembers(const TCodeItem& cls);
// The implementations of the class's declared methods, in source order.
std::vector<TCodeItem*> ClassImplementations(const TCodeItem& cls);
// The routines declared in the module's interface section, in source order.
std::vector<TCodeItem*> InterfaceRoutines(const TModuleItem& module);
// The implementations of the given routine declarations, in source order.
std::vector<TCodeItem*> RoutineImplementations(const std::vector<TCodeItem*>& declarations);

} // namespace wf

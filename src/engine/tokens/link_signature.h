#pragma once
// Signature keys that tell whether two headings of one Pascal routine (a declaration and its
// implementation) have the same parameters to the compiler, although they may be written
// differently: another name for a type parameter (TList<T> and TList<X>), a unit-qualified type
// name (System.string), another System name of one type (IUnknown for IInterface), or conditional
// directives inside the list.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wf {

// Type parameter names and what they stand for in keys, compared without regard to case.
using TTypeRenames = std::vector<std::pair<std::string, std::string>>;

// The type parameter names of a written name, in order: "TDict<K, V: class>" gives K and V,
// "TOuter<T>.TInner<U>" T and U; constraints and nested arguments are left out.
std::vector<std::string> GenericParamNames(std::string_view text);

// Adds names[i] -> prefix + i to the renames.
void AddPositionalRenames(const std::vector<std::string>& names, std::string_view prefix,
                          TTypeRenames& renames);

// The type text with every dotted name reduced to its last part, type parameters renamed and
// System's alternative names replaced by their usual ones.
std::string CanonicalTypeText(std::string_view type, const TTypeRenames& renames);
// The same, appended to `out`.
void AppendCanonicalTypeText(std::string& out, std::string_view type, const TTypeRenames& renames);

// True when the text holds a conditional directive ({$IFDEF}, {$ELSE}, {$ENDIF} ...).
bool HasConditionalDirective(std::string_view text);

// The signature keys of a parameter list under the renames: one key, or two when conditional
// directives make two readings (the first branches, and the alternatives). A list that cannot
// be parsed gives an empty key.
std::vector<std::string> LinkSignatureKeys(std::string_view params, const TTypeRenames& renames);

} // namespace wf

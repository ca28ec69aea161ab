#pragma once
// Types as the cache knows them without a model: the entries of the known-modules file, the
// results of type lookups and the types of loaded packages.
#include "engine/model/model_types.h"

#include <string>
#include <vector>

namespace wf {

class TCachedTypeItem {
public:
    std::string Name;
    TCodeItemKind Kind = ckClass;
    std::string Ancestor;
    // Comma text: the implemented interfaces (classes) or the further ancestors (interfaces).
    std::string Interfaces;
};
using TCachedTypeList = std::vector<TCachedTypeItem>;

// One hit of a type lookup: the type and the module that declares it.
class TTypeLocationItem : public TCachedTypeItem {
public:
    std::string ModuleName;
    bool IsPackageModule = false;
};
using TTypeLocationList = std::vector<TTypeLocationItem>;

// What a type lookup by name looks for.
enum TTypeLocationMode : uint8_t {
    tlmName = 0,       // types of exactly that name
    tlmDescendant = 1, // types whose ancestor (or one of the further ancestors) has that name
    tlmImplementor = 2 // types that implement an interface of that name
};

class TSourceLanguage;
class TTypeItem;

// Whether a type answers a lookup by name in the given mode; names compare as the language does.
bool TypeMatchesLocation(const TSourceLanguage& language, const TCachedTypeItem& type,
                         const std::string& name, TTypeLocationMode mode, TCodeItemKinds kinds);
// The cached form of a type of a model.
TCachedTypeItem CachedTypeOf(const TTypeItem& type);

// Splits comma text ("IFoo, IBar") into trimmed names.
std::vector<std::string> SplitCommaText(const std::string& text);

} // namespace wf

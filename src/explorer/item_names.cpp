/*
 * Turns model items into words people read. KindName picks a kind name from the item's kind,
 * refined by its method kind, field kind, class flag or whether its owner is a routine. MemberText
 * flattens the declaration with SingleLine, then uses KindSays to drop leading keywords that this
 * kind name already states. UnhandledTypeName classifies type declarations the model keeps only as
 * text, by the first keyword after the '='.
 */
#include "explorer/item_names.h"

#include "common/text.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "explorer/reference_items.h"

#include <cctype>
#include <vector>

namespace wf {

namespace {

bool IsRoutine(const TCodeItem* item) {
    return item && InKinds(kRoutineKinds, item->Kind());
}

// Every method kind not named here, plain methods included, reads as "procedure".
std::string RoutineWord(TMethodKind kind) {
    switch (kind) {
    case mkConstructor: return "constructor";
    case mkDestructor: return "destructor";
    case mkFunction: return "function";
    case mkOperator: return "operator";
    default: return "procedure";
    }
}

// What kind of type an unhandled declaration ("TArr = array of Integer") is, from its text.
std::string UnhandledTypeName(const TUnhandledTypeItem& item) {
    std::string_view text = item.DeclarationText();
    size_t eq = text.find('=');
    // Only the text after the first '=' is classified, trimmed and uppercased. With no '=' the
    // body is empty and falls through every test to "type alias".
    std::string body = UpperCase(TrimView(eq == std::string_view::npos ? "" : text.substr(eq + 1)));
    auto starts = [&](std::string_view word) { return body.rfind(word, 0) == 0; };
    // "PACKED " is seven characters long, so stripping it lets "packed array of Byte" classify as
    // an array type.
    if (starts("PACKED ")) body = Trim(std::string_view(body).substr(7));
    if (starts("ARRAY")) return "array type";
    if (starts("SET ")) return "set type";
    if (starts("^")) return "pointer type";
    if (starts("CLASS OF")) return "class reference type";
    if (starts("FILE")) return "file type";
    if (starts("(")) return "enumeration";
    if (starts("RECORD")) return "record type";
    if (starts("TYPE ")) return "distinct type";
    // The ".." test comes last, so "array[0..9] of Byte" has already returned "array type", while
    // "1..10" reaches this test and reads as a subrange type.
    if (body.find("..") != std::string::npos) return "subrange type";
    return "type alias";
}

bool SameWord(std::string_view a, std::string_view b) {
    return SameText(a, b);
}

// The words of a kind name, with the keywords that mean the same.
bool KindSays(std::string_view kindName, std::string_view word) {
    // Each pair maps a declaration keyword to a word that a kind name contains. "const" is said by
    // "constant" and by "local constant", and "threadvar" by "variable". "property" counts as said
    // by "event", so an event caption loses its leading keyword.
    static const std::pair<const char*, const char*> kSynonyms[] = {
        {"const", "constant"},     {"var", "variable"}, {"resourcestring", "resource"},
        {"threadvar", "variable"}, {"uses", "uses"},    {"property", "event"},
    };
    for (auto& [keyword, kindWord] : kSynonyms)
        if (SameWord(word, keyword) && kindName.find(kindWord) != std::string_view::npos)
            return true;
    // Failing a synonym, the word must equal one space-separated word of the kind name, ignoring
    // case; for example, "class" is said by "class procedure".
    size_t at = 0;
    while (at < kindName.size()) {
        size_t space = kindName.find(' ', at);
        std::string_view w =
            kindName.substr(at, space == std::string_view::npos ? space : space - at);
        if (SameWord(w, word)) return true;
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return false;
}

} // namespace

std::string SingleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Leading white space is dropped because the pending space is only set once output exists.
    // Trailing white space is dropped because the pending space is only written before a later
    // character. Other control characters become a space that is not merged with neighbouring
    // runs, so "  a\r\n  b \n" gives "a b".
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !out.empty();
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

std::string DisplayCaption(const TCodeItem& item) {
    return SingleLine(item.GetDisplayDeclaration());
}

bool IsLocalItem(const TCodeItem& item) {
    // An item is local exactly when its owner is a routine; an item without an owner is not local.
    return IsRoutine(item.Owner());
}

std::string KindName(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckModule: {
        auto type = static_cast<const TModuleItem&>(item).ModuleType();
        std::string_view word = ModuleTypeText(type);
        // An empty module type text falls back to the word "module".
        return word.empty() ? "module" : std::string(word);
    }
    case ckModuleSection: return "section";
    case ckUses: return "uses clause";
    case ckDelegate: return "method pointer type";
    case ckFunctionPointer: return "procedural type";
    case ckMethodReference: return "method reference type";
    case ckVlmTag: return "tag";
    case ckVar: return "variable";
    case ckNameSpace: return "namespace";
    case ckEnum: return "enumeration";
    case ckEnumValue: return "enumeration value";
    case ckUnhandledType: return UnhandledTypeName(static_cast<const TUnhandledTypeItem&>(item));
    case ckCodeSection: return "declaration section";
    case ckVisibility: return "visibility section";
    case ckProcedure: {
        auto word = RoutineWord(static_cast<const TProcItem&>(item).MethodKind());
        return IsLocalItem(item) ? "local " + word : word;
    }
    case ckClass:
    case ckInterface:
    case ckRecord:
    case ckObject:
    case ckDispInterface:
    case ckHelper:
    case ckRecordHelper:
        return std::string(ClassKindText(static_cast<const TClassItem&>(item).ClassKind()));
    case ckField: {
        const auto& field = static_cast<const TFieldItem&>(item);
        const bool local = IsLocalItem(item);
        const TCodeItem* owner = item.Owner();
        // This only decides between "variable" and "field" for plain fields. A local item is
        // tested first, so it reads "local variable" even inside a module-level routine.
        const bool global =
            owner && (owner->Kind() == ckModule || owner->Kind() == ckModuleSection);
        switch (field.FieldKind()) {
        case fkConst: return local ? "local constant" : "constant";
        case fkResourceString: return "resource string";
        case fkStatic: return "class variable";
        default: return local ? "local variable" : global ? "variable" : "field";
        }
    }
    case ckMethod:
    case ckMethodImpl: {
        const auto& proc = static_cast<const TProcItem&>(item);
        std::string word = RoutineWord(proc.MethodKind());
        // Operators keep the plain word "operator" even when they are marked as class methods.
        if (proc.IsClassMethod() && proc.MethodKind() != mkOperator) word = "class " + word;
        // A method body gets " body" appended, giving for example "class function body".
        return item.Kind() == ckMethodImpl ? word + " body" : word;
    }
    case ckProperty:
        return static_cast<const TPropertyItem&>(item).IsClassProperty() ? "class property"
                                                                         : "property";
    case ckEvent: return "event";
    case ckResClause: return "method resolution";
    case ckVariantSection: return "variant part";
    case ckError: return "messages";
    case ckCustom:
        // Custom items are explorer reference nodes, and their reference kind chooses the word.
        switch (ReferenceKindOf(&item)) {
        case rkAncestor: return "ancestor";
        case rkInterface: return "supported interface";
        case rkRegion: return "region";
        case rkModuleSearch: return "module search";
        default: return "item";
        }
    default: return "item";
    }
}

std::string MemberText(const TCodeItem& item) {
    std::string text = DisplayCaption(item);
    const std::string kind = KindName(item);
    // Drop leading keywords the kind name says ("class procedure Run" under "class procedure").
    std::string_view rest = text;
    // Each step takes a run of letters from the front. It stops unless that run is followed by a
    // space and is said by the kind name, so the last word is never dropped. For example, "class
    // procedure Run;" under "class procedure" loses "class" and "procedure"; then "Run" is
    // followed by ';', so the loop stops.
    while (!rest.empty()) {
        size_t end = 0;
        while (end < rest.size() && (std::isalpha(static_cast<unsigned char>(rest[end])))) ++end;
        if (end == 0 || end == rest.size() || rest[end] != ' ') break;
        if (!KindSays(kind, rest.substr(0, end))) break;
        rest = TrimLeftView(rest.substr(end));
    }
    std::string out(rest.empty() ? std::string_view(text) : rest);
    while (!out.empty() && out.back() == ';') out.pop_back();
    // Trailing semicolons are stripped. A caption that was empty or held only semicolons falls
    // back to the item's name.
    return out.empty() ? item.Name() : out;
}

} // namespace wf

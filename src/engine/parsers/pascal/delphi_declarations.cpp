// Declarations of the Pascal parser: type declarations (classes, records, interfaces, procedural
// and other types), fields, variables and constants, and properties.
#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/utf8.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/source_language.h"
#include "engine/tokens/data_types.h"

namespace wf {

namespace {

// Follows the nesting of parentheses and brackets; true when the symbol was one of them.
bool TrackBrackets(std::string_view symbol, int& depth) {
    // Depth can go negative on an unmatched closer; callers test depth <= 0, so a stray ")" still
    // lets ";" end a run.
    if (symbol == "(" || symbol == "[") {
        ++depth;
        return true;
    }
    if (symbol == ")" || symbol == "]") {
        --depth;
        return true;
    }
    return false;
}

// These are the words that start a property specifier; readExpression stops before them, so a
// value ends where the next specifier begins.
bool IsPropertySpecifier(TPascalKeyword kw) {
    switch (kw) {
    case kwRead:
    case kwWrite:
    case kwAdd:
    case kwRemove:
    case kwIndex:
    case kwImplements:
    case kwStored:
    case kwDefault:
    case kwNodefault:
    case kwReadonly:
    case kwWriteonly:
    case kwDispid: return true;
    default: return false;
    }
}

// Keywords that end a property early: the text is incomplete.
bool EndsPropertyEarly(TPascalKeyword kw) {
    // Relies on the keyword enum order: kwConstructor..kwProperty and kwPrivate..kwStrict are
    // ranges, so reordering the enum changes which words end a property.
    return kw == kwEnd || kw == kwClass || kw == kwInterface ||
           (kw >= kwConstructor && kw <= kwProperty) || kw == kwUses ||
           (kw >= kwPrivate && kw <= kwStrict);
}

} // namespace

// Parses one "Name = ..." entry of a type section, with the name as the current token, and
// dispatches on the first word after "=". Procedural types and "reference to" go to
// ParseDelegateType, class-like kinds go to ParseClassType, and aliases, enumerations, subranges,
// pointers and class references go to ParseOtherType. A structure keyword in the name position
// clears section_ before the error.
void TDelphiModuleExplorer::ParseTypeDeclaration() {
    const std::string_view nameText = tok_->Token();
    if (IsStructureKeyword(KeywordOf(nameText))) {
        section_ = cskUndefined;
        Error("");
    }
    std::string name(nameText);
    // Position and pending prolog are taken before ReadToken moves past the name.
    const int line = Line0(), col = TokCol(), prolog = PendingProlog();
    ReadToken();
    std::string key;
    bool equalsRead = false;
    // A generic type gets two names. key keeps only the arity, so "TList<T, U>" gives arity 2 and
    // key "TList<,>", while name gets the parameter text. The helper may already have consumed the
    // "=" while closing the list.
    if (tok_->TokenIs("<") && helper_->GenericsEnabled()) {
        TGenericParamList params;
        const int arity = helper_->ParseGenericParams(params);
        key = name + "<" + std::string(static_cast<size_t>(arity > 0 ? arity - 1 : 0), ',') + ">";
        name += params.Text();
        equalsRead = helper_->ClosedWithEquals;
        if (!equalsRead) ReadToken();
    }
    if (!equalsRead) Expect("=");
    // Everything after "=" is recorded; classes stop the recording.
    tok_->Mark();
    ReadToken();
    TPascalKeyword kw = CurKeyword();
    bool packed = false;
    // packed carries over only to class, record and object; "packed array" and the like go to
    // ParseOtherType with the mark still running.
    if (kw == kwPacked) {
        ReadToken();
        const TPascalKeyword next = CurKeyword();
        if (next == kwClass || next == kwRecord || next == kwObject) {
            packed = true;
            kw = next;
        } else {
            ParseOtherType(name, line, col, prolog);
            return;
        }
    }
    switch (kw) {
    case kwClass:
        ReadToken();
        // "class of T" is a class reference and is kept as plain text.
        if (IsIdentText("of")) { // a class reference type
            ParseOtherType(name, line, col, prolog);
            return;
        }
        break;
    case kwInterface:
    case kwRecord:
    case kwObject:
    case kwDispinterface: ReadToken(); break;
    case kwProcedure:
    case kwFunction: {
        std::string ignored;
        tok_->EndMark(ignored);
        ParseDelegateType(name, line, col, prolog, false);
        return;
    }
    default:
        // "reference to" is recognised only with generics enabled; otherwise "reference" is an
        // ordinary identifier and falls to ParseOtherType below.
        if (IsIdentText("reference") && helper_->GenericsEnabled()) {
            std::string ignored;
            tok_->EndMark(ignored);
            ParseDelegateType(name, line, col, prolog, true);
            return;
        }
        // These tokens can start an alias, an enumeration "(...)", a subrange such as "1..9" or
        // "-1..1", a pointer "^T" or a bracketed form; any other start is an error.
        if (kw == kwType || (tok_->TokenKind() == ttIdent && !IsStructureKeyword(kw)) ||
            tok_->TokenKind() == ttString || tok_->TokenKind() == ttNumber || tok_->TokenIs("(") ||
            tok_->TokenIs("+") || tok_->TokenIs("-") || tok_->TokenIs("^") || tok_->TokenIs("[")) {
            ParseOtherType(name, line, col, prolog);
            return;
        }
        Error("");
    }
    std::string ignored;
    tok_->EndMark(ignored);
    if (packed && kw == kwClass) {
        // "packed class" is read as a class with the packed directive.
    }
    ParseClassType(name, key, line, col, prolog, kw);
    // lastClass_ was set by ParseClassType, so the packed directive lands on the class just added.
    if (packed) {
        // The class is the container's last type; mark it packed.
        if (auto* cls = dynamic_cast<TClassItem*>(lastClass_)) {
            TClassDirectives d = cls->Directives();
            Include(d, cldPacked);
            cls->SetDirectives(d);
        }
    }
}

// Records a type it does not model as text. Starting from the mark set after "=", it scans to the
// first ";" outside brackets and skips nested record bodies so that their inner ";" do not end it.
// Where the scan runs into input it cannot accept, the partial text is still stored on the item
// before the error, so the model keeps what was read.
void TDelphiModuleExplorer::ParseOtherType(const std::string& name, int line, int col, int prolog) {
    // Marking is on from the token after "="; read to the ";" at the outer level.
    auto* item = container_->AddNew<TUnhandledTypeItem>();
    item->SetName(name);
    item->SetLineNr(line);
    item->SetItemStartPos(col);
    item->SetPrologLine(prolog);
    item->SetVisibility(visibility_);
    int depth = 0;
    bool first = true;
    for (;;) {
        const TTokenKind k = tok_->TokenKind();
        // At end of input the partial text is kept on the item, then the parse fails.
        if (k == ttNone) {
            std::string text;
            tok_->EndMark(text);
            item->SetDeclarationText(name + " = " + TVlmBaseTokenizer::NormalizeMarkedText(text));
            Error("");
        }
        if (k == ttSymbol) {
            std::string_view s = tok_->Token();
            if (!TrackBrackets(s, depth) && s == ";" && depth <= 0) break;
        } else if (k == ttIdent && depth <= 0) {
            const TPascalKeyword kw = CurKeyword();
            // A nested "record ... end" is skipped to its matching end so its fields' semicolons
            // do not close the type.
            if (kw == kwRecord) {
                SkipRecordBody();
            } else if (kw == kwEnd && container_ && IsClassLikeItem(container_)) {
                // The last declaration of a nested type section without ";".
                break;
            } else if (IsStructureKeyword(kw) && kw != kwPacked && !(first && kw == kwType) &&
                       !(kw == kwConst && SameText(prevText_, "of")) &&
                       !(kw == kwObject && SameText(prevText_, "of")) && kw != kwClass) {
                // Reached for a structure keyword other than packed, class, a leading "type" (as
                // in "T = type Integer"), "of const" or "of object". The item ends at the previous
                // token before the failure.
                std::string text;
                tok_->EndMark(text);
                item->SetDeclarationText(name + " = " +
                                         TVlmBaseTokenizer::NormalizeMarkedText(text));
                item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
                item->SetEnd(prevEnd_.Line, prevEnd_.Col());
                Error("");
            }
        }
        first = false;
        ReadToken();
    }
    // When the scan stopped at "end" there is no ";", so the item ends at the previous token and
    // reuse_ is set because the current token was not consumed.
    const bool semicolon = tok_->TokenIs(";");
    std::string text = tok_->GetMarkedText(semicolon);
    item->SetDeclarationText(name + " = " + text);
    if (semicolon) {
        SetHeaderEndHere(item);
        SetEndHere(item);
    } else {
        item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        item->SetEnd(prevEnd_.Line, prevEnd_.Col());
        reuse_ = true;
    }
}

// Counts nested "record" words against "end". For example, "record a: record x: Integer; end; end"
// reaches depth 2 and returns at the second end, which stays current. End of input is an error.
void TDelphiModuleExplorer::SkipRecordBody() {
    // The current token is "record"; reads to its matching "end".
    int depth = 1;
    for (;;) {
        if (ReadToken() == ttNone) Error("");
        if (tok_->TokenKind() != ttIdent) continue;
        const TPascalKeyword kw = CurKeyword();
        if (kw == kwRecord)
            ++depth;
        else if (kw == kwEnd && --depth == 0)
            return;
    }
}

// Adds the class item and finishes forward declarations ("TFoo = class;") at once. Otherwise it
// pushes the class on stack_ and makes it the container, with section cskVar and default
// visibility, before reading the heading. A heading closed by ";" restores the outer state here.
// When a body follows, the class stays the container, and the current token is reused as the first
// member.
void TDelphiModuleExplorer::ParseClassType(const std::string& name, const std::string& key,
                                           int line, int col, int prolog, TPascalKeyword kw) {
    // The token after the class-kind word is current.
    TClassKind kind = kw == kwClass       ? clClass
                      : kw == kwInterface ? clInterface
                      : kw == kwRecord    ? clRecord
                      : kw == kwObject    ? clObject
                                          : clDispInterface;
    CheckNesting(line, col);
    auto* cls = container_->AddNew<TClassItem>();
    lastClass_ = cls;
    cls->SetClassKind(kind);
    cls->SetName(name);
    if (!key.empty()) cls->SetQualifiedKey(key);
    cls->SetLineNr(line);
    cls->SetItemStartPos(col);
    cls->SetPrologLine(prolog);
    cls->SetVisibility(visibility_);
    // Only class, interface and dispinterface can be forward declarations; a record or object
    // followed by ";" goes through the heading path instead.
    if (kind == clClass || kind == clInterface || kind == clDispInterface) {
        if (tok_->TokenIs(";")) {
            cls->SetForwardDecl(true);
            SetHeaderEndHere(cls);
            SetEndHere(cls);
            return;
        }
    }
    // The class is the container before its heading is read: when the heading is broken (a
    // stray comma while typing), its members and its "end" still belong to it.
    const TVisibility outerVisibility = visibility_;
    const TCodeSectionKind outerSection = section_;
    const bool outerContainerMode = containerMode_;
    TCodeItem* const outer = container_;
    stack_.push_back({cls, kwNone});
    container_ = cls;
    containerMode_ = true;
    section_ = cskVar;
    visibility_ = scDefault;
    // On a token error the heading still gets an end at the last token read, and the class stays
    // the container for the members that follow.
    try {
        ParseClassHeading(cls, kind);
    } catch (const ETokenError&) {
        cls->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        throw;
    }
    if (tok_->TokenIs(";")) {
        // A complete declaration without a body: TFoo = class(TBar);
        stack_.pop_back();
        container_ = outer;
        containerMode_ = outerContainerMode;
        section_ = outerSection;
        visibility_ = outerVisibility;
        SetHeaderEndHere(cls);
        SetEndHere(cls);
        return;
    }
    // A body follows, so the heading ends at its last token and the current token is left to be
    // read as the first member.
    cls->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
    reuse_ = true;
}

// Reads class directives (not in delphi7_ mode), "helper", an ancestor list, "for Target" for
// helpers, and an interface GUID in brackets, in that order. So "class sealed helper for TFoo" is
// accepted, but in "class helper sealed for TFoo" the "sealed" fails the "for" test.
void TDelphiModuleExplorer::ParseClassHeading(TClassItem* cls, TClassKind kind) {
    if (kind == clClass && !delphi7_) {
        for (;;) {
            // Each recognised word adds its bit and reads on, so "abstract sealed" sets both; the
            // first other word ends the loop.
            TClassDirectives d = cls->Directives();
            if (IsIdentText("abstract"))
                Include(d, cldAbstract);
            else if (IsIdentText("sealed"))
                Include(d, cldSealed);
            else
                break;
            cls->SetDirectives(d);
            ReadToken();
        }
    }
    if ((kind == clClass || kind == clRecord) && IsIdentText("helper")) {
        kind = kind == clClass ? clHelper : clRecordHelper;
        cls->SetClassKind(kind);
        ReadToken();
    }
    if (tok_->TokenIs("(")) ParseAncestors(cls);
    if (kind == clHelper || kind == clRecordHelper) {
        if (!IsIdentText("for")) Error("");
        std::string target;
        helper_->ReadTypeName(target);
        cls->SetHelperTarget(std::move(target));
    }
    // The bracket after an interface heading holds its GUID, given as a string or an identifier.
    // Anything else is accepted only when attributes are tracked; it is then marked with a warning
    // and skipped.
    if ((kind == clInterface || kind == clDispInterface) && tok_->TokenIs("[")) {
        ReadToken();
        const TTokenKind k = tok_->TokenKind();
        if ((k == ttIdent && !IsStructureKeyword(KeywordOf(tok_->Token()))) || k == ttString) {
            cls->SetGUID(std::string(tok_->Token()));
            ReadToken();
            Expect("]");
            ReadToken();
        } else if (trackAttributes_) {
            cls->AddWarning(cwAttribute);
            helper_->SkipBrackets(1);
            ReadToken();
        } else {
            Error("");
        }
    }
}

// Reads "(First, Rest...)" with the "(" current and leaves the token after ")" current. While
// ancestorsStopAtKeywords_ is on, a structure keyword where a name should be counts as a cut list;
// the keyword is not consumed and no ")" is required. The flag is cleared on every path so later
// type names read normally.
void TDelphiModuleExplorer::ParseAncestors(TClassItem* cls) {
    const TClassKind kind = cls->ClassKind();
    if (kind == clDispInterface) Error("");
    std::string first;
    std::string rest;
    // A list cut while typing ("class(TBase," followed by the members) ends at the keyword where
    // a name should be; the keyword is read next, so the members stay the class's.
    bool cut = false;
    ancestorsStopAtKeywords_ = true;
    try {
        helper_->ReadTypeName(first);
        while (tok_->TokenIs(",")) {
            std::string next;
            helper_->ReadTypeName(next);
            if (!rest.empty()) rest += ", ";
            rest += next;
        }
    } catch (const ETokenError&) {
        ancestorsStopAtKeywords_ = false;
        if (tok_->TokenKind() != ttIdent || !IsStructureKeyword(CurKeyword())) throw;
        cut = true;
    }
    ancestorsStopAtKeywords_ = false;
    if (!cut) Expect(")");
    const bool dotNet = TPascalLanguage::IsDotNetMode();
    // Storage depends on the kind. Classes and helpers split the first ancestor from the
    // interfaces. Interfaces take several ancestors only in .NET mode. Objects take one ancestor.
    // Records take names only in .NET mode, and all of them become interfaces, so "record(IFoo,
    // IBar)" gives "IFoo, IBar".
    switch (kind) {
    case clClass:
    case clHelper:
        cls->SetAncestor(std::move(first));
        cls->SetInterfaces(std::move(rest));
        break;
    case clInterface:
        cls->SetAncestor(std::move(first));
        if (!rest.empty() && !dotNet) Error("");
        cls->SetAdditionalAncestors(std::move(rest));
        break;
    case clRecord:
        if (!dotNet) Error("");
        cls->SetInterfaces(rest.empty() ? first : first + ", " + rest);
        break;
    case clObject:
        cls->SetAncestor(std::move(first));
        if (!rest.empty()) Error("");
        break;
    default: Error("");
    }
    if (!cut) ReadToken();
}

// Parses "procedure(...)" or "function(...): T", with "reference to" in front when reference is
// set. The item starts as a function pointer or method reference and becomes a delegate on "of
// object". paramsStopAtKeywords_ is cleared before a rethrow as well as after success.
void TDelphiModuleExplorer::ParseDelegateType(const std::string& name, int line, int col,
                                              int prolog, bool reference) {
    if (reference) {
        ReadToken();
        if (!IsIdentText("to")) Error("");
        ReadToken();
    }
    const TPascalKeyword kw = CurKeyword();
    if (kw != kwProcedure && kw != kwFunction) Error("");
    auto* item =
        container_->AddNew<TDelegateItem>(reference ? ckMethodReference : ckFunctionPointer);
    item->SetName(name);
    item->SetLineNr(line);
    item->SetItemStartPos(col);
    item->SetPrologLine(prolog);
    item->SetVisibility(visibility_);
    item->SetMethodKind(kw == kwFunction ? mkFunction : mkProcedure);
    ReadToken();
    if (tok_->TokenIs("(")) {
        std::string params;
        int count = 0;
        paramsStopAtKeywords_ = true;
        try {
            const TPlainRunScope plain(*this, kListRun);
            helper_->ReadBalanced('(', ')', params, false, count);
        } catch (const ETokenError&) {
            paramsStopAtKeywords_ = false;
            throw;
        }
        paramsStopAtKeywords_ = false;
        item->SetParameters(std::move(params));
        ReadToken();
    }
    if (tok_->TokenIs(":")) {
        std::string type;
        helper_->ReadTypeName(type);
        item->SetDataName(std::move(type));
    }
    // A calling convention maps by its offset from kwRegister into TCallConvention, which needs
    // both enums in the same order; the keyword two after kwRegister gives ccRegister + 2. Hint
    // directives read their own tokens, hence continue without ReadToken. Any other word ends the
    // loop.
    auto readConventions = [&] {
        while (tok_->TokenKind() == ttIdent) {
            const TPascalKeyword d = KeywordOf(tok_->Token());
            if (IsCallingConvention(d)) {
                item->SetCallConvention(
                    static_cast<TCallConvention>(ccRegister + (d - kwRegister)));
            } else if (IsIdentText("of")) {
                ReadToken();
                if (!IsIdentText("object")) Error("");
                item->SetDelegateKind(ckDelegate);
            } else if (IsHintDirective(d)) {
                ParseHintDirectives(item);
                continue;
            } else if (!IsExtraRoutineDirective(tok_->Token())) {
                return;
            }
            ReadToken();
        }
    };
    readConventions();
    // Without ";" the item ends at the previous token, and the current token is left for the
    // caller.
    if (!tok_->TokenIs(";")) {
        if (tok_->TokenIs("=")) {
            // A typed constant of a procedural type: TFoo: procedure = nil is not a type.
            Error("");
        }
        item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        item->SetEnd(prevEnd_.Line, prevEnd_.Col());
        reuse_ = true;
        return;
    }
    SetHeaderEndHere(item);
    SetEndHere(item);
    // Directives may also follow the ";": TProc = procedure; stdcall;
    for (;;) {
        ReadToken();
        // Each round takes one directive and its ";" and moves the item's end to that ";", so
        // "TProc = procedure; stdcall;" ends at the second ";". A directive without ";" leaves the
        // end at the last one and reuses the current token.
        const TPascalKeyword d = CurDirective();
        if (!IsCallingConvention(d) &&
            !(tok_->TokenKind() == ttIdent && IsExtraRoutineDirective(tok_->Token()))) {
            reuse_ = true;
            return;
        }
        if (IsCallingConvention(d))
            item->SetCallConvention(static_cast<TCallConvention>(ccRegister + (d - kwRegister)));
        ReadToken();
        if (!tok_->TokenIs(";")) {
            reuse_ = true;
            return;
        }
        SetHeaderEndHere(item);
        SetEndHere(item);
    }
}

// Keeps the variant part of a record as one section item. Parentheses are counted so that only an
// "end" outside all of them closes it, and nested record bodies are skipped whole.
void TDelphiModuleExplorer::ParseRecordVariant(TClassItem* record) {
    // "case Tag: Integer of 0: (...); 1: (...)" up to the record's "end", which stays current.
    auto* variant = record->AddNew<TRecordVariantSection>();
    variant->SetName("case");
    variant->SetLineNr(Line0());
    variant->SetItemStartPos(TokCol());
    variant->SetVisibility(visibility_);
    int depth = 0;
    for (;;) {
        if (ReadToken() == ttNone) Error("");
        if (tok_->TokenKind() == ttSymbol) {
            if (tok_->TokenIs("("))
                ++depth;
            else if (tok_->TokenIs(")"))
                --depth;
            continue;
        }
        if (tok_->TokenKind() != ttIdent) continue;
        const TPascalKeyword kw = CurKeyword();
        if (kw == kwRecord) {
            SkipRecordBody();
        } else if (kw == kwEnd && depth <= 0) {
            variant->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
            variant->SetEnd(prevEnd_.Line, prevEnd_.Col());
            reuse_ = true;
            return;
        }
    }
}

// Collects a field's type text up to the ";" or "=" that ends it, tracking brackets so
// "array[0..1] of Byte" does not end early. It notes in procTypeField_ whether the type is
// procedural, as in ": procedure of object" or ": reference to function". It stops before "end";
// record bodies are skipped whole.
void TDelphiModuleExplorer::ReadTypeText(std::string& text, bool procType) {
    // The current token is ":"; the type runs to ";" or "=" at the outer level.
    tok_->Mark();
    int depth = 0;
    bool first = true;
    for (;;) {
        const TTokenKind k = ReadToken();
        if (k == ttNone) Error("");
        if (k == ttSymbol) {
            std::string_view s = tok_->Token();
            if (!TrackBrackets(s, depth) && depth <= 0 && (s == ";" || s == "=")) {
                if (first) { // no type at all
                    std::string ignored;
                    tok_->EndMark(ignored);
                    Error("");
                }
                break;
            }
        } else if (k == ttIdent && depth <= 0) {
            const TPascalKeyword kw = CurKeyword();
            if (kw == kwEnd) break;
            // A hint word as the first token is read as a type name; later it ends the type, as in
            // ": Integer deprecated".
            if (IsHintDirective(kw) && !first) break;
            if (kw == kwRecord) {
                SkipRecordBody();
            } else if ((kw == kwProcedure || kw == kwFunction) &&
                       (first || SameText(prevText_, "of") || SameText(prevText_, "to"))) {
                procType = true;
            } else if (IsStructureKeyword(kw) && kw != kwPacked && kw != kwClass &&
                       !(kw == kwConst && SameText(prevText_, "of")) &&
                       !(kw == kwObject && SameText(prevText_, "of")) &&
                       !(kw == kwInterface && first)) {
                // Any other structure keyword means the text ran into what follows; packed, class,
                // "of const", "of object" and a leading "interface" are allowed.
                std::string ignored;
                tok_->EndMark(ignored);
                Error("");
            }
        }
        first = false;
    }
    text = tok_->GetMarkedText(false);
    procTypeField_ = procType;
}

// Collects an initializer up to ";" at the outer level, so "(a: 1; b: 2)" stays whole through the
// bracket depth. "end" or a hint directive also ends it. Structure keywords other than packed and
// record are an error.
void TDelphiModuleExplorer::ReadValueText(std::string& text) {
    // The current token is "="; the value runs to ";" at the outer level.
    tok_->Mark();
    const TPlainRunScope plain(*this, kValueRun);
    int depth = 0;
    for (;;) {
        const TTokenKind k = ReadToken();
        if (k == ttNone) Error("");
        if (k == ttSymbol) {
            std::string_view s = tok_->Token();
            if (!TrackBrackets(s, depth) && depth <= 0 && s == ";") break;
        } else if (k == ttIdent && depth <= 0) {
            const TPascalKeyword kw = CurKeyword();
            if (kw == kwEnd || IsHintDirective(kw)) break;
            if (IsStructureKeyword(kw) && kw != kwPacked && kw != kwRecord) {
                std::string ignored;
                tok_->EndMark(ignored);
                Error("");
            }
        }
    }
    text = tok_->GetMarkedText(false);
}

namespace {

// Reserved words cannot name a field: such a "field" is the rest of something the parser did not
// understand. Directive words (static, final, unsafe ...) are names outside routine headings.
bool CanNameField(std::string_view word) {
    return !TPascalIdentValidator::IsReservedWord(word) || KeywordOf(word) != kwNone ||
           SameText(word, "out") || SameText(word, "sealed");
}

} // namespace

// Parses a field, variable, constant or resource string with its name current. A comma list such
// as "A, B: Integer" becomes one item named "A, B". The section sets the field kind and the
// punctuation required: resource strings need "=", constants need ":" or "=", and the rest need
// ":". A ";" ends the item, "end" ends it without one, and anything else is an error once the end
// is set.
void TDelphiModuleExplorer::ParseField() {
    std::string name(tok_->Token());
    const int line = Line0(), col = TokCol(), prolog = PendingProlog();
    ReadToken();
    // Only a declaration that reads as one may have a reserved word (as FPC allows) for a name.
    if (!tok_->TokenIs(":") && !tok_->TokenIs(",") && !tok_->TokenIs("=") && !CanNameField(name))
        Error("");
    auto* item = container_->AddNew<TFieldItem>();
    item->SetLineNr(line);
    item->SetItemStartPos(col);
    item->SetPrologLine(prolog);
    item->SetVisibility(visibility_);
    switch (section_) {
    case cskClassVar: item->SetFieldKind(fkStatic); break;
    case cskConst: item->SetFieldKind(fkConst); break;
    case cskResourceString: item->SetFieldKind(fkResourceString); break;
    default: item->SetFieldKind(fkInstance); break;
    }
    item->SetName(name);
    // The item is renamed after each name, so an error in the middle of the list keeps the names
    // read so far.
    while (tok_->TokenIs(",")) {
        ReadToken();
        ExpectIdent();
        name += ", ";
        name += tok_->Token();
        item->SetName(name);
        ReadToken();
    }
    const bool isConst = section_ == cskConst;
    const bool isResource = section_ == cskResourceString;
    const bool colon = tok_->TokenIs(":");
    const bool equals = tok_->TokenIs("=");
    if (isResource ? !equals : (isConst ? !(colon || equals) : !colon)) {
        item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        item->SetEnd(prevEnd_.Line, prevEnd_.Col());
        Error("");
    }
    // Cleared before ReadTypeText, so a constant with only a value does not carry the flag over
    // from the previous field.
    procTypeField_ = false;
    if (colon) {
        std::string type;
        ReadTypeText(type, false);
        item->SetDataName(std::move(type));
    }
    if (tok_->TokenIs("=")) {
        std::string value;
        ReadValueText(value);
        item->SetInitializer(std::move(value));
    }
    // absolute, hint directives and the like after the type or value
    ParseHintDirectives(item);
    if (tok_->TokenIs(";")) {
        SetHeaderEndHere(item);
        SetEndHere(item);
        // Only procedural types take calling conventions after the ";".
        if (procTypeField_) FieldSignatureDirectives(item);
        return;
    }
    item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
    item->SetEnd(prevEnd_.Line, prevEnd_.Col());
    if (CurKeyword() == kwEnd) {
        reuse_ = true;
        return;
    }
    Error("");
}

void TDelphiModuleExplorer::FieldSignatureDirectives(TFieldItem* item) {
    // After "FProc: function(X: Integer): Boolean;" calling conventions may follow, and a
    // variable may then be initialised: "stdcall = nil;".
    for (;;) {
        // Same shape as the loop in ParseDelegateType, except that a directive may be followed by
        // "= value" before its ";"; the item's end moves to each ";" consumed.
        ReadToken();
        const TPascalKeyword d = CurDirective();
        if (!IsCallingConvention(d) &&
            !(tok_->TokenKind() == ttIdent && IsExtraRoutineDirective(tok_->Token()))) {
            reuse_ = true;
            return;
        }
        ReadToken();
        if (tok_->TokenIs("=")) {
            std::string value;
            ReadValueText(value);
            item->SetInitializer(std::move(value));
        }
        if (!tok_->TokenIs(";")) {
            reuse_ = true;
            return;
        }
        SetHeaderEndHere(item);
        SetEndHere(item);
    }
}

// Parses a property with "property" current; the caller supplies the position and prolog. It reads
// array parameters, then the type, then specifiers in any order up to ";", then an optional
// "default;" for the default array property. A property with neither a type nor array brackets is
// marked prOverride, which forbids index. If the result counts as an event, it is replaced by a
// TEventItem carrying the same data.
void TDelphiModuleExplorer::ParseProperty(bool isClass, int line, int col, int prolog) {
    section_ = cskUndefined;
    ReadToken();
    ExpectIdent();
    auto* prop = container_->AddNew<TPropertyItem>();
    prop->SetName(std::string(tok_->Token()));
    prop->SetLineNr(line);
    prop->SetItemStartPos(col);
    prop->SetPrologLine(prolog);
    prop->SetVisibility(visibility_);
    prop->SetClassProperty(isClass);
    TPropertyDirectives dirs = 0;
    auto finish = [&](bool atSemicolon) {
        prop->SetDirectives(dirs);
        if (atSemicolon) {
            SetHeaderEndHere(prop);
            SetEndHere(prop);
        } else {
            prop->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
            prop->SetEnd(prevEnd_.Line, prevEnd_.Col());
        }
    };
    // Reads an expression up to the next specifier or ";".
    auto readExpression = [&](std::string& out) {
        // Stops at ";", at end of input, or at a specifier or early-ending keyword outside
        // brackets, and leaves that token current; "index 3 read GetItem" leaves "read" current.
        tok_->Mark();
        int depth = 0;
        for (;;) {
            const TTokenKind k = ReadToken();
            if (k == ttNone) break;
            if (k == ttSymbol) {
                if (!TrackBrackets(tok_->Token(), depth) && depth <= 0 && tok_->TokenIs(";")) break;
            } else if (k == ttIdent && depth <= 0) {
                const TPascalKeyword kw = KeywordOf(tok_->Token());
                if (IsPropertySpecifier(kw) || EndsPropertyEarly(kw)) break;
            }
        }
        out = tok_->GetMarkedText(false);
    };
    // read/write specifiers: an identifier with any number of ".name" and "[...]" parts. False
    // when the specifier is still missing and a keyword follows, which is left to be read next.
    auto readAccess = [&](std::string& out) {
        // Reads a name, then any ".Name" and "[...]" parts. For "read FData.Items[0]" the brackets
        // are skipped and the loop stops at the token after them, which stays current.
        tok_->Mark();
        ReadToken();
        ExpectIdent();
        if (EndsPropertyEarly(CurKeyword())) return false;
        for (;;) {
            ReadToken();
            if (tok_->TokenIs(".")) {
                ReadToken();
                ExpectIdent();
            } else if (tok_->TokenIs("[")) {
                helper_->SkipBrackets(1);
            } else {
                break;
            }
        }
        out = tok_->GetMarkedText(false);
        return true;
    };
    auto endEarly = [&] {
        finish(false);
        reuse_ = true;
    };
    try {
        ReadToken();
        // The array parameters are read as balanced text with TPlainRunScope active only around
        // that read, and a ":" must follow them.
        if (tok_->TokenIs("[")) {
            std::string params;
            int count = 0;
            {
                const TPlainRunScope plain(*this, kListRun);
                helper_->ReadBalanced('[', ']', params, false, count);
            }
            prop->SetArrayStr(std::move(params));
            Include(dirs, prArray);
            ReadToken();
            Expect(":");
        }
        if (tok_->TokenIs(":")) {
            std::string type;
            helper_->ReadTypeName(type);
            prop->SetDataName(std::move(type));
        } else if (!Has(dirs, prArray)) {
            Include(dirs, prOverride);
        }
        bool eventByAddRemove = false;
        while (!tok_->TokenIs(";")) {
            if (tok_->TokenKind() != ttIdent) Error("");
            const TPascalKeyword kw = KeywordOf(tok_->Token());
            std::string text;
            switch (kw) {
            case kwRead:
            case kwAdd:
                // A missing accessor before a keyword ends the property early and keeps what was
                // read.
                if (!readAccess(text)) return endEarly();
                prop->SetReadSpec(std::move(text));
                if (kw == kwAdd) eventByAddRemove = true;
                break;
            case kwWrite:
            case kwRemove:
                if (!readAccess(text)) return endEarly();
                prop->SetWriteSpec(std::move(text));
                if (kw == kwRemove) eventByAddRemove = true;
                break;
            case kwIndex:
                // index is refused on a property marked prOverride.
                if (Has(dirs, prOverride)) Error("");
                readExpression(text);
                prop->SetIndexStr(std::move(text));
                Include(dirs, prIndex);
                break;
            case kwImplements:
                // This run stops only at ";" or at a word that ends the property early, so any
                // specifier words after implements become part of its text.
                tok_->Mark();
                while (ReadToken() != ttNone && !tok_->TokenIs(";")) {
                    if (tok_->TokenKind() == ttIdent && EndsPropertyEarly(CurKeyword())) break;
                }
                prop->SetImplementsStr(tok_->GetMarkedText(false));
                break;
            case kwStored:
                readExpression(text);
                prop->SetStorageStr(std::move(text));
                Include(dirs, prStored);
                break;
            case kwDefault:
                prop->SetDefaultSpec(dsDefault);
                readExpression(text);
                prop->SetDefaultStr(std::move(text));
                break;
            case kwNodefault:
                prop->SetDefaultSpec(dsNoDefault);
                ReadToken();
                break;
            case kwReadonly:
                Include(dirs, prReadOnly);
                ReadToken();
                break;
            case kwWriteonly:
                Include(dirs, prWriteOnly);
                ReadToken();
                break;
            case kwDispid:
                readExpression(text);
                prop->SetDispID(std::move(text));
                break;
            default:
                if (EndsPropertyEarly(kw)) return endEarly();
                Error("");
            }
            if (tok_->TokenKind() == ttNone) Error("");
        }
        prop->SetAddRemove(eventByAddRemove);
        // The end is taken at the first ";" before the look-ahead, minus one on the line to match
        // Line0. A following "default;" moves the end to the second ";"; otherwise the look-ahead
        // token is reused.
        int endLine = tok_->LineNr() - 1, endCol = tok_->Col();
        ReadToken();
        if (IsIdentText("default")) {
            Include(dirs, prDefaultArray);
            // An untyped property that is the default array property is also flagged as an array.
            if (Has(dirs, prOverride)) Include(dirs, prArray);
            ReadToken();
            Expect(";");
            endLine = tok_->LineNr() - 1;
            endCol = tok_->Col();
        } else {
            reuse_ = true;
        }
        prop->SetDirectives(dirs);
        prop->SetHeaderEnd(endLine, endCol);
        prop->SetEnd(endLine, endCol);
        if (Has(dirs, prReadOnly) && Has(dirs, prWriteOnly)) Error("");
    } catch (...) {
        prop->SetDirectives(dirs);
        throw;
    }
    // Event detection runs only after a complete parse; the event takes the property's data, and
    // the property itself is deleted from the container.
    if (IsEventType(*prop)) {
        auto* event = container_->AddNew<TEventItem>();
        prop->CopyPropertyTo(*event);
        container_->DeleteChild(prop);
    }
}

bool TDelphiModuleExplorer::MayBeDelegateOfModule(std::string_view name) const {
    // The module's list of types is searched name by name; a unit of many properties and types
    // would take quadratic time. The delegate names seen so far (upper-cased ASCII) rule most
    // names out; anything they cannot rule out is searched as before.
    const std::vector<TTypeItem*>& types = Module()->Types();
    // A type list shorter than the part already scanned means the module was rebuilt, so the cache
    // starts over; otherwise only types added since the last call are scanned.
    if (delegatesScanned_ > types.size()) {
        delegatesScanned_ = 0;
        delegateNames_.clear();
        nonAsciiDelegate_ = false;
    }
    for (; delegatesScanned_ < types.size(); ++delegatesScanned_) {
        const TTypeItem* t = types[delegatesScanned_];
        if (!t || t->Kind() != ckDelegate) continue;
        const std::string match = t->GetMatchName();
        if (!utf8::IsAscii(match)) nonAsciiDelegate_ = true;
        delegateNames_.insert(UpperCase(match));
    }
    // ASCII upper-casing cannot rule out a non-ASCII name or a match against a non-ASCII delegate,
    // so those give "maybe"; otherwise absence from the set is a definite no.
    return nonAsciiDelegate_ || !utf8::IsAscii(name) || delegateNames_.count(UpperCase(name)) > 0;
}

// Checks in order: add/remove accessors, then a user type that is a delegate of this module, then
// a global delegate, then a delegate known to the code model. Last, with fixEvents_ on and no
// index, a name such as "OnClick" qualifies ("On" plus an upper-case ASCII letter); "Online" fails
// the third-letter test.
bool TDelphiModuleExplorer::IsEventType(const TPropertyItem& prop) const {
    if (prop.AddRemove()) return true;
    const std::string_view type = prop.DataName();
    if (type.empty() || DataTypeOf(lanPascal, type) != dtUser) return false;
    // The cheap name filter runs before the module's type search.
    if (MayBeDelegateOfModule(type) && Module()->FindType(type, Kinds(ckDelegate))) return true;
    if (IsGlobalDelegate(type)) return true;
    if (auto d = CodeItemModel().FindDelegate(type, lanPascal); d && d->Kind() == ckDelegate)
        return true;
    if (fixEvents_ && !prop.HasDirective(prIndex)) {
        const std::string& n = prop.Name();
        if (n.size() >= 3 && n[0] == 'O' && n[1] == 'n' && n[2] >= 'A' && n[2] <= 'Z') return true;
    }
    return false;
}

void TDelphiModuleExplorer::FinishSections() {
    TModuleItem* module = Module();
    for (size_t i = 0; i < sections_.size(); ++i) {
        TModuleSectionItem* sec = sections_[i];
        // A section runs to the line before the next one, the last to the module's end.
        if (i + 1 < sections_.size()) {
            sec->SetEnd(std::max(sec->LineNr(), sections_[i + 1]->LineNr() - 1), 1);
        } else {
            sec->SetEnd(std::max(sec->LineNr(), module->EndLine()), module->EndPos());
        }
    }
}

} // namespace wf

// Writing new routines, declarations and members of Delphi units: where they go, what surrounds
// them and how they are laid out.
#include "editing/pascal/generation/pascal_source_generation.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/framework/text_helpers.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "engine/tokens/param_list.h"
#include "snippets/macro_expander.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

// Item kinds that are written as routine bodies in the implementation section.
constexpr TCodeItemKinds kImplementationKinds = Kinds(ckProcedure, ckMethodImpl);
// Declarations that count as types when looking for an insert point.
constexpr TCodeItemKinds kTypeLikeKinds =
    kTypeKinds | kDelegateKinds | Kinds(ckEnum, ckUnhandledType);

// False for a null item.
bool IsRoutine(const TCodeItem* item) {
    return item && InKinds(kRoutineKinds, item->Kind());
}

// var, class var and const sections of a class, after which fields can follow.
bool IsFieldSection(const TCodeItem* item) {
    if (item->Kind() != ckCodeSection) return false;
    auto k = static_cast<const TCodeSectionItem*>(item)->SectionKind();
    return k == cskVar || k == cskClassVar || k == cskConst;
}

// The module-level items below the module, sorted by position.
std::vector<TCodeItem*> ItemsByPosition(const TCodeItem& parent) {
    // Only children with a position are kept; the stable sort keeps the child order for equal
    // positions.
    std::vector<TCodeItem*> items;
    parent.ForEachChild([&](TCodeItem* c) {
        if (c->LineNr() >= 0) items.push_back(c);
    });
    std::stable_sort(items.begin(), items.end(), ByPosition);
    return items;
}

// Position of a visibility in the order in which sections are laid out.
int VisibilityRank(TVisibility v) {
    // Visibilities outside this list, such as scDefault, rank -1.
    constexpr std::array<TVisibility, 7> order{scStrictPrivate, scPrivate, scStrictProtected,
                                               scProtected,     scPublic,  scPublished,
                                               scAutomated};
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == v) return int(i);
    return -1;
}

bool ClassAllows(const TCodeItem& cls, TVisibility v) {
    // Interfaces take no visibility keywords. Records and record helpers take strict private,
    // private and public only. Classes take all seven, and other kinds take all but automated.
    switch (cls.Kind()) {
    case ckInterface:
    case ckDispInterface: return false;
    case ckRecord:
    case ckRecordHelper: return v == scStrictPrivate || v == scPrivate || v == scPublic;
    case ckClass: return VisibilityRank(v) >= 0;
    default: return VisibilityRank(v) >= 0 && v != scAutomated;
    }
}

// Whether the new member sorts before an existing one of the same kind.
bool SortsBefore(const TCodeItem& member, const TCodeItem& existing) {
    auto* a = dynamic_cast<const TProcItem*>(&member);
    auto* b = dynamic_cast<const TProcItem*>(&existing);
    // Routines of different method kinds order by their MethodKind value; otherwise names compare
    // case-insensitively.
    if (a && b && a->MethodKind() != b->MethodKind()) return a->MethodKind() < b->MethodKind();
    return CompareText(member.Name(), existing.Name()) < 0;
}

} // namespace

void TPascalModuleEditor::SortSelectedMembers(const std::vector<TCodeItem*>&) {
    // Always refuses with the sorting-selected-members message.
    throw EVlmToolsException(genmsg::kSortingSelectedMembers);
}

bool HasInterfaceSection(const TModuleItem& module) {
    // True only when an interface keyword comes before the implementation keyword.
    return module.IntfLineNr() >= 0 && module.ImplLineNr() > module.IntfLineNr();
}

TModuleSectionKind TPascalModuleEditor::SectionOfLine(int line) const {
    const TModuleItem* m = Module();
    // Without an implementation keyword, every line counts as interface.
    if (m && m->ImplLineNr() >= 0 && line > m->ImplLineNr()) return msImplementation;
    return msInterface;
}

int TPascalModuleEditor::InsertImplementation(TProcItem& item, int line,
                                              const std::vector<std::string>& prolog,
                                              const std::string& body) {
    Scratch().Clear();
    for (const std::string& l : prolog) Scratch().Add(l);
    // header is where the heading will land once the prolog is in place, and it moves down by one
    // if a blank line is added in front.
    int header = line + int(prolog.size());
    std::vector<std::string> headerLines =
        WrapCodeLine(item.GetDeclaration(), Options().WrapMargin(), Options().WrapIndention());
    for (const std::string& l : headerLines) Scratch().Add(l);
    // The blank line and prolog ahead of firstIndented are not padded; only the heading and body
    // get the item's indentation.
    int firstIndented = int(prolog.size());
    if (!IsBlankLine(line - 1)) {
        Scratch().Insert(0, "");
        ++header;
        ++firstIndented;
    }
    // External and forward routines are written as the heading only.
    const bool hasBody = !item.HasDirective(pdExternal) && !item.HasDirective(pdForward);
    int bodyLines = 0;
    if (hasBody) {
        std::vector<std::string> wrapped = WrapBody(body);
        bodyLines = int(wrapped.size());
        for (std::string& l : wrapped) Scratch().Add(std::move(l));
        // A trailing blank is added only when the line below the insert point is not blank.
        if (!IsBlankLine(line)) Scratch().Add("");
    }
    const int indent = std::max(0, item.Indention());
    if (indent > 0) {
        const std::string pad(size_t(indent), ' ');
        for (int i = firstIndented; i < Scratch().Count(); ++i)
            if (!Scratch()[i].empty()) Scratch().Put(i, pad + Scratch()[i]);
    }
    InsertScratch(&item, line, true);

    const int headerEnd = header + int(headerLines.size()) - 1;
    item.SetLineNr(header);
    item.SetItemStartPos(indent + 1);
    item.SetPrologLine(prolog.empty() ? -1 : header - int(prolog.size()));
    item.SetHeaderEnd(headerEnd, 1);
    item.SetBeginLineValue(hasBody ? headerEnd + 1 : headerEnd);
    item.SetBodyEndLineValue(hasBody ? headerEnd + bodyLines : headerEnd);
    item.SetEnd(hasBody ? headerEnd + bodyLines : headerEnd, 1);
    // The selection runs from the heading to the first line inside "begin" (23 in that example)
    // and is kept if an earlier step of the edit already set one.
    if (!EditResult().Has(erSelection))
        EditResult().SetSelection(header, hasBody ? headerEnd + 2 : headerEnd, -1);
    EditResult().AddMemberLine(header);
    return header;
}

int TPascalModuleEditor::ImplementationInsertLine(const TCodeItem* parent) {
    const int count = Lines()->Count();
    auto clamp = [count](int line) { return std::clamp(line, 0, count); };
    // A local routine goes just in front of its parent's "begin".
    if (auto* routine = dynamic_cast<const TProcItem*>(parent)) return clamp(routine->BeginLine());
    const TModuleItem* module = Module();
    if (!module) return count;
    std::vector<TCodeItem*> items = ItemsByPosition(*module);
    if (items.empty()) return count;
    auto inImplementation = [&](const TCodeItem* c) {
        // An item counts only when the module has an implementation keyword and the item lies
        // below it.
        return SectionOfLine(c->LineNr()) == msImplementation && module->ImplLineNr() >= 0;
    };
    const TCodeItem* lastRoutine = nullptr;
    for (TCodeItem* c : items)
        if (InKinds(kImplementationKinds, c->Kind()) && inImplementation(c)) lastRoutine = c;
    // The fallbacks go in order: after the last routine, after the last declaration, in front of
    // the first implementation item, in front of what ends the section, and finally at the end of
    // the text.
    if (lastRoutine) return clamp(lastRoutine->LastLine() + 1);
    // No routine yet: after the last declaration of the implementation section.
    const TCodeItem* lastDecl = nullptr;
    for (TCodeItem* c : items)
        if (inImplementation(c) && InKinds(kTypeLikeKinds | Kinds(ckVar, ckUses), c->Kind()))
            lastDecl = c;
    if (lastDecl) return clamp(lastDecl->LastLine() + 1);
    // Else in front of the first implementation item that is not a section.
    for (TCodeItem* c : items) {
        if (!inImplementation(c) || c->Kind() == ckModuleSection) continue;
        if (c->Kind() == ckUses)
            return clamp(std::max(c->LastLine() + 1, module->ImplLineNr() + 1));
        return clamp(std::max(c->FirstLine(), module->ImplLineNr() + 1));
    }
    if (module->ImplLineNr() >= 0) {
        // An empty implementation section: in front of what ends it.
        for (TCodeItem* c : items)
            if (c->Kind() == ckModuleSection && c->LineNr() > module->ImplLineNr())
                return clamp(c->LineNr());
        // EndLine is used only when it lies below the implementation keyword; otherwise the end of
        // the text is used.
        return clamp(module->EndLine() >= 0 && module->EndLine() > module->ImplLineNr()
                         ? module->EndLine()
                         : count);
    }
    return count;
}

int TPascalModuleEditor::DeclarationInsertLine(const TCodeItem* parent, bool inInterface) {
    const int count = Lines()->Count();
    const TModuleItem* module = Module();
    if (!module || module->ModuleType() == mtProgram || module->ModuleType() == mtLibrary ||
        module->IntfLineNr() < 0)
        return 0;
    auto clamp = [&](int line) {
        // The result is kept below the interface keyword and within the text.
        return std::clamp(std::max(line, module->IntfLineNr() + 1), 0, count);
    };
    std::vector<TCodeItem*> items = ItemsByPosition(*module);
    const int impl = module->ImplLineNr() >= 0 ? module->ImplLineNr() : count;
    // Routines, as well as declarations without a parent or with the module as parent, go after
    // the last interface item.
    const bool routine = IsRoutine(parent) || !parent || parent->Kind() == ckModule;
    if (inInterface && routine) {
        const TCodeItem* last = nullptr;
        for (TCodeItem* c : items)
            if (c->LineNr() < impl && c->Kind() != ckModuleSection &&
                c->LineNr() > module->IntfLineNr())
                last = c;
        return last ? clamp(last->LastLine() + 1) : clamp(impl);
    }
    // Other declarations follow the last of their like in the interface.
    const TCodeItemKinds searches[] = {Kinds(ckProcedure), Kinds(ckMethodImpl), kTypeLikeKinds};
    for (TCodeItemKinds kinds : searches) {
        const TCodeItem* last = nullptr;
        for (TCodeItem* c : items)
            if (InKinds(kinds, c->Kind()) && c->LineNr() < impl) last = c;
        if (last) return clamp(last->LastLine() + 1);
    }
    // With nothing to follow, the declaration goes right below the interface keyword.
    return clamp(module->IntfLineNr() + 1);
}

int TPascalModuleEditor::NewVisibilitySection(TCodeItem& cls, TVisibility visibility) {
    const int rank = VisibilityRank(visibility);
    // By default the keyword goes on the class's "end" line at the class's indentation, so the new
    // section comes last.
    int line = cls.EndLine();
    int indent = GetLineIndent(cls.LineNr());
    for (TCodeItem* c : ItemsByPosition(cls)) {
        // The keyword goes in front of the first child with a later visibility or a variant part.
        // Children ranked -1 never qualify.
        if (VisibilityRank(c->Visibility()) > rank || c->Kind() == ckVariantSection) {
            line = c->FirstLine();
            // A variant part is indented like a member; the keyword goes at the class's level.
            if (c->Kind() != ckVariantSection) indent = GetLineIndent(c->FirstLine());
            break;
        }
    }
    // A field left without ';' above the keyword gets one.
    TerminateFieldAbove(ItemsByPosition(cls), line);
    Scratch().Clear();
    Scratch().Add(std::string(size_t(indent), ' ') + std::string(VisibilityText(visibility)));
    InsertScratch(nullptr, line, true);
    // The keyword is also added to the model so that later lookups for this visibility, such as
    // the one in MemberInsertLine, find it without reparsing.
    auto* keyword = TCodeItem::Create<TVisibilityItem>(&cls);
    keyword->SetName(std::string(VisibilityText(visibility)));
    keyword->SetVisibility(visibility);
    keyword->SetLineNr(line);
    keyword->SetItemStartPos(indent + 1);
    keyword->SetHeaderEnd(line, indent + 1);
    keyword->SetEnd(line, indent + 1);
    // Answers the keyword's line; callers place the member on the line after it.
    return line;
}

int TPascalModuleEditor::SortedMemberLine(const std::vector<TCodeItem*>& children, TCodeItem* last,
                                          const TCodeItem& member) const {
    auto at = std::find(children.begin(), children.end(), last);
    // Walks back through the run that ends at last (same kind and visibility) while the new member
    // sorts before the current one. For a run Alpha, Gamma, "Beta" lands after Alpha and "Aaa"
    // lands on Alpha's first line.
    for (auto it = at;; --it) {
        TCodeItem* c = *it;
        if (!SortsBefore(member, *c)) return c->LastLine() + 1;
        if (it == children.begin() || (*(it - 1))->Kind() != last->Kind() ||
            (*(it - 1))->Visibility() != last->Visibility())
            return c->FirstLine();
    }
}

int TPascalModuleEditor::MemberInsertLine(TCodeItem& cls, const TCodeItem& member) {
    // A body on the heading's line ("TFoo = class end;", or a forward declaration) has no line
    // a member could go on.
    if (cls.LineNr() < 0 || cls.EndLine() <= cls.HeaderEndLine())
        throw EVlmToolsException(Format(genmsg::kNoRoomForMembers, cls.Name()));
    const TVisibility vis = member.Visibility();
    std::vector<TCodeItem*> children = ItemsByPosition(cls);
    // Stub members do not decide placement.
    std::erase_if(children, [](TCodeItem* c) { return IsStubMember(*c); });
    // last and first look only at children of the new member's visibility.
    auto last = [&](TCodeItemKinds kinds) -> TCodeItem* {
        TCodeItem* found = nullptr;
        for (TCodeItem* c : children)
            if (InKinds(kinds, c->Kind()) && c->Visibility() == vis) found = c;
        return found;
    };
    auto first = [&](TCodeItemKinds kinds) -> TCodeItem* {
        for (TCodeItem* c : children)
            if (InKinds(kinds, c->Kind()) && c->Visibility() == vis) return c;
        return nullptr;
    };
    auto lastFieldSection = [&]() -> TCodeItem* {
        TCodeItem* found = nullptr;
        for (TCodeItem* c : children)
            if (IsFieldSection(c) && c->Visibility() == vis) found = c;
        return found;
    };
    auto after = [](const TCodeItem* c) { return c->LastLine() + 1; };
    const bool sorted = Options().InsertMembersSorted();
    // With sorted insertion the member goes inside its run in order; otherwise it goes after the
    // run.
    auto ownRun = [&](TCodeItem* own) {
        return sorted ? SortedMemberLine(children, own, member) : after(own);
    };
    auto sectionOrHeader = [&]() {
        // Placement falls back to after an existing keyword of this visibility, then to a new
        // section where the class kind allows one, then to the line after the heading.
        if (TCodeItem* keyword = last(Kinds(ckVisibility))) return after(keyword);
        if (ClassAllows(cls, vis)) return NewVisibilitySection(cls, vis) + 1;
        return cls.HeaderEndLine() + 1;
    };

    auto place = [&]() -> int {
        switch (member.Kind()) {
        case ckMethod:
            // A method goes after the methods, else in front of the properties and events, else
            // after the types, fields and res clauses, else after a field section.
            if (TCodeItem* m = last(Kinds(ckMethod))) return ownRun(m);
            if (TCodeItem* p = first(Kinds(ckProperty, ckEvent))) return p->FirstLine();
            if (TCodeItem* f = last(kTypeLikeKinds | Kinds(ckField, ckResClause))) return after(f);
            if (TCodeItem* s = lastFieldSection()) return after(s);
            return sectionOrHeader();
        case ckProperty:
        case ckEvent: {
            if (TCodeItem* p = last(Kinds(member.Kind()))) return ownRun(p);
            // A property goes in front of the events when it has no property to follow.
            if (member.Kind() == ckProperty)
                if (TCodeItem* e = first(Kinds(ckEvent))) return e->FirstLine();
            if (TCodeItem* o = last(kTypeLikeKinds | Kinds(ckField, ckMethod, ckProperty, ckEvent,
                                                           ckResClause, ckVisibility)))
                return after(o);
            if (TCodeItem* s = lastFieldSection()) return after(s);
            return sectionOrHeader();
        }
        case ckField:
            // A field goes after the fields or a field section, else in front of the methods,
            // properties, events and res clauses, else after the types.
            if (TCodeItem* f = last(Kinds(ckField))) return ownRun(f);
            if (TCodeItem* s = lastFieldSection()) return after(s);
            if (TCodeItem* m = first(Kinds(ckMethod, ckProperty, ckEvent, ckResClause)))
                return m->FirstLine();
            if (TCodeItem* t = last(kTypeLikeKinds)) return after(t);
            return sectionOrHeader();
        case ckResClause:
            if (TCodeItem* r = last(Kinds(ckResClause))) return after(r);
            if (TCodeItem* f = last(Kinds(ckField))) return after(f);
            if (TCodeItem* m = first(Kinds(ckCodeSection, ckMethod, ckProperty, ckEvent)))
                return m->FirstLine();
            return sectionOrHeader();
        default:
            // ~0u matches every kind, so other members go after the last child of their
            // visibility.
            if (TCodeItem* o = last(~0u)) return after(o);
            return sectionOrHeader();
        }
    };
    // A record's variant part comes last: nothing may follow it.
    const TCodeItem* variant = nullptr;
    for (TCodeItem* c : children)
        if (c->Kind() == ckVariantSection) variant = c;
    // Placing may write a visibility section and move the variant part down: place first.
    const int placed = place();
    const int line = variant ? std::min(placed, variant->FirstLine()) : placed;
    // The field check uses the children collected before any new section was written.
    TerminateFieldAbove(children, line);
    return line;
}

// The last field of a record or class may go without its ";"; a member written after it needs
// one.
void TPascalModuleEditor::TerminateFieldAbove(const std::vector<TCodeItem*>& children, int line) {
    // The line above, passing over blank lines and lines that hold only a comment.
    auto commentOnly = [this](int l) {
        std::string text;
        GetLine(l, text);
        const std::string_view t = TrimView(text);
        // "{$" lines are compiler directives, not comments, and stop the search upward.
        return t.starts_with("//") ||
               (t.starts_with("{") && !t.starts_with("{$") && t.ends_with("}")) ||
               (t.starts_with("(*") && t.ends_with("*)"));
    };
    int above = line - 1;
    while (above >= 0 && (IsBlankLine(above) || commentOnly(above))) --above;
    // Checks whether the first code line above falls within a field.
    const bool fieldAbove = std::any_of(children.begin(), children.end(), [&](TCodeItem* c) {
        return c->Kind() == ckField && c->LineNr() <= above && above <= c->LastLine();
    });
    std::string text;
    // GetLine fails when no line is left above, for example at the top of the text.
    if (!fieldAbove || !GetLine(above, text)) return;
    // The code part of the line: up to a line comment outside quotes.
    size_t end = text.size();
    bool quoted = false;
    // For "  FCount: Integer // count", the code part ends before "//", trailing blanks are
    // trimmed, and the line becomes "  FCount: Integer; // count".
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        if (!quoted && text[i] == '/' && text[i + 1] == '/') {
            end = i;
            break;
        }
    }
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // An empty code part, or one that ends in ';', '}' or ')', is left unchanged.
    if (end == 0 || text[end - 1] == ';' || text[end - 1] == '}' || text[end - 1] == ')') return;
    text.insert(end, ";");
    Scratch().Assign({text});
    // Only that one line is replaced.
    ReplaceLines(nullptr, above, false, 1);
}

bool TPascalModuleEditor::SectionHasTypes(int line) const {
    const TModuleItem* module = Module();
    if (!module) return false;
    const TModuleSectionKind section = SectionOfLine(line);
    bool found = false;
    module->ForEachChild([&](TCodeItem* c) {
        // True when any type-like module child lies in the same section as line.
        if (c->LineNr() >= 0 && InKinds(kTypeLikeKinds, c->Kind()) &&
            SectionOfLine(c->LineNr()) == section)
            found = true;
    });
    return found;
}

void TPascalModuleEditor::InsertDeclaration(TCodeItem& item, int line,
                                            const std::vector<std::string>& prolog) {
    const int indent = std::max(0, item.Indention());
    const std::string pad(size_t(indent), ' ');
    std::vector<std::string> text;
    // Prolog lines take the item's indentation, but empty lines stay empty.
    for (const std::string& l : prolog) text.push_back(l.empty() ? l : pad + l);
    TStringList declaration;
    declaration.SetText(item.GetDeclaration());
    // Each line of the declaration is wrapped on its own, and its pieces are padded.
    for (const std::string& l : declaration.Lines())
        for (std::string& piece :
             WrapCodeLine(l, Options().WrapMargin(), Options().WrapIndention()))
            text.push_back(piece.empty() ? piece : pad + piece);

    // before counts the lines inserted ahead of the prolog.
    int before = 0;
    bool blankAfter = false;
    std::string above;
    const bool aboveBlank = IsBlankLine(line - 1);
    GetLine(line - 1, above);
    const TCodeItemKind kind = item.Kind();
    if (InKinds(Kinds(ckClass, ckInterface, ckRecord, ckObject, ckDispInterface, ckHelper,
                      ckRecordHelper),
                kind)) {
        // A type gets a blank line above unless it follows a blank line or the "type" keyword.
        if (!aboveBlank && !SameText(Trim(above), "type")) {
            text.insert(text.begin(), "");
            before = 1;
        }
    } else if (InKinds(kDelegateKinds, kind)) {
        // A delegate in a section without types needs its own "type" keyword, with a blank line
        // above it unless one is there already.
        if (!SectionHasTypes(line)) {
            text.insert(text.begin(), "type");
            before = 1;
            if (!aboveBlank) {
                text.insert(text.begin(), "");
                ++before;
            }
        }
        blankAfter = !IsBlankLine(line);
    } else if (InKinds(Kinds(ckProcedure, ckMethod, ckMethodImpl, ckUses), kind)) {
        if (!aboveBlank) {
            text.insert(text.begin(), "");
            before = 1;
        }
        blankAfter = !IsBlankLine(line);
    }
    if (blankAfter) text.push_back("");
    Scratch().Assign(text);
    InsertScratch(&item, line, true);

    const int first = line + before + int(prolog.size());
    // last is the declaration's final line. For example, with before 1, no prolog, two declaration
    // lines and a trailing blank, text has 4 lines and last = first + 1.
    const int last = first + int(declaration.Count() > 0 ? text.size() : 1) - before -
                     int(prolog.size()) - (blankAfter ? 1 : 0) - 1;
    item.SetLineNr(first);
    item.SetItemStartPos(indent + 1);
    item.SetPrologLine(prolog.empty() ? -1 : first - int(prolog.size()));
    item.SetHeaderEnd(last, 1);
    item.SetEnd(last, 1);
    EditResult().AddMemberLine(first);
}

TProcItem& TPascalModuleEditor::AddProcedure(TCodeItem* parent, const TProcItem& templ) {
    TModuleItem* module = Module();
    if (!module) throw EVlmToolsException(genmsg::kNoMethodAtCursor);
    TProcItem* impl = nullptr;
    InEdit([&] {
        if (auto* routine = dynamic_cast<TProcItem*>(parent)) {
            // A local routine needs a well-formed parent with a position.
            if (routine->BadFormat() || routine->LineNr() < 0)
                throw EVlmToolsException(genmsg::kBadFormattedMethod);
            // A local routine, one level deeper than its parent.
            impl = TCodeItem::Create<TProcData>(routine);
            impl->CopyBasics(templ);
            // The body never carries the forward directive.
            impl->SetDirective(pdForward, false);
            impl->SetIndention(GetItemIndent(*routine) + Options().BlockIndention());
            const int line = ImplementationInsertLine(routine);
            InsertImplementation(*impl, line, {}, DefaultBody(*impl));
        } else {
            TProcItem* decl = nullptr;
            // A separate declaration is written for a public routine of a unit with an interface,
            // or for a forward routine.
            if ((templ.IsPublic() && HasInterfaceSection(*module)) ||
                templ.HasDirective(pdForward)) {
                decl = TCodeItem::Create<TProcData>(module);
                decl->CopyBasics(templ);
                decl->SetIndention(0);
                if (templ.HasDirective(pdForward)) {
                    // A forward declaration goes into the implementation part, where the body will
                    // follow it.
                    InsertDeclaration(*decl, ImplementationInsertLine(nullptr), {});
                } else {
                    decl->SetDirective(pdForward, false);
                    InsertDeclaration(*decl, DeclarationInsertLine(module, true), {});
                }
            }
            impl = TCodeItem::Create<TProcData>(module);
            impl->CopyBasics(templ);
            impl->SetDirective(pdForward, false);
            impl->SetIndention(0);
            // The insert line is taken after the declaration is written, so it accounts for the
            // lines the declaration pushed down.
            InsertImplementation(*impl, ImplementationInsertLine(nullptr), {}, DefaultBody(*impl));
            // Declaration and body are linked only when a declaration was written.
            if (decl) TProcItem::Link(decl, impl);
        }
        EditResult().MarkMembersChanged();
    });
    return *impl;
}

namespace {

// The names a declaration line of a var section declares ("A, B: Integer;").
std::vector<std::string> DeclaredNames(std::string_view line) {
    std::vector<std::string> names;
    // Without a ':', the line declares nothing. "A, B: Integer;" gives "A" and "B".
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return names;
    for (const std::string& part : Split(line.substr(0, colon), ',')) {
        std::string name = Trim(part);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

bool IsSectionKeyword(std::string_view word) {
    // Compared case-insensitively.
    for (const char* k : {"var", "const", "type", "label", "begin", "procedure", "function",
                          "resourcestring", "threadvar", "asm", "constructor", "destructor"})
        if (SameText(word, k)) return true;
    return false;
}

std::string FirstWord(std::string_view line) {
    line = TrimLeftView(line);
    size_t end = 0;
    // Answers the leading run of letters, digits and '_'; a line starting with any other character
    // gives "".
    while (end < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
    return std::string(line.substr(0, end));
}

} // namespace

void TPascalModuleEditor::AddLocalVar(TProcItem& routine, const std::string& name,
                                      const std::string& type) {
    // The routine needs a heading and a "begin" below it.
    if (routine.BadFormat() || routine.LineNr() < 0 || routine.BeginLine() <= routine.LineNr())
        throw EVlmToolsException(genmsg::kBadFormattedMethod);
    InEdit([&] { AddLocalVarLine(routine, name, type); });
}

void TPascalModuleEditor::AddLocalVarLine(TProcItem& routine, const std::string& name,
                                          const std::string& type) {
    const int routineIndent = GetItemIndent(routine);
    // The search covers the lines between the heading and "begin".
    const int from = routine.HeaderEndLine() + 1, to = routine.BeginLine();
    // The routine's own var section: a "var" line at the routine's indentation, up to the next
    // section keyword at that indentation.
    struct TPlainVar {
        int Line;
        std::string Name, Type;
    };
    int varLine = -1, lastDecl = -1;
    std::vector<std::string> existing;
    std::vector<TPlainVar> plain;
    for (int l = from; l < to; ++l) {
        std::string text;
        GetLine(l, text);
        const std::string word = FirstWord(text);
        // Keywords indented deeper than the routine belong to nested routines and are not counted.
        const bool atRoutineLevel = GetLineIndent(l) <= routineIndent;
        if (atRoutineLevel && IsSectionKeyword(word)) {
            const bool isVar = SameText(word, "var");
            // A later var section replaces an earlier one as the target, and its plain variables
            // are collected again.
            if (isVar) {
                varLine = l;
                lastDecl = l;
                plain.clear();
            } else if (varLine >= 0 && lastDecl >= varLine) {
                break;
            }
            if (!isVar) varLine = -1;
            continue;
        }
        if (varLine >= 0 && !IsBlankLine(l)) {
            lastDecl = l;
            std::vector<std::string> names = DeclaredNames(text);
            const size_t colon = text.find(':'), semicolon = text.rfind(';');
            // Only single-name lines with a type and no '=' take part in sorting; "Count:
            // Integer;" gives Count and Integer.
            if (names.size() == 1 && colon != std::string::npos && semicolon > colon &&
                text.find('=') == std::string::npos)
                plain.push_back({l, names[0], Trim(text.substr(colon + 1, semicolon - colon - 1))});
            for (std::string& n : names) existing.push_back(std::move(n));
        }
    }
    // Parameter names also count as taken. A parse that aborts leaves only the var names.
    try {
        TParamList params(lanPascal);
        params.Parse(routine.Parameters());
        for (int i = 0; i < params.Count(); ++i) existing.push_back(params.Params(i).Name);
    } catch (const EAbort&) {
    }
    // The message refers to its argument twice, the second time by index ("%0:s").
    std::string question = genmsg::kVariableExists;
    // After the index form is replaced, Format gets the name once for each %s.
    question.replace(question.find("%0:s"), 4, "%s");
    for (const std::string& n : existing)
        if (SameText(n, name) && !(confirm_ && confirm_(Format(question, name, name)))) Abort();

    const std::string declIndent(size_t(routineIndent + Options().BlockIndention()), ' ');
    Scratch().Clear();
    int insertAt;
    // Without a var section, a new "var" line at the routine's indentation goes just in front of
    // "begin".
    if (varLine < 0) {
        insertAt = to;
        Scratch().Add(std::string(size_t(routineIndent), ' ') + "var");
    } else if (SortingOptions().VarSortMode() == vsmUnsorted) {
        insertAt = lastDecl + 1;
    } else {
        // After the last plain variable that sorts before the new one, else first.
        const bool byType = SortingOptions().VarSortMode() == vsmTypeName;
        // Sorting is by type and then name, or by name alone, both case-insensitive. With A:
        // Integer and C: String, adding B: Integer by type goes after A.
        auto before = [&](const TPlainVar& v) {
            int c = byType ? CompareText(v.Type, type) : 0;
            if (c == 0) c = CompareText(v.Name, name);
            return c < 0;
        };
        // When no plain variable sorts first, the new one goes right below "var".
        insertAt = varLine + 1;
        for (const TPlainVar& v : plain)
            if (before(v)) insertAt = v.Line + 1;
    }
    // The declaration is indented one block below the routine.
    Scratch().Add(Format("%s%s: %s;", declIndent, name, type));
    InsertScratch(nullptr, insertAt, true);
}

bool TPascalModuleEditor::IsBlankLine(int line) const {
    std::string text;
    // A line that cannot be read is not blank. Otherwise any control characters and spaces count
    // as blank.
    if (!GetLine(line, text)) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

std::vector<std::string> TPascalModuleEditor::WrapBody(const std::string& body) const {
    TStringList lines;
    lines.SetText(body);
    std::vector<std::string> out{"begin"};
    // An empty body still gives "begin", an empty line and "end;".
    if (lines.Empty()) lines.Add("");
    const std::string indent(size_t(Options().BlockIndention()), ' ');
    for (const std::string& l : lines.Lines()) out.push_back(l.empty() ? l : indent + l);
    out.push_back("end;");
    return out;
}

std::string TPascalModuleEditor::DefaultBody(const TCodeItem& item) const {
    std::string body;
    if (auto* proc = dynamic_cast<const TProcItem*>(&item))
        if (proc->MethodKind() == mkFunction || proc->MethodKind() == mkOperator)
            body = "Result := ;";
    if (Options().AddToDoItem()) {
        // The expander reads every spelling the templates allow ("<! location !>" too) and leaves
        // macros it does not know as written.
        std::string todo = std::string(
            TrimRightView(ExpandMacros(Options().ToDoText(), {"Location=" + item.Name()})));
        // The expanded to-do text, trimmed on the right, follows the result line after a CRLF or
        // stands alone.
        body = body.empty() ? todo : body + "\r\n" + todo;
    }
    return body;
}

} // namespace wf

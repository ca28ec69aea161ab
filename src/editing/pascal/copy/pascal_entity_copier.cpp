/*
 * Builds and reads the copy buffer, a text shaped like a Pascal unit whose first line is a
 * signature. TPascalEntityCopier::Copy sorts the selected items, chooses a kind with KindOf, and
 * takes their lines from the source list, putting declarations under "interface" and bodies under
 * "implementation". ReadCopyBuffer checks the signature and the language, wraps procedures and
 * members so that TDelphiModuleExplorer can parse them as a unit, and keeps both the parsed module
 * and the lines its positions refer to. PasteEntities walks that module and writes its pieces into
 * the editor within a single InEdit call.
 */
#include "editing/pascal/copy/pascal_entity_copier.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

namespace {

// Indexed by TCopyBufferKind, so the order must match the enum from cbkClasses to cbkEnumValues.
constexpr const char* kSignatures[] = {"//VlmWIN:CLASSCOPY",     "//VlmWIN:MEMBERSCOPY",
                                       "//VlmWIN:MODULECOPY",    "//VlmWIN:PROCEDURECOPY",
                                       "//VlmWIN:NAMESPACECOPY", "//VlmWIN:ENUMCOPY"};
// The name of the class wrapped around pasted members; PasteEntities looks the class up by this
// name.
constexpr const char* kCopyClassName = "_Vlm_Copy_Class_";

bool IsClassMember(const TCodeItem& item) {
    const TCodeItem* parent = item.Parent();
    return parent && InKinds(kTypeKinds, parent->Kind());
}

// Compares the trimmed line case-insensitively against the keyword and answers the first matching
// index, or -1 when there is none.
int SectionLine(const std::vector<std::string>& lines, const char* keyword) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (SameText(Trim(lines[i]), keyword)) return int(i);
    return -1;
}

// Parses a list of lines into a module and hands ownership of that module to the caller.
std::unique_ptr<TModuleItem> ParseLines(const std::vector<std::string>& lines) {
    TDelphiModuleExplorer explorer;
    explorer.Explore(&lines, false, {});
    return explorer.TakeModule();
}

// Lines re-indented so that the least indented one starts at `indent` spaces.
std::vector<std::string> Reindented(std::vector<std::string> lines, int indent) {
    // common becomes the smallest byte count of leading blanks and tabs over the non-blank lines;
    // a tab counts as one.
    size_t common = std::string::npos;
    for (const std::string& l : lines) {
        if (TrimView(l).empty()) continue;
        common = std::min(common, l.find_first_not_of(" \t"));
    }
    // When every line is blank, nothing is stripped.
    if (common == std::string::npos) common = 0;
    const std::string pad(size_t(std::max(indent, 0)), ' ');
    for (std::string& l : lines)
        l = TrimView(l).empty() ? std::string() : pad + l.substr(std::min(common, l.size()));
    return lines;
}

} // namespace

std::string CopyBufferSignature(TCopyBufferKind kind, TSourceLanguageKind language) {
    std::string s = kSignatures[kind];
    // lanUndefined is written like Pascal, with no language suffix.
    if (language != lanPascal && language != lanUndefined)
        s += ";Language=" + std::string(SourceLanguageKindText(language));
    return s;
}

// The tests run in order and the first match wins. A selection of class methods is cbkMembers, not
// cbkClasses, and any mixed list falls through to cbkProcedures. all_of is true on an empty list,
// but Copy rejects an empty list before it calls this.
TCopyBufferKind TPascalEntityCopier::KindOf(const std::vector<TCodeItem*>& items) {
    auto all = [&](auto pred) { return std::all_of(items.begin(), items.end(), pred); };
    if (all([](TCodeItem* i) { return i->Kind() == ckModule; })) return cbkModule;
    if (all([](TCodeItem* i) { return i->Kind() == ckNameSpace; })) return cbkNamespaces;
    if (all([](TCodeItem* i) { return i->Kind() == ckEnumValue; })) return cbkEnumValues;
    if (all([](TCodeItem* i) { return IsClassMember(*i); })) return cbkMembers;
    if (all([](TCodeItem* i) { return InKinds(kTypeKinds, i->Kind()); })) return cbkClasses;
    return cbkProcedures;
}

void TPascalEntityCopier::AppendRange(int first, int last, std::vector<std::string>& out) const {
    // Clamps the range to existing lines; a negative first line starts at 0.
    for (int l = std::max(first, 0); l <= last && l < lines_.Count(); ++l) out.push_back(lines_[l]);
}

void TPascalEntityCopier::AppendLines(const TCodeItem& item, std::vector<std::string>& out) const {
    // An item without a position cannot be copied and raises the signature-not-found message.
    if (item.LineNr() < 0) throw EVlmToolsException(genmsg::kPasteSignatureNotFound);
    AppendRange(item.FirstLine(), item.EndLine(), out);
}

std::string TPascalEntityCopier::Copy(const std::vector<TCodeItem*>& unsorted) const {
    if (unsorted.empty()) throw EVlmToolsException("Nothing to copy");
    std::vector<TCodeItem*> items(unsorted);
    // Sorting by position makes the buffer follow source order whatever the selection order was.
    std::stable_sort(items.begin(), items.end(), ByPosition);
    const TCopyBufferKind kind = KindOf(items);
    // out starts with the signature only, so its size is 1 until an entry is written.
    std::vector<std::string> intf, impl, out{CopyBufferSignature(kind)};
    auto blankBetween = [](std::vector<std::string>& v) {
        if (!v.empty()) v.push_back("");
    };

    if (kind == cbkProcedures || kind == cbkEnumValues) {
        for (TCodeItem* item : items) {
            // A size above 1 means an entry already follows the signature, so a blank line
            // separates the entries.
            if (out.size() > 1) out.push_back("");
            // A routine declared in the interface is copied with its body.
            auto* proc = dynamic_cast<TProcItem*>(item);
            // This kind gets no unit wrapper; ReadCopyBuffer adds one when the buffer is read
            // back.
            AppendLines(proc && proc->ImplItem() ? *proc->ImplItem() : *item, out);
        }
        return Join(out, "\r\n") + "\r\n";
    }
    if (kind == cbkModule || kind == cbkNamespaces) {
        // Only the first item is copied for these kinds.
        const auto& module = static_cast<const TModuleItem&>(*items.front());
        // end is one line before EndLine, clamped to the line count, so the line at EndLine is not
        // copied.
        const int end = std::min(module.EndLine(), lines_.Count()) - 1;
        // Only a unit whose interface keyword comes before its implementation keyword is split.
        // Anything else goes under implementation from the line after the header.
        if (module.IntfLineNr() >= 0 && module.ImplLineNr() > module.IntfLineNr()) {
            AppendRange(module.IntfLineNr() + 1, module.ImplLineNr() - 1, intf);
            AppendRange(module.ImplLineNr() + 1, end, impl);
        } else {
            AppendRange(module.HeaderEndLine() + 1, end, impl);
        }
    } else if (kind == cbkClasses) {
        intf.push_back("type");
        for (TCodeItem* cls : items) {
            // A size above 1 means a class already follows the "type" line.
            if (intf.size() > 1) intf.push_back("");
            AppendLines(*cls, intf);
            // Each class brings its method bodies into the implementation part.
            for (TCodeItem* method : ClassImplementations(*cls)) {
                blankBetween(impl);
                AppendLines(*method, impl);
            }
        }
    } else {
        // Members, each run under its visibility keyword so that the paste keeps it.
        TVisibility current = scDefault;
        for (TCodeItem* member : items) {
            // A keyword is written only when the visibility changes to something other than
            // scDefault, so a default member stays under the keyword written before it.
            if (member->Visibility() != current && member->Visibility() != scDefault) {
                current = member->Visibility();
                intf.push_back("  " + std::string(VisibilityText(current)));
            }
            AppendLines(*member, intf);
            auto* proc = dynamic_cast<TProcItem*>(member);
            // Bodies without a position are skipped here, whereas AppendLines would throw for
            // them.
            if (proc && proc->ImplItem() && proc->ImplItem()->LineNr() >= 0) {
                blankBetween(impl);
                AppendLines(*proc->ImplItem(), impl);
            }
        }
    }
    // The result is a unit with a "_Vlm_Copy_Buffer_" header, the declarations under interface and
    // the bodies under implementation, and its lines are joined with CRLF.
    out.insert(out.end(), {"unit " + std::string(kCopyBufferUnitName) + ";", "", "interface", ""});
    out.insert(out.end(), intf.begin(), intf.end());
    out.insert(out.end(), {"", "implementation", ""});
    out.insert(out.end(), impl.begin(), impl.end());
    out.insert(out.end(), {"", "end."});
    return Join(out, "\r\n") + "\r\n";
}

TPastedEntities ReadCopyBuffer(const std::string& text, TSourceLanguageKind target) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) throw EVlmToolsException(genmsg::kPasteSignatureNotFound);
    const std::string first = Trim(lines.front());
    // The signature is the part of the trimmed first line before any ';'.
    const std::string signature = first.substr(0, first.find(';'));
    TPastedEntities pasted;
    bool known = false;
    for (int k = cbkClasses; k <= cbkEnumValues; ++k)
        if (signature == kSignatures[k]) {
            pasted.Kind = TCopyBufferKind(k);
            known = true;
        }
    if (!known) throw EVlmToolsException(genmsg::kPasteSignatureNotFound);
    // at + 10 skips the 10 characters of ";Language=". Any name other than Pascal's is read as C#.
    if (size_t at = first.find(";Language="); at != std::string::npos) {
        const std::string name = first.substr(at + 10);
        pasted.Language = SameText(name, SourceLanguageKindText(lanPascal)) ? lanPascal : lanCSharp;
    }
    // A buffer without a language suffix counts as Pascal.
    if (pasted.Language != target) throw EVlmToolsException(genmsg::kCannotMixLanguages);

    // The signature line is replaced by a minimal unit header, and the copied routines follow
    // "implementation".
    if (pasted.Kind == cbkProcedures || pasted.Kind == cbkEnumValues) {
        lines.erase(lines.begin());
        std::vector<std::string> unit{"unit " + std::string(kCopyBufferUnitName) + ";", "interface",
                                      "implementation"};
        unit.insert(unit.end(), lines.begin(), lines.end());
        unit.push_back("end.");
        lines = std::move(unit);
    } else if (pasted.Kind == cbkMembers) {
        // Members parse inside a class of their own.
        const int intf = SectionLine(lines, "interface");
        const int impl = SectionLine(lines, "implementation");
        if (intf < 0 || impl < intf) throw EVlmToolsException(genmsg::kPasteSignatureNotFound);
        // "end;" is inserted at the later index first, so intf still points at the interface line
        // when the class heading goes in. The result is interface, type, the copy class, the
        // members, "end;", then implementation.
        lines.insert(lines.begin() + impl, "  end;");
        lines.insert(lines.begin() + intf + 1,
                     {"type", "  " + std::string(kCopyClassName) + " = class"});
    }
    // The module is parsed before lines is moved, and its item positions index pasted.Lines.
    pasted.Module = ParseLines(lines);
    pasted.Lines = std::move(lines);
    return pasted;
}

namespace {

std::vector<std::string> ItemLines(const TPastedEntities& pasted, const TCodeItem& item) {
    std::vector<std::string> out;
    // Clamps to the pasted lines, as AppendRange does to the source.
    for (int l = std::max(item.FirstLine(), 0); l <= item.EndLine() && l < int(pasted.Lines.size());
         ++l)
        out.push_back(pasted.Lines[size_t(l)]);
    return out;
}

std::vector<TCodeItem*> Collect(const TModuleItem& module, TCodeItemKinds kinds, bool topLevel) {
    TCodeItemList all;
    module.CollectItems(all, kinds);
    std::vector<TCodeItem*> out;
    for (TCodeItem* c : all)
        if (c->LineNr() >= 0 && (!topLevel || c->Owner() == &module)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), ByPosition);
    return out;
}

// Writes blocks of lines at a line, one empty line around each block.
void InsertBlocks(TPascalModuleEditor& editor, int line,
                  const std::vector<std::vector<std::string>>& blocks, bool typeKeyword) {
    if (blocks.empty()) return;
    std::vector<std::string> text;
    // A blank line goes ahead of the blocks unless the line above is already blank.
    if (!editor.IsBlankLine(line - 1)) text.push_back("");
    if (typeKeyword) text.push_back("type");
    for (const auto& block : blocks) {
        text.insert(text.end(), block.begin(), block.end());
        text.push_back("");
    }
    // The trailing blank after the last block is dropped when the line at the insert point is
    // already blank. For example, two blocks under a non-blank line and above a blank one give "",
    // block 1, "", block 2.
    if (editor.IsBlankLine(line)) text.pop_back();
    editor.Scratch().Assign(text);
    editor.InsertScratch(nullptr, line, true);
}

} // namespace

int PasteEntities(TPascalModuleEditor& editor, TCodeItem* target, const std::string& text) {
    // Only buffers copied from Pascal are accepted.
    TPastedEntities pasted = ReadCopyBuffer(text, lanPascal);
    TModuleItem* module = editor.Module();
    if (!module) throw EVlmToolsException(genmsg::kPasteSignatureNotFound);
    const int indent = editor.Options().BlockIndention();
    std::vector<std::vector<std::string>> impls;
    int count = 0;

    editor.InEdit([&] {
        if (pasted.Kind == cbkMembers) {
            if (!target || !InKinds(kTypeKinds, target->Kind()))
                throw EVlmToolsException("Members can only be pasted into a class");
            // If the copy class is not found, no member declarations are pasted, but the bodies
            // still are.
            TCodeItem* copyClass = pasted.Module->FindType(kCopyClassName, kTypeKinds);
            std::vector<TCodeItem*> members =
                copyClass ? SortableMembers(*copyClass) : std::vector<TCodeItem*>{};
            for (TCodeItem* impl : Collect(*pasted.Module, Kinds(ckMethodImpl), true)) {
                auto lines = ItemLines(pasted, *impl);
                // The implementation now belongs to the target class.
                const std::string base(static_cast<TMethodImplItem&>(*impl).BaseClass());
                // The heading sits below any lines that start the item earlier, so its index in
                // lines is LineNr minus FirstLine.
                const int header = impl->LineNr() - std::max(impl->FirstLine(), 0);
                std::string& h = lines[size_t(header)];
                // Only the class name before the dot is replaced, so "procedure TOld.Run;" becomes
                // "procedure TNew.Run;" when pasted into TNew.
                if (size_t at = h.find(base + "."); !base.empty() && at != std::string::npos)
                    h.replace(at, base.size(), target->Name());
                impls.push_back(std::move(lines));
            }
            // The bodies go in first. count counts member declarations only.
            InsertBlocks(editor, editor.ImplementationInsertLine(nullptr), impls, false);
            const int memberIndent = editor.GetItemIndent(*target) + indent;
            // Bottom-most first: each lands after the members of its kind present before it.
            for (auto it = members.rbegin(); it != members.rend(); ++it) {
                const int line = editor.MemberInsertLine(*target, **it);
                // Members take the class's indentation plus one block indent, whatever their
                // indentation was in the buffer.
                editor.Scratch().Assign(Reindented(ItemLines(pasted, **it), memberIndent));
                editor.InsertScratch(nullptr, line, true);
                ++count;
            }
        } else if (pasted.Kind == cbkClasses || pasted.Kind == cbkModule) {
            std::vector<std::vector<std::string>> decls;
            for (TCodeItem* cls : Collect(*pasted.Module, kTypeKinds, true)) {
                // Types are indented by one block indent under their "type" line.
                decls.push_back(Reindented(ItemLines(pasted, *cls), indent));
                ++count;
            }
            // A module brings its routines along; interface declarations stay behind.
            const TCodeItemKinds bodies =
                pasted.Kind == cbkModule ? Kinds(ckMethodImpl, ckProcedure) : Kinds(ckMethodImpl);
            // Only bodies below the pasted implementation keyword are taken, so the procedure
            // headings of a copied module's interface are not doubled.
            const int pastedImpl = pasted.Module->ImplLineNr();
            for (TCodeItem* impl : Collect(*pasted.Module, bodies, true))
                if (impl->LineNr() > pastedImpl) impls.push_back(ItemLines(pasted, *impl));
            InsertBlocks(editor, editor.ImplementationInsertLine(nullptr), impls, false);
            // After the last type of the interface (of the program), else under a new "type".
            const bool unit =
                module->IntfLineNr() >= 0 && module->ImplLineNr() > module->IntfLineNr();
            // In a unit only the types above the implementation keyword count; in a program every
            // type counts.
            const int limit = unit ? module->ImplLineNr() : editor.Lines()->Count();
            const TCodeItem* lastType = nullptr;
            for (TCodeItem* t : Collect(*module, kTypeKinds, true))
                if (t->LineNr() < limit) lastType = t;
            if (lastType)
                InsertBlocks(editor, lastType->EndLine() + 1, decls, false);
            else
                InsertBlocks(editor,
                             unit ? editor.DeclarationInsertLine(module, false)
                                  : editor.ImplementationInsertLine(nullptr),
                             decls, true);
        } else {
            // Top-level routines and method bodies are pasted as they were copied.
            for (TCodeItem* proc :
                 Collect(*pasted.Module, Kinds(ckProcedure, ckMethodImpl), true)) {
                impls.push_back(ItemLines(pasted, *proc));
                ++count;
            }
            InsertBlocks(editor, editor.ImplementationInsertLine(nullptr), impls, false);
        }
        editor.EditResult().MarkMembersChanged();
    });
    return count;
}

} // namespace wf

/*
 * Implements the base module editor. It reads and rewrites source lines through the edit
 * synchronizer, and after each change it tells the module model, the line markers and the edit
 * result how lines moved, so their stored line numbers follow the text. BeginEdit and EndEdit
 * switch lines_ between the synchronizer's update buffer and its last-read lines. TEditCommand
 * brackets a whole command and unwinds nested edits when an exception escapes. Without a view,
 * edits made between BeginBatch and EndBatch are queued with their shifts and applied at once. A
 * registry maps each language to an editor factory.
 */
#include "editing/framework/module_editor.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/utf8.h"
#include "editing/framework/editor_messages.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/text_helpers.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/views/editor_interface.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/source_language.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace wf {

namespace {
// A null module maps to lanUndefined, for which HasEditor is always false.
TSourceLanguageKind LanguageKindOf(const TModuleItem* module) {
    return module ? module->Language().Kind() : lanUndefined;
}
} // namespace

// The options are looked up once, here, by the language of the module passed in, or by
// lanUndefined when that module is null.
TModuleEditor::TModuleEditor(TModuleItem* module, TEditSynchronizer& synchronizer,
                             TEditorInterface* view)
    : view_(view), editResult_(std::make_unique<TEditResult>()), module_(module),
      options_(&TModuleEditorOptions::ForLanguage(LanguageKindOf(module))),
      synchronizer_(synchronizer) {
    // The result follows the editor's module, even when it is delivered on demand later.
    editResult_->SetModelFunc([this] { return Module(); });
    // Outside a step the lines are what the synchronizer last read.
    lines_ = &synchronizer_.GetLines();
}

TModuleEditor::~TModuleEditor() = default;

// A shared sentinel item. Passing it to LinesInserted or LinesDeleted skips the model update,
// while the markers and the edit result still shift.
const TCodeItem* TModuleEditor::NoItem() {
    static const TCustomCodeItem none;
    return &none;
}

// --- Virtual operations

void TModuleEditor::UpdateModuleFileName() {
    if (view_) view_->GetFileName(moduleFileName_);
    // Synchronization with the IDE runs only when the options both support it and have it switched
    // on.
    if (options_->CanAutoIDESync() && options_->AutoIDESync()) SyncDeclarationsWithIDE();
}

void TModuleEditor::CheckCanDelete(const TCodeItem* item) {
    if (!item) Abort();
    // A combined item declares several names at once ("A, B: Integer").
    bool combined = item->Kind() == ckField && item->Name().find(',') != std::string::npos;
    if (item->BadFormat() || combined)
        throw EVlmToolsException(Format(msg::kBadFormattedOrCombined, item->Name()));
    // These structural kinds are refused with one message, and every other kind passes.
    switch (item->Kind()) {
    case ckError:
    case ckCustom:
    case ckModule:
    case ckModuleSection:
    case ckVar:
    case ckCodeSection:
    case ckVisibility: throw EVlmToolsException(msg::kCannotDeleteEntity);
    default: break;
    }
}

int TModuleEditor::GetLineIndent(int line) {
    std::string text;
    // A line outside the buffer counts as indent 0. Otherwise the width of the leading white space
    // is measured using the block-indention option.
    if (!GetLine(line, text)) return 0;
    return LeadingWhiteWidth(text, options_->BlockIndention());
}

int TModuleEditor::GetItemIndent(const TCodeItem& item) {
    return GetLineIndent(item.FirstLine());
}

void TModuleEditor::CheckCanMove(const TCodeItem* item, const TCodeItem* target) {
    if (!item) throw EVlmToolsException(msg::kNothingSelectedToMove);
    if (!target) throw EVlmToolsException(msg::kNoEntityInDirection);
    if (NotMovableKinds() & KindBit(item->Kind()))
        throw EVlmToolsException(msg::kCannotMoveEntityType);
    // A negative line number means the item has no line in the source. Both the item and the
    // target need a line.
    if (item->BadFormat() || target->BadFormat() || item->LineNr() < 0 || target->LineNr() < 0)
        throw EVlmToolsException(msg::kCannotMoveBadFormatted);
}

TCodeItem* TModuleEditor::GetEntityAtCursor() {
    int line = 0, column = 0;
    // With no view, or no cursor position, the editor calls Abort(). With no module the result is
    // null.
    if (!view_ || !view_->GetCursorPos(line, column)) Abort();
    TModuleItem* module = Module();
    return module ? module->ItemAtLine(line) : nullptr;
}

bool TModuleEditor::FindDeclaration(const std::string& name, TCodeItemKind kind, TCodeItem*& item) {
    item = nullptr;
    TModuleItem* module = Module();
    if (!module) return false;
    const TSourceLanguage& language = module->Language();
    // Depth first, in source order: the first item of that kind and name.
    std::function<TCodeItem*(TCodeItem*)> find = [&](TCodeItem* parent) -> TCodeItem* {
        TCodeItem* found = nullptr;
        parent->ForEachChild([&](TCodeItem* child) {
            if (found) return;
            // The module node itself is never compared. Once a match is found, the remaining
            // siblings are skipped, and a match's own children are not searched.
            if (child->Kind() == kind && language.SameNames(child->Name(), name))
                found = child;
            else
                found = find(child);
        });
        return found;
    };
    item = find(module);
    return item != nullptr;
}

void TModuleEditor::NotImplemented(const std::string& feature) {
    throw EVlmToolsException(
        Format(msg::kNotImplemented, feature.empty() ? msg::kThisFunction : feature.c_str()));
}

TCodeItemKinds TModuleEditor::NotMovableKinds() const {
    TCodeItemKinds kinds = 0;
    for (TCodeItemKind k : {ckNone, ckError, ckCustom, ckModule, ckModuleSection, ckMethodReference,
                            ckVlmTag, ckVar, ckCodeSection, ckVisibility, ckVariantSection})
        kinds |= KindBit(k);
    return kinds;
}

// --- Command steps

void TModuleEditor::BeginEdit(bool force, bool textOnly) {
    // Forced and text-only edits skip the registry check.
    if (!force && !textOnly && !TModuleEditorRegistry::HasEditor(LanguageKindOf(Module())))
        throw EVlmToolsException(msg::kUnknownModuleType);
    // wasUpdating_ keeps whether an update was already open before this call. The buffer returned
    // by BeginUpdate is where reads go until EndEdit.
    wasUpdating_ = synchronizer_.IsUpdating();
    lines_ = &synchronizer_.BeginUpdate(force, textOnly);
    ++editDepth_;
}

void TModuleEditor::EndEdit() {
    // The depth never goes below zero, but EndUpdate is called every time.
    if (editDepth_ > 0) --editDepth_;
    synchronizer_.EndUpdate();
    lines_ = &synchronizer_.GetLines();
}

// --- Line primitives

bool TModuleEditor::GetLine(int line, std::string& text) const {
    // An out-of-range line yields empty text and false. DuplicateLines and ReverseLines therefore
    // copy empty strings for such lines.
    if (!lines_ || line < 0 || line >= lines_->Count()) {
        text.clear();
        return false;
    }
    text = (*lines_)[line];
    return true;
}

void TModuleEditor::DeleteLines(const TCodeItem* item, int line, int count) {
    // In a batch the deletion is queued as a block with nothing inserted.
    if (count <= 0) return;
    if (batch_) {
        RecordBatchEdit(item, line, count, {});
        return;
    }
    synchronizer_.DeleteLines(line, count);
    LinesDeleted(item, line, count);
}

void TModuleEditor::ReplaceLines(const TCodeItem* item, int line, bool normalizeTabs, int count) {
    if (batch_) {
        // The scratch text is copied and normalized now, because scratch_ may be reused before the
        // batch is applied.
        std::vector<std::string> inserted = scratch_.Lines();
        if (normalizeTabs)
            for (auto& l : inserted)
                l = NormalizeLeadingWhite(l, options_->BlockIndention(), options_->UseTabs());
        RecordBatchEdit(item, line, std::max(count, 0), std::move(inserted));
        return;
    }
    int cursorLine = 0, cursorColumn = 0;
    bool cursorKnown = view_ && view_->GetCursorPos(cursorLine, cursorColumn);
    bool cursorInside = false;
    if (count >= 1) {
        synchronizer_.DeleteLines(line, count);
        // The cursor counts as inside only if it sits in the replaced range, so that it can be put
        // back after the text changes.
        cursorInside = cursorKnown && line <= cursorLine && cursorLine <= line + count - 1;
    }
    std::vector<std::string> inserted = scratch_.Lines();
    if (normalizeTabs)
        for (auto& l : inserted)
            l = NormalizeLeadingWhite(l, options_->BlockIndention(), options_->UseTabs());
    if (!inserted.empty()) synchronizer_.InsertLines(line, inserted);
    int scratchCount = static_cast<int>(inserted.size());
    if (cursorInside) {
        int newLine = std::min(cursorLine, line + scratchCount);
        std::string text;
        GetLine(newLine, text);
        int length = static_cast<int>(utf8::Length(text));
        int newColumn = cursorColumn < 1 ? 0 : std::min(cursorColumn, length);
        view_->SetCursorPos(newLine, newColumn);
    }
    // Only the difference counts as inserted or deleted, and the overlapping lines are treated as
    // changed in place. Replacing 5 lines at 10 with 2 lines reports 3 lines deleted at 12.
    // Replacing 2 lines with 5 reports 3 inserted at 12.
    int delta = scratchCount - count;
    if (delta > 0)
        LinesInserted(item, line + count, delta);
    else if (delta < 0)
        LinesDeleted(item, line + scratchCount, -delta);
}

void TModuleEditor::LinesInserted(const TCodeItem* item, int line, int count) {
    if (count <= 0) return;
    TModuleItem* module = Module();
    if (item != NoItem() && module) module->LinesInserted(item, line, count);
    for (auto& m : markers_)
        if (m->line_ >= line) m->line_ += count;
    editResult_->LinesInserted(line, count);
}

void TModuleEditor::LinesDeleted(const TCodeItem* item, int line, int count) {
    if (count <= 0) return;
    TModuleItem* module = Module();
    if (item != NoItem() && module) module->LinesDeleted(item, line, count);
    // A marker inside the deleted block stays at the deletion line, like the model's lines.
    for (auto& m : markers_)
        if (m->line_ >= line) m->line_ = std::max(m->line_ - count, line);
    editResult_->LinesDeleted(line, count);
}

// --- Batches

void TModuleEditor::BeginBatch() {
    // Batching happens only without a view. Nested calls are counted, and the batch is created
    // only by the outermost call.
    if (batchDepth_++ == 0 && !view_) batch_ = std::make_unique<TBatch>();
}

void TModuleEditor::RecordBatchEdit(const TCodeItem* item, int line, int count,
                                    std::vector<std::string> inserted) {
    // One exception for a whole batch would need a pass per edit again.
    if (item && item != NoItem())
        throw std::logic_error("an edit inside a batch must shift every item or none");
    // The same shifts as the edit made at once: a replacement shifts the lines after the block
    // by the difference, a deletion collapses the deleted lines onto its line.
    if (count == 0 && inserted.empty()) return;
    // The same shift as the edit made at once: the lines after the block move by the
    // difference, and lines of a block that shrank land on its end.
    const int added = static_cast<int>(inserted.size());
    const int delta = added - count;
    if (delta != 0) {
        TLineShifts::TShift shift = delta > 0 ? TLineShifts::TShift{line + count, delta}
                                              : TLineShifts::TShift{line + added, delta};
        batch_->Shifts.push_back(shift);
        // A null item adds its shift to the model shifts, but NoItem does not, so the model never
        // sees that edit.
        if (item != NoItem()) batch_->ModelShifts.push_back(shift);
    }
    // An insertion touches the line it goes in front of.
    const int last = line + std::max(count, 1) - 1;
    auto [touched, isNew] = batch_->Touched.emplace(line, last);
    // Touched is keyed by start line. A second block at the same start keeps the farther end.
    if (!isNew) touched->second = std::max(touched->second, last);
    batch_->Blocks.push_back(TLineBlock{line, count, std::move(inserted)});
}

void TModuleEditor::EndBatch() {
    // Only the outermost EndBatch applies the batch. Extra calls at depth zero, or calls with no
    // batch because a view exists, do nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !batch_) return;
    ApplyBatch(std::move(batch_));
}

bool TModuleEditor::BatchTouches(int first, int last) const {
    if (!batch_) return false;
    // The last block starting at or before `last` is the only one that can reach into the range:
    // the blocks do not overlap.
    auto after = batch_->Touched.upper_bound(last);
    // With Touched {5→7, 12→12}, the range 8..11 finds 5→7 and returns false, while the range
    // 6..20 finds 12→12 and returns true.
    if (after == batch_->Touched.begin()) return false;
    return std::prev(after)->second >= first;
}

void TModuleEditor::FlushBatch() {
    if (!batch_) return;
    std::unique_ptr<TBatch> batch = std::move(batch_);
    // Batching goes on with a fresh batch, so edits made after the flush are queued again.
    batch_ = std::make_unique<TBatch>();
    ApplyBatch(std::move(batch));
}

void TModuleEditor::ApplyBatch(std::unique_ptr<TBatch> batch) {
    // An empty batch opens no edit at all.
    if (batch->Blocks.empty()) return;
    // In line order; at one line an insertion goes in front of a replacement, and of several
    // insertions there the last one made stands first, as it would have.
    std::vector<size_t> order(batch->Blocks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const TLineBlock& x = batch->Blocks[a];
        const TLineBlock& y = batch->Blocks[b];
        if (x.Line != y.Line) return x.Line < y.Line;
        if ((x.Count > 0) != (y.Count > 0)) return x.Count == 0;
        return x.Count == 0 ? a > b : a < b;
    });
    std::vector<TLineBlock> blocks;
    blocks.reserve(order.size());
    for (size_t i : order) blocks.push_back(std::move(batch->Blocks[i]));
    // This is a text-only edit, so the registry check is skipped. The catch closes the edit before
    // rethrowing, so a failed replacement still ends the update.
    BeginEdit(false, true);
    try {
        synchronizer_.ReplaceBlocks(blocks);
    } catch (...) {
        EndEdit();
        throw;
    }
    EndEdit();
    const TLineShifts modelShifts(std::move(batch->ModelShifts));
    // The model shifts are applied after the text is in place, with no item, and they cover only
    // the edits recorded with a null item. The markers and the edit result take every shift.
    if (TModuleItem* module = Module()) module->LinesShifted(nullptr, modelShifts);
    const TLineShifts shifts(std::move(batch->Shifts));
    for (auto& m : markers_) m->line_ = shifts.Map(m->line_);
    editResult_->LinesShifted(shifts);
}

TLineMarker* TModuleEditor::AddLineMarker(int line) {
    // The editor owns the marker. The returned pointer stays valid until RemoveLineMarker is
    // called or the editor is destroyed.
    markers_.push_back(std::make_unique<TLineMarker>(line));
    return markers_.back().get();
}

void TModuleEditor::RemoveLineMarker(TLineMarker* marker) {
    // A pointer the editor does not hold leaves the list unchanged.
    std::erase_if(markers_, [&](const auto& m) { return m.get() == marker; });
}

// --- Commands

void TModuleEditor::InsertItemsText(std::vector<TCodeItem*> items,
                                    const std::function<std::string(const TCodeItem&)>& textOf) {
    // The stable sort keeps items that share a line in the order they were given. Items with a
    // negative line are skipped below.
    std::stable_sort(items.begin(), items.end(), [](const TCodeItem* a, const TCodeItem* b) {
        return a->LineNr() < b->LineNr();
    });
    // Bottom to top: the lines of the items not yet handled stay valid without shifting.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        TCodeItem* item = *it;
        int line = item->LineNr();
        if (line < 0) continue;
        scratch_.SetText(textOf(*item));
        // The indent is the width of the item's line, turned into spaces. Empty lines get no
        // indent.
        std::string indent(static_cast<size_t>(GetLineIndent(line)), ' ');
        std::vector<std::string> indented = scratch_.Lines();
        for (auto& l : indented)
            if (!l.empty()) l.insert(0, indent);
        scratch_.Assign(std::move(indented));
        InsertScratch(item, line, true);
        // The recorded member line is the line where the text went in.
        editResult_->AddMemberLine(line);
    }
}

void TModuleEditor::SelectedLines(int& startLine, int& endLine) {
    TEditorBlock block;
    if (view_ && view_->GetSelection(block)) {
        startLine = std::min(block.StartLine, block.EndLine);
        endLine = std::max(block.StartLine, block.EndLine);
        int endColumn = block.StartLine <= block.EndLine ? block.EndColumn : block.StartColumn;
        if (endColumn == 0 && endLine > startLine) --endLine;
        return;
    }
    int column = 0;
    // With no selection, only the cursor line is used. With no view, or no cursor position, the
    // editor calls Abort().
    if (!view_ || !view_->GetCursorPos(startLine, column)) Abort();
    endLine = startLine;
}

void TModuleEditor::DuplicateLines() {
    int start = 0, end = 0;
    SelectedLines(start, end);
    DuplicateLines(start, end);
}

void TModuleEditor::DuplicateLines(int start, int end) {
    BeginEdit(false, true);
    std::vector<std::string> copy;
    for (int i = start; i <= end; ++i) {
        std::string text;
        GetLine(i, text);
        copy.push_back(std::move(text));
    }
    scratch_.Assign(std::move(copy));
    // The copy is inserted right after the last line, so the original lines keep their numbers.
    InsertScratch(nullptr, end + 1, false);
    EndEdit();
}

void TModuleEditor::ReverseLines() {
    int start = 0, end = 0;
    SelectedLines(start, end);
    ReverseLines(start, end);
}

void TModuleEditor::ReverseLines(int start, int end) {
    // At least two lines are needed.
    if (end <= start) throw EVlmToolsException(msg::kSelectLinesToReverse);
    BeginEdit(false, true);
    std::vector<std::string> reversed;
    for (int i = end; i >= start; --i) {
        std::string text;
        GetLine(i, text);
        reversed.push_back(std::move(text));
    }
    scratch_.Assign(std::move(reversed));
    // The same number of lines is put back, so no later line shifts.
    ReplaceLines(nullptr, start, false, end - start + 1);
    EndEdit();
}

// --- TEditCommand

TEditCommand::TEditCommand(TModuleEditor& editor, bool force, bool textOnly)
    : editor_(editor), depth_(editor.EditDepth()), uncaught_(std::uncaught_exceptions()) {
    // The reset clears the previous command's positions before its update begins. The depth and
    // exception count captured in the initializer let the destructor tell a normal exit from one
    // caused by a new exception.
    editor_.EditResult().Reset();
    editor_.Synchronizer().BeginUpdate(force, textOnly);
}

TEditCommand::~TEditCommand() {
    try {
        // Only on an exceptional exit are the edits left open inside the command closed, down to
        // the depth at construction. EndUpdate then pairs with the BeginUpdate in the constructor.
        if (std::uncaught_exceptions() > uncaught_)
            while (editor_.EditDepth() > depth_) editor_.EndEdit();
        editor_.Synchronizer().EndUpdate();
    } catch (...) {
        // A close that fails must still leave the buffer idle.
        editor_.Synchronizer().ResetUpdate();
    }
}

// --- TModuleEditorRegistry

namespace {
struct TEditorFactories {
    std::mutex lock;
    // There is one factory per slot. Any kind index of 3 or above shares slot 0.
    std::array<TModuleEditorRegistry::TFactory, 3> factories;
};
TEditorFactories& Factories() {
    // A function-local static is initialized once, even when the first calls are concurrent.
    static TEditorFactories f;
    return f;
}
size_t Slot(TSourceLanguageKind kind) {
    auto i = static_cast<size_t>(kind);
    return i < 3 ? i : 0;
}
} // namespace

void TModuleEditorRegistry::Register(TSourceLanguageKind kind, TFactory factory) {
    std::lock_guard guard(Factories().lock);
    // Replaces any factory already in that slot.
    Factories().factories[Slot(kind)] = std::move(factory);
}

void TModuleEditorRegistry::Unregister(TSourceLanguageKind kind) {
    Register(kind, nullptr);
}

bool TModuleEditorRegistry::HasEditor(TSourceLanguageKind kind) {
    // lanUndefined never has an editor, whatever its slot holds.
    if (kind == lanUndefined) return false;
    std::lock_guard guard(Factories().lock);
    return static_cast<bool>(Factories().factories[Slot(kind)]);
}

std::unique_ptr<TModuleEditor> TModuleEditorRegistry::Create(TModuleItem& module,
                                                             TEditSynchronizer& synchronizer,
                                                             TEditorInterface* view) {
    TFactory factory;
    {
        std::lock_guard guard(Factories().lock);
        // The factory is copied under the lock and called after it is released, so a factory can
        // itself call into the registry without blocking on the non-recursive mutex.
        factory = Factories().factories[Slot(module.Language().Kind())];
    }
    // With no factory in the slot the result is null.
    return factory ? factory(&module, synchronizer, view) : nullptr;
}

} // namespace wf

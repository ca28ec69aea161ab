#pragma once
// Edit buffers as the host editor offers them: readers that hand out the UTF-8 text in chunks,
// undoable writers that copy, delete and insert at byte offsets, and views with a cursor.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wf {

class IEditorNotifier;
class IModule;
class IEditBuffer;

// Readers are asked for this many bytes at a time; a shorter answer ends the text.
inline constexpr int kEditReaderChunkSize = 31744;
// A writer is finished by copying up to this position: the rest of the buffer stays as it is.
inline constexpr int64_t kEditWriterEnd = INT32_MAX;

// A position in a view: 0-based line and 0-based character (code point) index in that line.
struct TCharPos {
    int Line = 0;
    int CharIndex = 0;
    friend bool operator==(const TCharPos&, const TCharPos&) = default;
};

// A selection between two character positions; empty when start equals end.
struct TEditBlock {
    TCharPos Start;
    TCharPos End;
    bool IsEmpty() const { return Start == End; }
    friend bool operator==(const TEditBlock&, const TEditBlock&) = default;
};

class IEditReader {
public:
    virtual ~IEditReader() = default;
    // Copies up to `count` bytes of the buffer's UTF-8 text from byte `position` into `buffer`
    // and answers how many were copied.
    virtual int GetText(int64_t position, char* buffer, int count) = 0;
};

// Changes a buffer in one pass from its start to its end: CopyTo keeps the original text up to
// a byte offset, DeleteTo drops it, Insert adds text at the current place. Offsets refer to the
// original text and never go back. The changes take effect when the writer is released (or
// Commit is called) and form one undo step of the buffer.
class IEditWriter {
public:
    virtual ~IEditWriter() = default;
    virtual void CopyTo(int64_t position) = 0;
    virtual void DeleteTo(int64_t position) = 0;
    virtual void Insert(std::string_view text) = 0;
    // The current byte offset in the original text.
    virtual int64_t CurrentPos() const = 0;
    // Applies the changes now; later calls on the writer are errors.
    virtual void Commit() = 0;
};

class IEditView {
public:
    virtual ~IEditView() = default;
    virtual IEditBuffer& Buffer() = 0;
    virtual TCharPos CursorPos() const = 0;
    virtual void SetCursorPos(TCharPos pos) = 0;
    virtual TEditBlock Selection() const = 0;
    virtual void SetSelection(const TEditBlock& block) = 0;
    // The first visible line, 0-based.
    virtual int TopLine() const = 0;
    virtual void SetTopLine(int line) = 0;
};

class IEditBuffer {
public:
    virtual ~IEditBuffer() = default;
    virtual std::string FileName() const = 0;
    virtual bool IsModified() const = 0;
    virtual std::unique_ptr<IEditReader> CreateReader() = 0;
    virtual std::unique_ptr<IEditWriter> CreateUndoableWriter() = 0;
    virtual int ViewCount() const = 0;
    virtual IEditView* View(int index) = 0;
    // The view in front; null when the buffer has no view.
    virtual IEditView* TopView() = 0;
    // The module the buffer belongs to; null when it has none.
    virtual IModule* Module() = 0;
    // Answers the notifier's index (>= 0).
    virtual int AddNotifier(std::shared_ptr<IEditorNotifier> notifier) = 0;
    virtual void RemoveNotifier(int index) = 0;
    // A read-only buffer is not edited until it is made writable; a host without the notion
    // keeps every buffer writable.
    virtual bool IsReadOnly() const { return false; }
    virtual void SetReadOnly(bool) {}
};

} // namespace wf

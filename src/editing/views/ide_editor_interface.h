#pragma once
// Editor views over the host: the top view of the current buffer, or one given view.
#include "editing/views/editor_interface.h"

namespace wf {

class IHostServices;
class IEditBuffer;
class IEditView;

class TIDEEditorInterface : public TEditorInterface {
public:
    explicit TIDEEditorInterface(IHostServices& host);

    void CopyToClipboard() override;
    void CutToClipboard() override;
    void GetText(std::string& text) override;
    // Empty unless fromLine < line count and fromLine <= toLine; toLine is clamped.
    void GetLineRange(int fromLine, int toLine, std::string& text) override;
    bool GetCursorPos(int& line, int& column) override;
    bool GetSelection(TEditorBlock& block) override;
    void GetSelectedTextOrWord(std::string& text) override;
    bool IsCursorPastLineEnd() override;
    bool HasFocus() override;
    void GetFileName(std::string& name) override;
    bool OpenFileInEditor(const std::string& fileName) override;
    void PasteFromClipboard() override;
    void SelectLines(int fromLine, int toLine) override;
    void SelectLinesAndScroll(int fromLine, int toLine, int topLine) override;
    void SetCursorPos(int line, int column) override;
    void SetTopLineAndCursor(int topLine, int line, int column) override;
    bool SelectBlock(const TEditorBlock& block) override;

protected:
    IHostServices& Host() const { return host_; }
    virtual IEditView* View();
    IEditBuffer* Buffer();

private:
    // Replaces the view's selection (or inserts at the cursor) with `text`.
    void ReplaceSelection(const std::string& text);
    std::string SelectedText();

    IHostServices& host_;
};

class TIDEViewInterface : public TIDEEditorInterface {
public:
    TIDEViewInterface(IHostServices& host, IEditView& view);

protected:
    IEditView* View() override { return &view_; }

private:
    IEditView& view_;
};

} // namespace wf

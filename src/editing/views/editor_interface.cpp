/*
 * Gives the base view its cursor reveal, and gives the line-list view text and line ranges read
 * straight from the list.
 */
#include "editing/views/editor_interface.h"

#include "common/text.h"
#include "editing/framework/string_list.h"

#include <algorithm>

namespace wf {

void TEditorInterface::RevealCursor() {
    int line = 0, column = 0;
    if (GetCursorPos(line, column)) SetTopLineAndCursor(std::max(line - 3, 0), line, column);
}

TStringsEditorInterface::TStringsEditorInterface(TStringList& strings)
    : TEditorInterface(&strings), strings_(strings) {}

void TStringsEditorInterface::GetText(std::string& text) {
    text = strings_.Text();
}

void TStringsEditorInterface::GetLineRange(int fromLine, int toLine, std::string& text) {
    text.clear();
    for (int i = fromLine; i <= toLine; ++i) {
        text += strings_[i];
        text += kCrLf;
    }
}

} // namespace wf

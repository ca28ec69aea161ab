#pragma once
// A list of text lines with an update bracket, the working material of every editor: buffers
// are loaded into one, commands compose their text in one, and the in-memory text control keeps
// its lines in one. Lines carry no line-end characters.
//
// Each line lives in its own allocation, so inserting or deleting in the middle of a large buffer
// moves pointers, not strings: commands insert one line at a time into units of many thousands.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) { Assign(std::move(lines)); }

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    // Index checked: a line out of range throws std::out_of_range.
    const std::string& operator[](int index) const { return *lines_.at(Index(index)); }
    const std::string& Line(int index) const { return (*this)[index]; }
    void Put(int index, std::string line);
    void Add(std::string line);
    // Inserts in front of `index`; an index equal to Count appends.
    void Insert(int index, std::string line);
    void Delete(int index);
    // Range forms of Insert and Delete: one move of the lines behind, one change notice.
    void InsertLines(int index, const std::vector<std::string>& lines);
    void DeleteLines(int index, int count);
    // Replaces blocks of lines in one pass. The blocks are given in lines of the list as it
    // stands, sorted by line and not overlapping.
    struct TBlock {
        int Line;
        int Count;
        const std::vector<std::string>* Lines;
    };
    void ReplaceBlocks(const std::vector<TBlock>& blocks);
    void Clear();
    // A copy of the lines.
    std::vector<std::string> Lines() const;
    void Assign(std::vector<std::string> lines);

    // The lines joined with CR LF after every line, the last one included.
    std::string Text() const;
    // Splits at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(std::string_view text);

    // Nestable bracket: changes made inside tell the change handler once, when it closes.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    // Grows with every change, inside an update bracket too: what was computed from the lines
    // holds while it stays the same.
    uint64_t Version() const { return version_; }
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    size_t Index(int index) const { return static_cast<size_t>(index); }
    void Changed();

    std::vector<std::unique_ptr<std::string>> lines_;
    int updateCount_ = 0;
    uint64_t version_ = 0;
    bool changedInUpdate_ = false;
    std::function<void()> onChange_;
};

} // namespace wf

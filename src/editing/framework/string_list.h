#pragma once
// A list of text lines with an update bracket, the working material of every editor: buffers
// are loaded into one, commands compose their text in one, and the in-memory text control keeps
// its lines in one. Lines carry no line-end characters.
//
// Each line lives in its own allocation, so inserting or deleting in the middle of a large buffer
// moves pointers, not strings: commands insert one line at a time into units of many thousands.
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
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    size_t Index(int index) const { return static_cast<size_t>(index); }
    void Changed();

    std::vector<std::unique_ptr<std::string>> lines_;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
    std::function<void()> onChange_;
};

} // namespace wf

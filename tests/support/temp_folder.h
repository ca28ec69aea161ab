#pragma once
// A folder of its own for one test: created under the system's temporary folder with a name that
// no other test, and no other test run going on at the same time, can have; removed with
// everything in it when the test ends.
#include <string>
#include <string_view>

namespace wf::test {

class TTempFolder {
public:
    // `label` goes into the folder's name, to tell whose folder a leftover one was.
    explicit TTempFolder(std::string_view label = "test");
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The full name of a file or folder inside; nothing is created.
    std::string File(std::string_view relative) const;
    // Writes a file inside (its folders created as needed) and returns its full name.
    std::string Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;

private:
    std::string path_;
};

// Whole files as bytes; a file that cannot be read reads as empty.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

} // namespace wf::test

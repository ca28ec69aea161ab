#pragma once
// Finding files written by Windows code bases on a case-sensitive file system: paths may use "\"
// or "/", and a name whose exact spelling is missing matches a file that differs only in case.
// Directory listings are cached, so repeated look-ups in the same folders stay cheap.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wf {

// "\" becomes "/".
std::string ToNativeSeparators(std::string_view path);
// Absolute and lexically normal ("a/./b/../c" -> "a/c"), relative ones taken against `base`.
std::string MakeAbsolutePath(std::string_view path, std::string_view base);
std::string FolderOf(std::string_view path);    // with a trailing "/"
std::string FileNameOf(std::string_view path);  // without folder
std::string ExtensionOf(std::string_view path); // ".pas", or empty
std::string WithoutExtension(std::string_view fileName);

// Runs `read(i)` for every i below `count`, possibly on several threads, and `take(i)` on the
// calling thread for i = 0, 1, 2... once read(i) is done.
using TOrderedRunner = std::function<void(size_t count, const std::function<void(size_t)>& read,
                                          const std::function<void(size_t)>& take)>;

// Through `run`, or without one read(i) and take(i) one after the other on this thread.
inline void RunInOrder(const TOrderedRunner& run, size_t count,
                       const std::function<void(size_t)>& read,
                       const std::function<void(size_t)>& take) {
    if (run) {
        run(count, read, take);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        read(i);
        take(i);
    }
}

// Any thread may look files up at once: folders are read outside the lock, and a listing, once
// stored, never changes until Clear.
class TFileLookup {
public:
    // The existing file at `path` (absolute, "/" separators), in its spelling on disk: the exact
    // path when it exists, else the first entry of each folder level that matches ignoring case.
    // Empty when there is none. Folders are not files.
    std::string FindFile(const std::string& path);
    std::string FindFolder(const std::string& path);
    // A plain file name (no folders) inside a folder already in its spelling on disk (with or
    // without a trailing "/"); `lowerName` is LowerCase(name). Empty when there is none.
    std::string FindInFolder(const std::string& folder, const std::string& name,
                             const std::string& lowerName);
    // The folders (each in its spelling on disk) that FindInSearchFolders looks in, in order.
    void SetSearchFolders(std::vector<std::string> folders);
    // The file `name` in the first search folder that holds it, as FindInFolder would find it
    // folder by folder. The first call reads every search folder into one index of names, so that
    // a look-up costs one hash look-up however many folders there are.
    std::string FindInSearchFolders(const std::string& name, const std::string& lowerName);
    // Reads every search folder now, through `run` (one after the other when it is empty), so
    // that the first look-up does not read hundreds of folders on one thread.
    void ListSearchFolders(const TOrderedRunner& run);
    // Forgets the cached listings (the disk may have changed). Not while a look-up runs.
    void Clear() {
        folders_.clear();
        nameIndex_.clear();
        nameIndexBuilt_ = false;
    }

private:
    struct Listing {
        bool exists = false;
        // lower-cased name -> spellings on disk; flags: is a folder
        std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> entries;
    };
    static Listing ReadFolder(const std::string& folder);
    const Listing& ListFolder(const std::string& folder);
    const Listing& StoreListing(const std::string& folder, Listing listing);
    void BuildNameIndex();
    std::string Find(const std::string& path, bool wantFolder);
    static const std::string* Match(const Listing& listing, const std::string& name,
                                    const std::string& lowerName, bool wantFolder);

    std::mutex foldersLock_; // guards `folders_`; its values stay where they are
    std::unordered_map<std::string, Listing> folders_;
    // Per lower-cased file name, the first search folder that holds a file of that name.
    std::vector<std::string> searchFolders_;
    std::unordered_map<std::string, size_t> nameIndex_;
    std::mutex nameIndexLock_;
    std::atomic<bool> nameIndexBuilt_ = false;
};

} // namespace wf

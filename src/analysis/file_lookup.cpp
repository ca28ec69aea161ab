/*
 * Provides path helpers and a file finder that ignores case, with cached folder listings. Each
 * folder is read once into a Listing that groups its entries by lower-cased name. Find walks an
 * absolute path level by level through these listings, and FindInFolder matches a single name. The
 * search-folder index maps a lower-cased file name to the first search folder that holds it.
 * Listings live in folders_, keyed by folder path without a trailing slash (the root is the empty
 * string), and are reached through ListFolder or StoreListing under foldersLock_.
 */
#include "analysis/file_lookup.h"

#include "common/text.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace wf {

std::string ToNativeSeparators(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// For example, path "..\lib\x.pas" with base "/src/app" becomes "/src/app/../lib/x.pas", which
// normalizes to "/src/lib/x.pas". An empty or relative base is taken against the current
// directory.
std::string MakeAbsolutePath(std::string_view path, std::string_view base) {
    fs::path p(ToNativeSeparators(path));
    if (p.is_relative()) {
        fs::path b = base.empty() ? fs::current_path() : fs::path(ToNativeSeparators(base));
        if (b.is_relative()) b = fs::current_path() / b;
        p = b / p;
    }
    std::string s = p.lexically_normal().string();
    // lexically_normal keeps a trailing separator ("/a/b/" stays as it is), so it is dropped here,
    // except on the root "/" itself.
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string FolderOf(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    // A leading dot belongs to the name, so ".gitignore" has no extension. Only the last dot
    // counts: "x.tar.gz" gives ".gz".
    return (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
}

std::string WithoutExtension(std::string_view fileName) {
    std::string ext = ExtensionOf(fileName);
    return std::string(fileName.substr(0, fileName.size() - ext.size()));
}

TFileLookup::Listing TFileLookup::ReadFolder(const std::string& folder) {
    Listing listing;
    std::error_code ec;
    // The empty key stands for the root, matching the way Find and FindInFolder spell it.
    fs::directory_iterator dir(folder.empty() ? "/" : folder, ec);
    // A folder that cannot be opened gives a listing with exists false, which Match treats as
    // empty. An error part-way through keeps the entries read so far.
    if (!ec) {
        listing.exists = true;
        for (; dir != fs::directory_iterator(); dir.increment(ec)) {
            if (ec) break;
            std::string name = dir->path().filename().string();
            bool isFolder = dir->is_directory(ec);
            listing.entries[LowerCase(name)].emplace_back(std::move(name), isFolder);
        }
    }
    return listing;
}

const TFileLookup::Listing& TFileLookup::StoreListing(const std::string& folder, Listing listing) {
    // A listing read meanwhile by another thread stays: callers may already hold it.
    std::lock_guard guard(foldersLock_);
    // unordered_map keeps references to its elements valid across insertions, so the returned
    // reference stays usable after the lock is released.
    return folders_.try_emplace(folder, std::move(listing)).first->second;
}

const TFileLookup::Listing& TFileLookup::ListFolder(const std::string& folder) {
    {
        std::lock_guard guard(foldersLock_);
        auto it = folders_.find(folder);
        if (it != folders_.end()) return it->second;
    }
    // Two threads that miss the same folder may both read it; StoreListing keeps the first listing
    // and drops the second.
    return StoreListing(folder, ReadFolder(folder));
}

std::string TFileLookup::Find(const std::string& path, bool wantFolder) {
    if (path.empty() || path[0] != '/') return {};
    // Walk the path one level at a time, keeping the spelling found on disk.
    std::string resolved;
    size_t pos = 1;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        // Every level before the last must be a folder. A trailing "/" ends the walk with an empty
        // part, so "/a/b/" requires b to be a folder even in FindFile. Empty parts and "." are
        // skipped, so "/x//./y" walks x, then y.
        const bool last = next >= path.size();
        pos = next + 1;
        if (part.empty() || part == ".") {
            if (last) break;
            continue;
        }
        const Listing& listing = ListFolder(resolved);
        const std::string* match = Match(listing, part, LowerCase(part), !last || wantFolder);
        if (!match) return {};
        resolved += '/';
        resolved += *match;
    }
    // The bare path "/" resolves to the root.
    return resolved.empty() ? std::string("/") : resolved;
}

const std::string* TFileLookup::Match(const Listing& listing, const std::string& name,
                                      const std::string& lowerName, bool wantFolder) {
    if (!listing.exists) return nullptr;
    auto it = listing.entries.find(lowerName);
    if (it == listing.entries.end()) return nullptr;
    const std::string* match = nullptr;
    for (const auto& [entry, isFolder] : it->second) {
        if (isFolder != wantFolder) continue;
        if (entry == name) return &entry; // the exact spelling wins
        // When no entry has the exact spelling, the first entry of the right kind in listing order
        // is used.
        if (!match) match = &entry;
    }
    return match;
}

std::string TFileLookup::FindInFolder(const std::string& folder, const std::string& name,
                                      const std::string& lowerName) {
    std::string key = folder;
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    // The folder is normalized like the keys that Find uses, so it reuses the same cached listing.
    // The root gives "/name".
    if (key == "/") key.clear();
    const std::string* match = Match(ListFolder(key), name, lowerName, false);
    return match ? key + '/' + *match : std::string();
}

void TFileLookup::SetSearchFolders(std::vector<std::string> folders) {
    searchFolders_.clear();
    for (std::string& folder : folders) {
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder == "/") folder.clear();
        searchFolders_.push_back(std::move(folder));
    }
    nameIndex_.clear();
    nameIndexBuilt_ = false;
}

void TFileLookup::ListSearchFolders(const TOrderedRunner& run) {
    // Folders listed before are not read again; the others are read anywhere and stored here.
    std::vector<size_t> unread;
    {
        std::lock_guard guard(foldersLock_);
        for (size_t i = 0; i < searchFolders_.size(); ++i)
            if (!folders_.contains(searchFolders_[i])) unread.push_back(i);
    }
    std::vector<Listing> listings(unread.size());
    // Each read fills only its own slot, and ReadFolder touches no members, so reads may run on
    // any thread. Stores happen in order on the calling thread, under the lock.
    auto read = [&](size_t k) { listings[k] = ReadFolder(searchFolders_[unread[k]]); };
    auto store = [&](size_t k) { StoreListing(searchFolders_[unread[k]], std::move(listings[k])); };
    RunInOrder(run, unread.size(), read, store);
    BuildNameIndex();
}

void TFileLookup::BuildNameIndex() {
    // This is double-checked locking. The acquire load pairs with the release store below, so a
    // thread that sees true also sees the filled index without taking the lock.
    if (nameIndexBuilt_.load(std::memory_order_acquire)) return;
    std::lock_guard guard(nameIndexLock_);
    if (nameIndexBuilt_.load(std::memory_order_relaxed)) return;
    for (size_t i = 0; i < searchFolders_.size(); ++i)
        for (const auto& [lower, spellings] : ListFolder(searchFolders_[i]).entries)
            for (const auto& [entry, isFolder] : spellings)
                if (!isFolder) {
                    // emplace does not overwrite an existing key. If "/a" and "/b" both hold
                    // unit1.pas, the index points at "/a". Only file entries count, one per name
                    // and folder.
                    nameIndex_.emplace(lower, i); // keeps the first folder
                    break;
                }
    nameIndexBuilt_.store(true, std::memory_order_release);
}

std::string TFileLookup::FindInSearchFolders(const std::string& name,
                                             const std::string& lowerName) {
    BuildNameIndex();
    auto it = nameIndex_.find(lowerName);
    // The index only chooses the folder; FindInFolder then prefers the exact spelling within it.
    return it == nameIndex_.end() ? std::string()
                                  : FindInFolder(searchFolders_[it->second], name, lowerName);
}

std::string TFileLookup::FindFile(const std::string& path) {
    return Find(path, false);
}
std::string TFileLookup::FindFolder(const std::string& path) {
    return Find(path, true);
}

} // namespace wf

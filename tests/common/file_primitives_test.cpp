// The file primitives under what other processes do meanwhile: links planted where a temporary
// file would go, files replaced or changed before the write, other writers holding locks, and
// input that is not a regular file.
#include "common/file_lock.h"
#include "common/text_loading.h"
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

TFileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// A link where the temporary file used to be named (the file's name and the process id) is
// neither written through nor renamed over the file.
TEST(AtomicWrite, IgnoresALinkPlantedAtAPredictableTemporaryName) {
    test::TTempFolder folder("planted");
    const std::string file = folder.Write("v.pas", "old"), victim = folder.Write("victim", "mine");
    ::chmod(victim.c_str(), 0600);
    fs::create_symlink(victim, file + ".wf-tmp-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, "new", error)) << error;
    EXPECT_EQ(ReadFile(victim), "mine");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadFile(file), "new");
}

// With an expected file, the write replaces only that file with those bytes.
TEST(AtomicWrite, ReplacesOnlyTheFileThatWasRead) {
    struct Case {
        const char* name;
        void (*meanwhile)(const std::string& file);
        bool written;
    };
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, true},
        {"appended to", [](const std::string& file) { WriteFile(file, "read\nmore"); }, false},
        {"replaced by a rename",
         [](const std::string& file) {
             WriteFile(file + ".other", "read");
             fs::rename(file + ".other", file);
         },
         false},
    };
    for (const Case& c : cases) {
        test::TTempFolder folder("expected");
        const std::string file = folder.Write("a.pas", "read");
        const TExpectedFile expected{IdentityOf(file), "read"};
        c.meanwhile(file);
        const std::string before = ReadFile(file);
        std::string error;
        EXPECT_EQ(WriteFileAtomic(file, "edited", error, {.Expected = &expected}), c.written)
            << c.name;
        EXPECT_EQ(ReadFile(file), c.written ? "edited" : before) << c.name;
        if (!c.written) {
            EXPECT_NE(error.find("since it was read"), std::string::npos) << error;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << c.name;
    }
}

// Leftovers of killed writers go; a writer still at work (holding the lock on its temporary file),
// links, and other files' temporaries stay, and nothing a link names is touched.
TEST(AtomicWrite, RemovesOnlyTheLeftoversOfDeadWriters) {
    test::TTempFolder folder("leftovers");
    const std::string file = folder.Write("s.ini", "old");
    const std::string dead = folder.Write("s.ini.wf-tmp-111", "half");
    const std::string busy = folder.Write("s.ini.wf-tmp-222", "being written");
    const std::string other = folder.Write("t.ini.wf-tmp-333", "t's");
    const std::string victim = folder.Write("victim", "mine");
    const std::string link = folder.File("s.ini.wf-tmp-444");
    fs::create_symlink(victim, link);
    const int busyFd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, "new", error, {.RemoveLeftovers = true})) << error;
    ::close(busyFd);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(victim), "mine");
    EXPECT_EQ(ReadFile(file), "new");
}

// A second lock waits for the first; a writer that renamed a new file over the path meanwhile
// leaves the old lock behind, and the waiting lock ends up on the new file.
TEST(FileLock, WaitsAndFollowsAReplacedFile) {
    test::TTempFolder folder("lock");
    const std::string file = folder.Write("a.pas", "first");
    auto first = std::make_unique<TFileLock>(file);
    ASSERT_TRUE(first->Locked()) << first->Error();
    std::atomic<bool> locked = false;
    TFileIdentity second;
    std::thread waiter([&] {
        TFileLock lock(file);
        second = lock.Identity();
        locked = lock.Locked();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(locked);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, "second", error)) << error;
    first.reset();
    waiter.join();
    EXPECT_TRUE(locked);
    EXPECT_EQ(second, IdentityOf(file));
}

// Only regular files are read, and only up to the limit, however the size is learnt.
TEST(ReadFile, RefusesWhatIsNotARegularFileAndWhatIsTooLarge) {
    ::alarm(20); // a read that waits for a writer ends the test instead of hanging it
    test::TTempFolder folder("read-kinds");
    const std::string fifo = folder.File("f.pas");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        uint64_t limit;
        std::string error; // empty: read
    };
    const Case cases[] = {
        {fifo, kMaxSourceFileBytes, "not a regular file (a named pipe)"},
        {"/dev/zero", kMaxSourceFileBytes, "not a regular file (a character device)"},
        {folder.Write("ten", "0123456789"), 10, ""},
        {folder.File("ten"), 9, "larger than 9 bytes"},
        // No size beforehand: the limit holds while reading.
        {"/proc/self/status", 16, "larger than 16 bytes"},
    };
    for (const Case& c : cases) {
        std::string bytes, error;
        EXPECT_EQ(ReadFileBytes(c.path, bytes, error, c.limit), c.error.empty()) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
        LoadResult loaded = LoadTextFile(c.path, c.limit);
        EXPECT_EQ(loaded.decoded.has_value(), c.error.empty()) << c.path;
    }
    // So does the lock, which opens the file before it is read.
    TFileLock lock(fifo);
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(lock.Error(), "not a regular file (a named pipe)");
    ::alarm(0);
}

} // namespace
} // namespace wf

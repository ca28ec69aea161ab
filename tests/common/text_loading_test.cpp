/*
 * Tests reading, decoding, encoding and atomically writing source files. DecodeSourceBytes picks
 * UTF-16 or a UTF-8 mark from the leading bytes and falls back to Windows-1252 when the bytes are
 * not UTF-8. It returns UTF-8 text, the encoding found and a reason for anything it could not
 * decode. EncodeSourceText turns that text and encoding back into the bytes that were read.
 * WriteFileAtomic and TAtomicFileWriter replace a file only on success or commit, through links
 * and keeping mode and owner, and leave no temporary behind.
 */
#include "common/text_loading.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

TEST(TextLoading, DecodesEachEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
        SourceEncoding encoding;
    };
    // Any byte-order mark is dropped from the text but kept as the encoding. In the UTF-16 cases
    // 0xC4 becomes U+00C4, the UTF-8 bytes C3 84; in the last case 0xE4 becomes 'ä'.
    const Case cases[] = {
        {"unit A;", "unit A;", SourceEncoding::Utf8},
        {"\xEF\xBB\xBFunit \xC3\x84;", "unit \xC3\x84;", SourceEncoding::Utf8Bom},
        {std::string("\xFF\xFEu\0\xC4\0", 6), "u\xC3\x84", SourceEncoding::Utf16LE},
        {std::string("\xFE\xFF\0u\0\xC4", 6), "u\xC3\x84", SourceEncoding::Utf16BE},
        // Not valid UTF-8: legacy ANSI, where 0x80 is the euro sign.
        {"x := '\x80\xE4';", "x := '\xE2\x82\xAC\xC3\xA4';", SourceEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        DecodedText d = DecodeSourceBytes(c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.encoding, c.encoding);
    }
}

TEST(TextLoading, SurrogatePairsAndLoneSurrogates) {
    // U+1F600 as a pair, then a lone high surrogate.
    std::string bytes("\xFF\xFE\x3D\xD8\x00\xDE\x3D\xD8", 8);
    // After the FF FE mark, 3D D8 00 DE read as 0xD83D 0xDE00 and join into U+1F600, four UTF-8
    // bytes. The closing 0xD83D has no partner and becomes U+FFFD, EF BF BD.
    DecodedText d = DecodeSourceBytes(bytes);
    EXPECT_EQ(d.text, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_EQ(d.lossReason, "line 1 holds a lone UTF-16 surrogate (0xD83D)");
    // What could not be decoded is named, so that nobody writes the text back unawares.
    EXPECT_EQ(DecodeSourceBytes(std::string("\xFF\xFEx\0\n", 5)).lossReason,
              "the UTF-16 text ends in an odd byte");
    // A complete big-endian pair loses nothing, so the reason is empty.
    EXPECT_EQ(DecodeSourceBytes(std::string("\xFE\xFF\0x\xD8\x3D\xDE\x00", 8)).lossReason, "");
}

TEST(TextLoading, MissingFileGivesReasonAndAtomicWriteReplaces) {
    // A file that cannot be opened yields no decoded text, only a reason.
    auto r = LoadTextFile("/nonexistent/x.pas");
    EXPECT_FALSE(r.decoded);
    EXPECT_FALSE(r.error.empty());

    test::TTempFolder folder("text-loading");
    const std::filesystem::path dir = folder.Path();
    std::string path = (dir / "a.pas").string();
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(path, "one", err)) << err;
    ASSERT_TRUE(WriteFileAtomic(path, "two", err)) << err;
    auto loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.decoded);
    EXPECT_EQ(loaded.decoded->text, "two");
    // One entry is left: the second write replaced the file rather than adding one, and no
    // temporary remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(TextLoading, AtomicWriterWritesPiecesOfAnySizeOnlyOnCommit) {
    test::TTempFolder folder("atomic-writer");
    const std::string path = folder.Path() + "/out.txt";
    std::string err, read;
    ASSERT_TRUE(WriteFileAtomic(path, "old", err)) << err;
    std::string expected;
    {
        TAtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(path, err)) << err;
        // The sizes include zero and both sides of 65536. Each piece is filled with a letter
        // chosen by its size, so a piece that lands out of place changes the result.
        for (size_t size : {0, 1, 7, 65535, 65536, 65537, 300000, 3}) {
            std::string piece(size, static_cast<char>('a' + size % 26));
            writer.Write(piece);
            expected += piece;
        }
        ASSERT_TRUE(ReadFileBytes(path, read, err)) << err;
        EXPECT_EQ(read, "old"); // nothing shows before the commit
        ASSERT_TRUE(writer.Commit(err)) << err;
    }
    ASSERT_TRUE(ReadFileBytes(path, read, err)) << err;
    EXPECT_EQ(read, expected);
    {
        // This writer is destroyed without Commit. The file keeps its committed text and the
        // folder still holds a single entry.
        TAtomicFileWriter abandoned;
        ASSERT_TRUE(abandoned.Open(path, err)) << err;
        abandoned.Write("never");
    }
    ASSERT_TRUE(ReadFileBytes(path, read, err)) << err;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(TextLoading, ReadsEveryByteOfFilesOfAnySize) {
    test::TTempFolder folder("read-sizes");
    // The sizes fall on each side of 4096 and past one MiB. The pattern repeats every 23 bytes, so
    // a dropped or repeated block shows up in the comparison.
    for (size_t size : {0, 1, 4095, 4096, 4097, 100000, (1 << 20) + 3}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
        const std::string path = folder.Path() + "/f" + std::to_string(size);
        std::ofstream(path, std::ios::binary) << bytes;
        std::string read, error;
        ASSERT_TRUE(ReadFileBytes(path, read, error)) << error;
        EXPECT_EQ(read, bytes) << size;
    }
}

TEST(TextLoading, ReadsFilesWhoseSizeIsNotKnownBeforehandAndRefusesFolders) {
    // The system's files report no size, yet have text: read to the end all the same.
    std::string read, error;
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", read, error)) << error;
    EXPECT_EQ(read.rfind("Name:", 0), 0u) << read;
    EXPECT_EQ(read.back(), '\n');
    // A folder is refused, and the reason is the system's text for that error.
    EXPECT_FALSE(ReadFileBytes("/", read, error));
    EXPECT_EQ(error, "Is a directory");
}

TEST(TextLoading, EncodesBackToTheBytesThatWereRead) {
    const std::string inputs[] = {
        "unit A;",
        "\xEF\xBB\xBFunit \xC3\x84; // \xE2\x82\xAC",
        std::string("\xFF\xFEu\0\xC4\0\x3D\xD8\x00\xDE\r\0\n\0", 14),
        std::string("\xFE\xFF\0u\0\xC4\xD8\x3D\xDE\x00", 10),
        // Every byte that Windows-1252 gives a meaning to, and the five it leaves undefined.
        "x := '\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xE4\xFF';",
        // A UTF-8 mark before bytes that are not UTF-8: the text is Windows-1252, the mark stays.
        "\xEF\xBB\xBFx := '\xE4';",
    };
    // Each input is decoded and then encoded with the encoding it was found in. A mismatch is
    // reported with that encoding's name.
    for (const std::string& bytes : inputs) {
        DecodedText d = DecodeSourceBytes(bytes);
        std::string written, error;
        ASSERT_TRUE(EncodeSourceText(d.text, d.encoding, written, error)) << error;
        EXPECT_EQ(written, bytes) << EncodingName(d.encoding);
    }
}

TEST(TextLoading, RefusesCharactersTheEncodingCannotHold) {
    std::string written, error;
    // U+03A9 sits on the second line, after the CRLF, and has no Windows-1252 byte. Encoding
    // fails, and the error names the line, the code point and the encoding.
    EXPECT_FALSE(
        EncodeSourceText("a\r\nb := '\xCE\xA9';", SourceEncoding::Windows1252, written, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find("U+03A9"), std::string::npos) << error;
    EXPECT_NE(error.find("Windows-1252"), std::string::npos) << error;
    // UTF-16 holds everything.
    EXPECT_TRUE(EncodeSourceText("\xCE\xA9", SourceEncoding::Utf16LE, written, error));
    // The mark FF FE comes first, then U+03A9 with its low byte first.
    EXPECT_EQ(written, std::string("\xFF\xFE\xA9\x03", 4));
}

TEST(TextLoading, AtomicWriteGoesThroughLinksAndKeepsOwnerAndMode) {
    namespace fs = std::filesystem;
    test::TTempFolder folder("links");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "real");
    const std::string target = (dir / "real" / "a.pas").string();
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    // Only root may change the owner. Giving the file an owner other than root's shows whether the
    // replacement keeps it or takes the writer's.
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    // A relative link to a link: both stay links and the file they lead to gets the text.
    fs::create_symlink("real/a.pas", dir / "first.pas");
    // The chain is second.pas to first.pas to real/a.pas, each link relative to dir.
    fs::create_symlink("first.pas", dir / "second.pas");
    std::string err;
    ASSERT_TRUE(WriteFileAtomic((dir / "second.pas").string(), "new", err)) << err;
    EXPECT_TRUE(fs::is_symlink(dir / "second.pas"));
    EXPECT_TRUE(fs::is_symlink(dir / "first.pas"));
    EXPECT_EQ(LoadTextFile(target).decoded->text, "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The 0640 mode set before the write must survive it.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1); // no temporary left
}

} // namespace wf

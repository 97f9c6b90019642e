// The file layer under hostile conditions: the reader refuses anything but a
// regular file of a sane size without blocking, and the atomic writer, with
// each of its system calls failed in turn (EIO, ENOSPC) or taking short
// writes, keeps the old file whole and reports every failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/files_faults.h"
#include "support/headless_game.h"
#include "support/test_files.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class FileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDirectory("joyful-files-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string read(const std::string& path) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(readFile(path, bytes, FileKind::Any)) << path;
        return std::string(bytes.begin(), bytes.end());
    }
    // Everything in the folder but the named files: leftovers of a write.
    std::vector<std::string> strays(const std::vector<std::string>& expected) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
        }
        return out;
    }
    std::string dir;  // ends with '/'
};

}  // namespace

TEST_F(FileFaultsTest, ReaderRefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string fifo = dir + "pipe.png", folder = dir + "folder.png", link = dir + "link.png",
                      socketPath = dir + "socket.png", big = dir + "big.xml", plain = dir + "plain.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    ASSERT_TRUE(testsupport::WriteFile(plain, {'o', 'k'}));
    fs::create_symlink(plain, link);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Sparse: claims more than the store's cap without taking the disk.
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(maxFileBytes(FileKind::Store)) + 1), 0);
        ::close(fd);
    }

    struct Case {
        std::string path;
        FileKind kind;
        std::string why;
    };
    const Case cases[] = {
        {fifo, FileKind::Picture, "a pipe"},
        {folder, FileKind::Picture, "a directory"},
        {link, FileKind::Picture, "a symbolic link"},
        {socketPath, FileKind::Picture, "open: No such device or address"},
        {"/dev/zero", FileKind::Sound, "a device"},
        {big, FileKind::Store, "2097153 bytes, over the limit of 2097152"},
        {dir + "absent.png", FileKind::Picture, "open: No such file or directory"},
        {"", FileKind::Any, "no file name"},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<unsigned char> bytes{1, 2, 3};
        std::string why;
        EXPECT_FALSE(readFile(c.path, bytes, c.kind, &why));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(why, c.why);
    }
    // Nothing above waited for a writer (a blocking open of the pipe would
    // hang this test until its time-out, not merely slow it).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ::close(listener);

    // The same big file is fine as a picture, and a plain one reads whole.
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(readFile(big, bytes, FileKind::Picture));
    EXPECT_EQ(bytes.size(), maxFileBytes(FileKind::Store) + 1);
    EXPECT_EQ(read(plain), "ok");
}

TEST_F(FileFaultsTest, ReaderReportsAFailedRead) {
    const std::string path = dir + "a.plist";
    ASSERT_TRUE(testsupport::WriteFile(path, testsupport::Bytes(100000, 'x')));
    FaultyFileCalls faults;
    faults.failAt(FileCall::Read, 1, FileFault::Io);
    std::vector<unsigned char> bytes;
    std::string why;
    EXPECT_FALSE(readFile(path, bytes, FileKind::Particles, &why));
    EXPECT_EQ(why, "read: Input/output error");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileFaultsTest, NamesFromDataFilesStayInsideTheirFolder) {
    const struct {
        const char* name;
        bool contained;
    } cases[] = {
        {"fire.png", true},        {"sub/fire.png", true},     {"..fire.png", true},  {"a/..b/c.png", true},
        {"", false},               {"/etc/passwd", false},     {"..", false},         {"../fire.png", false},
        {"a/../../b.png", false},  {"a/..", false},            {"//x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isContainedName(c.name), c.contained) << c.name;
    EXPECT_FALSE(isContainedName(std::string("a\0b", 3)));
}

// Every call the writer makes, failed in turn with each error: a failure
// before the rename keeps the old file exactly and leaves no temporary; one
// after it (syncing the folder) leaves the complete new file. Every failure
// is reported, and the next write succeeds.
TEST_F(FileFaultsTest, EachFailedCallOfTheWriterKeepsTheOldFileAndIsReported) {
    const std::string path = dir + "target.xml";
    const std::string before = "old content\n", after(70000, 'n');
    ASSERT_TRUE(writeFileAtomically(path, before));

    // The calls of one write, counted on a run without faults.
    int counts[size_t(FileCall::Count)] = {};
    {
        FaultyFileCalls counter;
        ASSERT_TRUE(writeFileAtomically(path, before));
        for (int call = 0; call < int(FileCall::Count); ++call) counts[call] = counter.calls(FileCall(call));
    }
    EXPECT_EQ(counts[size_t(FileCall::Rename)], 1);
    EXPECT_EQ(counts[size_t(FileCall::Sync)], 2);  // the file, then the folder

    int runs = 0;
    for (FileFault fault : {FileFault::Io, FileFault::NoSpace}) {
        for (int call = 0; call < int(FileCall::Count); ++call) {
            if (FileCall(call) == FileCall::Unlink) continue;  // only cleans up after a failure
            for (int nth = 0; nth < counts[call]; ++nth) {
                SCOPED_TRACE(std::string(fileCallName(FileCall(call))) + " #" + std::to_string(nth) + " " +
                             fileFaultName(fault));
                ++runs;
                ASSERT_TRUE(writeFileAtomically(path, before));
                std::string why;
                bool ok;
                {
                    FaultyFileCalls faults;
                    faults.failAt(FileCall(call), nth, fault);
                    ok = writeFileAtomically(path, after, &why);
                    EXPECT_EQ(faults.failed(), 1);
                }
                EXPECT_FALSE(ok);
                EXPECT_NE(why.find(fault == FileFault::Io ? "Input/output error" : "No space left on device"),
                          std::string::npos)
                    << why;
                // The folder's open, sync and close come after the rename: the
                // new file is in place, only its durability is in doubt.
                const bool afterRename = (FileCall(call) == FileCall::Open || FileCall(call) == FileCall::Sync ||
                                          FileCall(call) == FileCall::Close) &&
                                         nth == counts[call] - 1;
                const std::string now = read(path);
                EXPECT_TRUE(now == (afterRename ? after : before)) << now.size() << " bytes";
                EXPECT_EQ(strays({"target.xml"}), std::vector<std::string>{});
                ASSERT_TRUE(writeFileAtomically(path, after));
                EXPECT_TRUE(read(path) == after);
            }
        }
    }
    EXPECT_GE(runs, 2 * 5);
}

TEST_F(FileFaultsTest, ShortWritesStillWriteEverything) {
    const std::string path = dir + "short.bin";
    std::string data;
    for (int i = 0; i < 100000; ++i) data.push_back(char(i * 7));
    FaultyFileCalls faults;
    faults.failAll(FileCall::Write, FileFault::ShortWrite);
    ASSERT_TRUE(writeFileAtomically(path, data));
    EXPECT_GT(faults.calls(FileCall::Write), 10);
    EXPECT_TRUE(read(path) == data);
}

TEST_F(FileFaultsTest, AFullDiskPartWayThroughKeepsTheOldFile) {
    const std::string path = dir + "full.bin";
    ASSERT_TRUE(writeFileAtomically(path, std::string("previous")));
    FaultyFileCalls faults;
    faults.failAt(FileCall::Write, 0, FileFault::ShortWrite);
    faults.failAt(FileCall::Write, 1, FileFault::NoSpace);
    std::string why;
    EXPECT_FALSE(writeFileAtomically(path, std::string(5000, 'z'), &why));
    EXPECT_EQ(why, "write: No space left on device");
    EXPECT_EQ(read(path), "previous");
    EXPECT_EQ(strays({"full.bin"}), std::vector<std::string>{});
}

TEST_F(FileFaultsTest, WriterNeverWritesThroughALinkOrAPlantedName) {
    const std::string path = dir + "prefs.xml";
    const std::string victim = dir + "victim";
    ASSERT_TRUE(testsupport::WriteFile(victim, {'v'}));
    // Links under the names a writer might pick, and the target itself a link.
    fs::create_symlink(victim, path + ".tmp");
    fs::create_symlink(victim, path + ".partial");
    fs::create_symlink(victim, path);
    ASSERT_TRUE(writeFileAtomically(path, std::string("new")));
    EXPECT_EQ(read(victim), "v");
    EXPECT_FALSE(fs::is_symlink(path));  // the link itself was replaced
    EXPECT_EQ(read(path), "new");
    // A folder that cannot take the file: reported, nothing else made.
    std::string why;
    EXPECT_FALSE(writeFileAtomically(dir + "absent/x.png", std::string("x"), &why));
    EXPECT_EQ(why, "create: No such file or directory");
}

TEST_F(FileFaultsTest, FoldersAreMadeWithTheFoldersAboveThemOrTheReasonIsGiven) {
    EXPECT_TRUE(makeDirectories(dir + "a/b/c"));
    EXPECT_TRUE(fs::is_directory(dir + "a/b/c"));
    EXPECT_TRUE(makeDirectories(dir + "a/b/c"));  // already there
    ASSERT_TRUE(testsupport::WriteFile(dir + "plain", {'p'}));
    std::string why;
    EXPECT_FALSE(makeDirectories(dir + "plain/sub", &why));
    EXPECT_EQ(why, "create: Not a directory");
}

TEST_F(FileFaultsTest, StaleTemporariesOfAKilledWriterAreRemoved) {
    const std::string path = dir + "prefs.xml";
    const std::string prefix = temporaryPrefix(path);
    EXPECT_EQ(prefix, dir + ".prefs.xml.");
    ASSERT_TRUE(testsupport::WriteFile(prefix + "abcdEFG1", {'x'}));
    ASSERT_TRUE(testsupport::WriteFile(prefix + "short", {'x'}));      // not a name the writer makes
    ASSERT_TRUE(testsupport::WriteFile(dir + "other.xml", {'x'}));
    fs::create_symlink(dir + "other.xml", prefix + "linkLINK");  // a link is not ours either
    EXPECT_EQ(removeStaleTemporaries(path), 1);
    EXPECT_FALSE(fs::exists(prefix + "abcdEFG1"));
    EXPECT_TRUE(fs::exists(prefix + "short"));
    EXPECT_TRUE(fs::exists(dir + "other.xml"));
    EXPECT_TRUE(fs::is_symlink(prefix + "linkLINK"));
}

// The preferences file under hostile conditions: values read as the Android
// host reads them, foreign entries kept exactly and compactly, files nested
// too deep treated as corrupt, a flush failed at each system call, a second
// copy of the game on the same folder, links and pipes planted in the
// store's place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/core/files_faults.h"
#include "engine/store/key_value_store.h"
#include "support/headless_game.h"
#include "support/test_files.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, KeyValueStore::Value>;

// The exact first line serializePreferences is expected to write, single quotes and closing
// newline included. Inputs built with mapOf start with it too, so tests can compare whole files
// byte for byte.
const std::string kDeclaration = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

// Each test gets its own directory and a captured log. The log is shared by the whole process, so
// capture is switched on before and off after each test, and tests that compare events clear it
// first where earlier calls may have logged.
class HostileStoreTest : public ::testing::Test {
protected:
    // File names are appended straight to dir, here and in the tests, so dir has to end in a
    // separator.
    void SetUp() override {
        dir = testsupport::MakeTempDirectory("joyful-hostile-store-");
        ASSERT_FALSE(dir.empty());
        path = dir + KeyValueStore::kFileName;
        eventLog().setCapture(true);
        eventLog().clearCaptured();
    }
    void TearDown() override {
        eventLog().setCapture(false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& file, const std::string& text) {
        ASSERT_TRUE(testsupport::WriteFile(file, testsupport::bytesOf(text)));
    }
    // The result of readFile is not checked, so a failed read shows only in the text the caller
    // compares.
    static std::string read(const std::string& file) {
        std::vector<unsigned char> bytes;
        readFile(file, bytes, FileKind::Any);
        return std::string(bytes.begin(), bytes.end());
    }
    // Drops each captured line up to and including its first space, so tests compare only the
    // message after it. A line without a space is kept whole, because npos + 1 wraps to 0.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& line : eventLog().captured()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    std::string dir, path;
};

// Entries bring their own indentation and line ends; nothing is added between them and the closing
// tag.
std::string mapOf(const std::string& entries) { return kDeclaration + "<map>\n" + entries + "</map>\n"; }

}  // namespace

TEST(HostilePreferences, ValuesReadAsTheHostReadsThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* entry;
        // The type of the literal matters: true picks the bool alternative and 2.5f the float one.
        // The finite numbers are exact in binary, so plain equality works: 0x1.8p1 is 1.5 times 2,
        // hence 3. 1e99 fits a double but not a float, -1e999 fits neither, and both must end as
        // infinity, while 1e-999 must sink to zero.
        KeyValueStore::Value value;
    } cases[] = {
        {"<boolean name=\"k\" value=\"TRUE\" />", true},
        {"<boolean name=\"k\" value=\"True\" />", true},
        {"<boolean name=\"k\" value=\"yes\" />", false},
        {"<boolean name=\"k\" value=\"\" />", false},
        {"<boolean name=\"k\" value=\" true\" />", false},
        {"<boolean name=\"k\" />", false},
        {"<float name=\"k\" value=\" 2.5 \" />", 2.5f},
        {"<float name=\"k\" value=\"+1.5\" />", 1.5f},
        {"<float name=\"k\" value=\"1.5f\" />", 1.5f},
        {"<float name=\"k\" value=\"2D\" />", 2.0f},
        {"<float name=\"k\" value=\".5\" />", 0.5f},
        {"<float name=\"k\" value=\"5.\" />", 5.0f},
        {"<float name=\"k\" value=\"0x1.8p1\" />", 3.0f},
        {"<float name=\"k\" value=\"1e99\" />", inf},
        {"<float name=\"k\" value=\"-1e999\" />", -inf},
        {"<float name=\"k\" value=\"1e-999\" />", 0.0f},
        {"<float name=\"k\" value=\"-Infinity\" />", -inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Values out;
        ASSERT_TRUE(parsePreferences(mapOf(c.entry), out));
        ASSERT_EQ(out.count("k"), 1u);
        // Checked before the values are read, because std::get throws when the variant holds the
        // other alternative.
        ASSERT_EQ(out.at("k").index(), c.value.index());
        if (std::holds_alternative<bool>(c.value)) EXPECT_EQ(std::get<bool>(out.at("k")), std::get<bool>(c.value));
        else EXPECT_EQ(std::get<float>(out.at("k")), std::get<float>(c.value));
    }
    // NaN is tested apart from the table because it never compares equal, not even to itself.
    float nan = 0;
    EXPECT_TRUE(parsePreferenceFloat("-NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    // What the host refuses (and with it the whole file).
    for (const char* value : {"inf", "nan", "1,5", "0x1.8", "1e", "--1", "f", "", " "}) {
        // f stays unset since only the return value counts. Among the refused are a decimal comma,
        // a hexadecimal number without its p exponent, an exponent without digits, and a suffix
        // with no number before it.
        float f;
        EXPECT_FALSE(parsePreferenceFloat(value, f)) << value;
    }
}

// Only flag is an entry the store understands, so it alone lands in values. The other seven,
// including the boolean without a name, are handed back as text in the order they were read.
TEST(HostilePreferences, ForeignEntriesAreKeptExactlyAndCompactly) {
    const std::string text = mapOf(
        "    <string name=\"s\">a &amp; b &#10; &lt;c&gt;</string>\n"
        "    <string name='q'>say \"hi\"</string>\n"
        "    <int name='quote\"d' value='1' />\n"
        "    <string name=\"raw\"><![CDATA[<not> & markup]]></string>\n"
        "    <string name=\"spaces\">   </string>\n"
        "    <boolean value=\"true\" />\n"  // the host reads it under no name
        "    <set name=\"tags\">\n        <string>x</string>\n        <string>y</string>\n    </set>\n"
        "    <boolean name=\"flag\" value=\"TRUE\" />\n");
    Values values;
    std::vector<std::string> others;
    ASSERT_TRUE(parsePreferences(text, values, &others));
    EXPECT_EQ(values.size(), 1u);
    // Markup is normalised but content is not. Attributes come back in double quotes, so the quote
    // inside quote"d has to become &quot;, and the line breaks between the children of the set are
    // dropped. The three spaces that are the whole value of spaces stay, and so do the CDATA
    // section and the &#10; reference.
    EXPECT_EQ(others, (std::vector<std::string>{
                          "<string name=\"s\">a &amp; b &#10; &lt;c&gt;</string>",
                          "<string name=\"q\">say \"hi\"</string>",
                          "<int name=\"quote&quot;d\" value=\"1\"/>",
                          "<string name=\"raw\"><![CDATA[<not> & markup]]></string>",
                          "<string name=\"spaces\">   </string>",
                          "<boolean value=\"true\"/>",
                          "<set name=\"tags\"><string>x</string><string>y</string></set>",
                      }));
    const std::string written = serializePreferences(values, &others);
    // Understood values come first, then the foreign entries in their old order, so flag moves
    // from the last place to the first and its TRUE becomes true.
    EXPECT_EQ(written, mapOf("    <boolean name=\"flag\" value=\"true\" />\n"
                             "    <string name=\"s\">a &amp; b &#10; &lt;c&gt;</string>\n"
                             "    <string name=\"q\">say \"hi\"</string>\n"
                             "    <int name=\"quote&quot;d\" value=\"1\"/>\n"
                             "    <string name=\"raw\"><![CDATA[<not> & markup]]></string>\n"
                             "    <string name=\"spaces\">   </string>\n"
                             "    <boolean value=\"true\"/>\n"
                             "    <set name=\"tags\"><string>x</string><string>y</string></set>\n"));
    // Written again, nothing changes.
    Values again;
    std::vector<std::string> againOthers;
    ASSERT_TRUE(parsePreferences(written, again, &againOthers));
    EXPECT_EQ(serializePreferences(again, &againOthers), written);
    // Only foreign entries: still one map.
    EXPECT_EQ(serializePreferences({}, &others).rfind(kDeclaration + "<map>\n    <string name=\"s\">", 0), 0u);
}

// Deep nesting was written back with one more level of indentation a line:
// a 40 KB file grew to tens of megabytes in one flush. Past the depth cap the
// file is corrupt; up to it, what is written is no larger than what was read.
TEST_F(HostileStoreTest, DeeplyNestedFilesAreCorruptAndNothingGrows) {
    // Wraps depth sets inside the set named deep, which itself sits in the map, so the elements
    // stand depth + 2 levels deep. The boolean a comes first, so it has already been passed when
    // the parser reaches the nesting.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<set>";
            close = "</set>" + close;
        }
        return mapOf("    <boolean name=\"a\" value=\"true\" />\n    <set name=\"deep\">" + open + "x" + close +
                     "</set>\n");
    };
    const std::string bomb = nested(5000);
    // A refused parse must leave the caller's map alone. Had a been stored before the depth was
    // found to be too great, the size would be 2.
    Values values{{"untouched", true}};
    EXPECT_FALSE(parsePreferences(bomb, values));
    EXPECT_EQ(values.size(), 1u);
    write(path, bomb);
    {
        KeyValueStore store;
        store.open(path);
        EXPECT_TRUE(store.values().empty());
        // The refused file is kept byte for byte under the new name, while the store itself starts
        // empty.
        EXPECT_EQ(read(path + ".corrupt"), bomb);
        store.setBoolForKey("a", true);
        ASSERT_TRUE(store.flush());
        // Only the new entry may be written. Had the nesting been carried over, its 5000 pairs of
        // set tags alone would take 55000 bytes.
        EXPECT_LT(read(path).size(), 200u);
    }

    // Just inside the cap (the map and the outer set count too).
    const std::string deepest = nested(KeyValueStore::kMaxDepth - 3);
    // Map, outer set and inner sets make kMaxDepth - 1 levels here and are accepted; the next line
    // adds one level and is refused.
    ASSERT_TRUE(parsePreferences(deepest, values));
    EXPECT_FALSE(parsePreferences(nested(KeyValueStore::kMaxDepth - 2), values));
    write(path, deepest);
    size_t size = 0;
    // Each round opens the file the previous one left, so growth would add up. The first round has
    // no earlier size and is held only to the length of the input; from the second on the size
    // must not move at all.
    for (int flush = 0; flush < 3; ++flush) {
        KeyValueStore store;
        store.open(path);
        EXPECT_TRUE(store.getBoolForKey("a"));
        ASSERT_TRUE(store.flush());
        const size_t now = read(path).size();
        EXPECT_LE(now, deepest.size());
        if (flush > 0) {
            EXPECT_EQ(now, size);
        }
        size = now;
    }
}

// Starts from a file holding 0.75, then tries to replace it with 2.0 in ten runs, one for each
// pairing of a failing call with a kind of error. The old number must survive every run, so each
// starts from the same file.
TEST_F(HostileStoreTest, EachFailedCallOfAFlushKeepsTheOldFileAndIsReported) {
    {
        KeyValueStore store;
        store.open(path);
        store.setFloatForKey("AdScaleRatio", 0.75f);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = read(path);
    for (FileCall call : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Close, FileCall::Rename}) {
        for (FileFault fault : {FileFault::Io, FileFault::NoSpace}) {
            SCOPED_TRACE(std::string(fileCallName(call)) + " " + fileFaultName(fault));
            KeyValueStore store;
            store.open(path);
            store.setFloatForKey("AdScaleRatio", 2.0f);
            // Cleared after the set, which logs a line of its own, so that what is captured next
            // comes from the flush alone.
            eventLog().clearCaptured();
            bool flushed;
            {
                // The faults live only in this inner scope, so the checks below, which open and
                // read files themselves, run after the object is gone. The result is declared
                // outside to outlast it.
                FaultyFileCalls faults;
                faults.failAt(call, 0, fault);
                flushed = store.flush();
            }
            EXPECT_FALSE(flushed);
            const std::vector<std::string> lines = events();
            // An assertion rather than an expectation, because the two lines are indexed next.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "flush");
            // Only the beginning is compared, as the reason after the path differs with the fault.
            EXPECT_EQ(lines[1].rfind("log store file could not be written: " + path + ": ", 0), 0u) << lines[1];
            EXPECT_EQ(read(path), before);
            // The failed store still holds 2.0 in memory, so a fresh one has to show what the file
            // says.
            KeyValueStore reader;
            reader.open(path);
            EXPECT_EQ(reader.getFloatForKey("AdScaleRatio"), 0.75f);
        }
    }
    // Nothing was left beside the file, and the store writes again.
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Only the store and its lock file may remain. A temporary file from one of the ten failed
        // flushes, or a copy moved aside, would fail here.
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == KeyValueStore::kFileName || name == std::string(KeyValueStore::kFileName) + ".lock")
            << name;
    }
    KeyValueStore store;
    store.open(path);
    store.setFloatForKey("AdScaleRatio", 2.0f);
    EXPECT_TRUE(store.flush());
}

// A second copy of the game (another process) on the same folder reads the
// store but never writes it, says so, and reports its flushes as failed.
TEST_F(HostileStoreTest, ASecondCopyOnTheSameFolderIsLockedOut) {
    {
        KeyValueStore store;
        store.open(path);
        store.setBoolForKey("first", true);
        ASSERT_TRUE(store.flush());
    }
    // Two pipes keep the processes in step without sleeping. The child sends one byte through
    // ready once its store is open; nothing is ever written to release, whose closing is the
    // signal to leave.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // Text still buffered at the fork would be copied into the child along with the rest of its
    // memory.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on every path, so it never returns into the test, where TearDown
    // would remove the directory the parent is still using. It makes no assertions either: it
    // reports through the byte and the parent judges.
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);  // so that the parent's close ends the wait
        // Has to stay alive until the read below returns, since the parent's checks depend on this
        // process holding the store.
        KeyValueStore holder;
        holder.open(path);
        char byte = holder.writable() ? 'w' : 'r';
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        ::read(release[0], &byte, 1);  // until the parent is done
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // Blocks until the child has opened the store. If the child dies first, the read returns 0
    // instead of hanging, because the parent has closed its own copy of the writing end.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'w');

    const std::string before = read(path);
    {
        eventLog().clearCaptured();
        KeyValueStore second;
        second.open(path);
        EXPECT_FALSE(second.writable());
        EXPECT_TRUE(second.getBoolForKey("first"));  // it still reads
        second.setBoolForKey("second", true);
        EXPECT_FALSE(second.flush());
        // The notice comes at opening, before anything is written. The set is still accepted and
        // logged, and only the flush is refused, with the same reason as the notice.
        EXPECT_EQ(events(), (std::vector<std::string>{
                                "log store file " + path +
                                    " is not written by this copy of the game: in use by another copy of the game",
                                "store second true", "flush",
                                "log store file could not be written: " + path +
                                    ": in use by another copy of the game"}));
        EXPECT_EQ(read(path), before);
    }

    // Once the first copy is gone, the next one writes.
    ::close(release[1]);
    int status = 0;
    // Closing the pipe only asks the child to leave. Waiting for its exit makes sure it no longer
    // holds the store when the next one opens.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    KeyValueStore next;
    next.open(path);
    EXPECT_TRUE(next.writable());
    next.setBoolForKey("second", true);
    EXPECT_TRUE(next.flush());
    // Inside one process the same file may be opened twice.
    KeyValueStore again;
    // next is still open at this point, so a lock that also shut out its own process would fail
    // here. The value read is the one next has just flushed.
    again.open(path);
    EXPECT_TRUE(again.writable());
    EXPECT_TRUE(again.getBoolForKey("second"));
}

// A link, a pipe or a folder in the store's place: read without following
// or blocking, moved aside (its target untouched), and the store goes on.
TEST_F(HostileStoreTest, SomethingPlantedInTheStoresPlaceIsMovedAside) {
    // Holds a key the store's own file never has. Reading stolen as true would mean the link had
    // been followed, and a change in this text would mean something had been written through it.
    const std::string victim = dir + "victim.xml";
    const std::string victimText = mapOf("    <boolean name=\"stolen\" value=\"true\" />\n");
    write(victim, victimText);
    const struct {
        const char* what;
        std::function<void()> plant;
        // The words expected in brackets in the log. For the oversized file, 3 << 20 gives the
        // 3145728 bytes named there; it is written with one byte first because truncate needs an
        // existing file.
        std::string reason;
    } cases[] = {
        {"link", [&] { fs::create_symlink(victim, path); }, "a symbolic link"},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "a pipe"},
        {"folder", [&] { fs::create_directory(path); }, "a directory"},
        {"huge", [&] { ASSERT_EQ(::truncate((write(path, "x"), path).c_str(), 3 << 20), 0); },
         "3145728 bytes, over the limit of 2097152"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        eventLog().clearCaptured();
        KeyValueStore store;
        store.open(path);
        EXPECT_FALSE(store.getBoolForKey("stolen"));
        // What earlier cases moved aside stays in the directory, so each case needs a new name:
        // .corrupt, then .corrupt.1, .corrupt.2 and .corrupt.3.
        const std::string aside = path + ".corrupt" + (index == 0 ? "" : "." + std::to_string(index));
        EXPECT_EQ(events(), (std::vector<std::string>{"log store file was unreadable (" + c.reason +
                                                      ") and was moved aside to " + aside}));
        // symlink_status looks at the link itself, so this asks whether the planted thing was
        // moved, not whether its target exists.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        store.setBoolForKey("mine", true);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(read(victim), victimText);
        // Frees the name for the next case: creating a link or a pipe fails where a file already
        // stands.
        fs::remove(path);
        ++index;
    }
}

// The leftover is recognised by its prefix alone, as no store file exists beside it. The empty log
// shows that neither the removal nor the missing store is reported.
TEST_F(HostileStoreTest, OpeningRemovesWhatAKilledFlushLeftBehind) {
    write(temporaryPrefix(path) + "Zz09Zz09", "<map>half");
    KeyValueStore store;
    store.open(path);
    EXPECT_FALSE(fs::exists(temporaryPrefix(path) + "Zz09Zz09"));
    EXPECT_TRUE(events().empty());
}

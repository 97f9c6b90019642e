// The key-value store: the preferences file format, round trips, atomic
// flush, and what happens to missing, torn and foreign files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "engine/core/files_faults.h"
#include "engine/store/key_value_store.h"

using namespace engine;

namespace {

// Tests the preferences text format and the store that keeps its values in a file of that format.
// The format tests call serializePreferences and parsePreferences directly on strings and touch no
// disk. The store tests use this fixture, which gives each test its own temporary directory, a
// file path inside it and an empty event-log capture. They drive a store through open, set and
// flush, then judge the outcome from the file's text, from a second store opened on the same path,
// or from the captured events.
class StoreTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
    // string, and it holds the real directory name only after the call.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "joyful-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/" + KeyValueStore::kFileName;
        eventLog().setCapture(true);
        eventLog().clearCaptured();
    }
    void TearDown() override {
        eventLog().setCapture(false);
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        // Drops everything up to the first space, so tests compare the event text without its
        // leading field. A line with no space is kept whole: npos + 1 wraps to 0.
        for (const auto& line : eventLog().captured()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    void write(const std::string& file, const std::string& text) {
        // Binary mode keeps the bytes as given, and the stream closes on return, so the text is on
        // disk before a store opens the file.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file; exists()
    // tells the two apart.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    std::string dir;
    std::string path;
};

// 2^-126, about 1.17549435e-38, is the smallest positive normal float.
const float kTiny = std::ldexp(1.0f, -126);

}  // namespace

TEST(PreferencesFormat, WritesTheSharedPreferencesLayout) {
    std::map<std::string, KeyValueStore::Value> values{
        {"AdScaleRatio", 1.0f}, {"FullScreenAdStatus", false}, {"a&b<\"c\">", true}, {"half", 0.5f}};
    // Entries come out in the map's byte order, capitals before lower case. In names, &, < and the
    // double quote are escaped, while > is left as it is.
    EXPECT_EQ(serializePreferences(values),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
              "<map>\n"
              "    <float name=\"AdScaleRatio\" value=\"1.0\" />\n"
              "    <boolean name=\"FullScreenAdStatus\" value=\"false\" />\n"
              "    <boolean name=\"a&amp;b&lt;&quot;c&quot;>\" value=\"true\" />\n"
              "    <float name=\"half\" value=\"0.5\" />\n"
              "</map>\n");
    // With no entries the root is a single self-closing element, not an empty pair of tags.
    EXPECT_EQ(serializePreferences({}),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map />\n");
}

TEST(PreferencesFormat, FloatsReadBackBitForBit) {
    const float values[] = {1.0f,
                            0.1f,
                            -0.0f,
                            kTiny,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -123456.789f,
                            16777216.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : values) {
        SCOPED_TRACE(v);
        std::map<std::string, KeyValueStore::Value> in{{"k", v}}, out;
        ASSERT_TRUE(parsePreferences(serializePreferences(in), out));
        float back = std::get<float>(out.at("k"));
        // Compares bytes because == would accept 0.0 for -0.0 and miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << formatPreferenceFloat(v);
    }
    // NaN stands apart from the loop: its bit pattern is not held to survive the text, only its
    // spelling and the fact that it reads back as NaN.
    std::map<std::string, KeyValueStore::Value> in{{"k", std::numeric_limits<float>::quiet_NaN()}}, out;
    std::string text = serializePreferences(in);
    EXPECT_NE(text.find("value=\"NaN\""), std::string::npos);
    ASSERT_TRUE(parsePreferences(text, out));
    EXPECT_TRUE(std::isnan(std::get<float>(out.at("k"))));
}

TEST(PreferencesFormat, ReadsWhatTheHostWrites) {
    const char* text =
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
        "<map>\n"
        "    <float name=\"AdScaleRatio\" value=\"0.75\" />\n"
        "    <float name=\"tiny\" value=\"1.17549435E-38\" />\n"
        "    <float name=\"big\" value=\"Infinity\" />\n"
        "    <boolean name=\"on\" value=\"true\" />\n"
        "    <string name=\"host\">kept  as is</string>\n"
        "    <int name=\"launches\" value=\"3\" />\n"
        "</map>\n";
    std::map<std::string, KeyValueStore::Value> out;
    std::vector<std::string> others;
    ASSERT_TRUE(parsePreferences(text, out, &others));
    EXPECT_EQ(std::get<float>(out.at("AdScaleRatio")), 0.75f);
    EXPECT_EQ(std::get<float>(out.at("tiny")), kTiny);
    EXPECT_EQ(std::get<float>(out.at("big")), std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::get<bool>(out.at("on")), true);
    EXPECT_EQ(out.size(), 4u);
    // Entries that are neither float nor boolean are handed back as markup in file order. Text
    // content keeps its double space, but the tag is written anew, so " />" becomes "/>".
    EXPECT_EQ(others, (std::vector<std::string>{"<string name=\"host\">kept  as is</string>",
                                                "<int name=\"launches\" value=\"3\"/>"}));
}

TEST(PreferencesFormat, RejectsMalformedText) {
    // Several number cases are ones strtof would take in full or in part: "inf", "0x1.8" and the
    // "1.5" of "1.5x". The parser must accept none of them.
    const char* cases[] = {
        "",
        "not xml at all",
        "<map><boolean name=\"a\" value=\"true\" />",  // torn
        "<prefs><boolean name=\"a\" value=\"true\" /></prefs>",
        "<map><float name=\"a\" value=\"1.5x\" /></map>",
        "<map><float name=\"a\" value=\"\" /></map>",
        "<map><float name=\"a\" value=\"inf\" /></map>",
        "<map><float name=\"a\" value=\"0x1.8\" /></map>",
        "<map><float name=\"a\" /></map>",
        "<map><float value=\"one\" /></map>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The map starts with one entry so that a failed parse can be seen to leave it alone. In
        // the torn case a valid boolean comes before the break, and storing it early would make
        // the size 2.
        std::map<std::string, KeyValueStore::Value> out{{"untouched", true}};
        EXPECT_FALSE(parsePreferences(text, out));
        EXPECT_EQ(out.size(), 1u);
    }
}

TEST_F(StoreTest, ValuesSurviveAFlushAndAReopen) {
    KeyValueStore store;
    store.open(path);
    store.setBoolForKey("FullScreenAdStatus", true);
    store.setBoolForKey("off", false);
    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.setFloatForKey("tiny", kTiny);
    ASSERT_TRUE(store.flush());
    // Each setter logs at once, in call order, and flush adds its own event. The log shortens
    // floats to six significant digits; the file does not, which the exact kTiny comparison below
    // depends on.
    EXPECT_EQ(events(), (std::vector<std::string>{"store FullScreenAdStatus true", "store off false",
                                                  "store AdScaleRatio 1", "store tiny 1.17549e-38", "flush"}));
    EXPECT_FALSE(exists(path + ".tmp"));

    // A second store has nothing in memory, so what it returns must come from the file.
    KeyValueStore again;
    again.open(path);
    EXPECT_TRUE(again.getBoolForKey("FullScreenAdStatus"));
    // The default is true here, so getting false proves the stored value was found.
    EXPECT_FALSE(again.getBoolForKey("off", true));
    EXPECT_EQ(again.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(again.getFloatForKey("tiny"), kTiny);
    // Defaults for absent keys and for keys of the other type.
    EXPECT_TRUE(again.getBoolForKey("absent", true));
    EXPECT_EQ(again.getFloatForKey("absent", 2.5f), 2.5f);
    EXPECT_EQ(again.getFloatForKey("off", 3.0f), 3.0f);
    EXPECT_FALSE(again.getBoolForKey("AdScaleRatio"));
}

TEST_F(StoreTest, MissingFileIsAnEmptyStore) {
    KeyValueStore store;
    store.open(path);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.getBoolForKey("anything"));
    EXPECT_EQ(store.getFloatForKey("anything"), 0.0f);
    // A missing file is an ordinary first start and logs nothing, unlike an empty file, which
    // counts as unreadable.
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(exists(path));  // opening writes nothing
}

TEST_F(StoreTest, FlushReplacesTheFileWhole) {
    KeyValueStore store;
    store.open(path);
    store.setFloatForKey("a", 1.0f);
    ASSERT_TRUE(store.flush());
    std::string first = read(path);
    store.setFloatForKey("a", 2.0f);
    ASSERT_TRUE(store.flush());
    std::map<std::string, KeyValueStore::Value> parsed;
    ASSERT_TRUE(parsePreferences(read(path), parsed));
    EXPECT_EQ(std::get<float>(parsed.at("a")), 2.0f);
    EXPECT_FALSE(exists(path + ".tmp"));

    // When the new file cannot be written, the old one stays as it was.
    std::string before = read(path);
    {
        // The fault lives only in this block, so the last flush of the test can rename again.
        FaultyFileCalls faults;
        faults.failAt(FileCall::Rename, 0, FileFault::Io);
        store.setFloatForKey("a", 3.0f);
        EXPECT_FALSE(store.flush());
    }
    // The file still holds 2.0, although the store in memory has already moved on to 3.0.
    EXPECT_EQ(read(path), before);
    EXPECT_NE(first, before);
    // Whatever sits under the name an older writer used is not written through.
    std::filesystem::create_directory(path + ".tmp");
    // A directory cannot be opened as a file for writing, so a flush that still wrote through this
    // fixed name would fail here.
    EXPECT_TRUE(store.flush());
}

TEST_F(StoreTest, UnreadableFilesAreMovedAsideAndReported) {
    const std::string cases[] = {
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    <boolean name=\"a\" val",
        "<resources><boolean name=\"a\" value=\"true\" /></resources>",
        "<map><float name=\"AdScaleRatio\" value=\"one\" /></map>",
        "",
    };
    // Earlier copies stay in the directory, so the names must count up: the first is ".corrupt",
    // the second ".corrupt.1", the fourth ".corrupt.3".
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        write(path, cases[i]);
        // Clearing on each pass lets the check below demand exactly one event from this open.
        eventLog().clearCaptured();
        KeyValueStore store;
        store.open(path);
        EXPECT_TRUE(store.values().empty());
        // Each bad file is kept under a name of its own.
        std::string aside = path + ".corrupt" + (i == 0 ? "" : "." + std::to_string(i));
        EXPECT_FALSE(exists(path));
        EXPECT_EQ(read(aside), cases[i]);
        EXPECT_EQ(events(), (std::vector<std::string>{"log store file was unreadable and was moved aside to " + aside}));
    }
    // The store is usable afterwards and writes a fresh file.
    KeyValueStore store;
    store.open(path);
    store.setBoolForKey("b", true);
    ASSERT_TRUE(store.flush());
    KeyValueStore again;
    again.open(path);
    EXPECT_TRUE(again.getBoolForKey("b"));
}

TEST_F(StoreTest, EntriesOfOtherTypesAreKeptAcrossAFlush) {
    write(path,
          "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
          "<map>\n"
          "    <string name=\"host\">a &amp; b</string>\n"
          "    <int name=\"count\" value=\"7\" />\n"
          "    <set name=\"tags\">\n        <string>x</string>\n    </set>\n"
          "    <long name=\"replaced\" value=\"5\" />\n"
          "    <boolean name=\"music\" value=\"true\" />\n"
          "</map>\n");
    KeyValueStore store;
    store.open(path);
    EXPECT_TRUE(store.getBoolForKey("music"));
    // The file holds this key as a long. Setting it as a float must drop the old element, or the
    // name would appear twice after the flush.
    store.setFloatForKey("replaced", 0.5f);
    ASSERT_TRUE(store.flush());

    std::string text = read(path);
    std::map<std::string, KeyValueStore::Value> values;
    std::vector<std::string> others;
    ASSERT_TRUE(parsePreferences(text, values, &others));
    EXPECT_EQ(std::get<float>(values.at("replaced")), 0.5f);
    EXPECT_TRUE(std::get<bool>(values.at("music")));
    // The kept entries stay in file order, with "&amp;" still escaped rather than decoded or
    // escaped twice. Only the whitespace between the set's elements is lost, and the long
    // "replaced" is gone.
    EXPECT_EQ(others, (std::vector<std::string>{"<string name=\"host\">a &amp; b</string>",
                                                "<int name=\"count\" value=\"7\"/>",
                                                "<set name=\"tags\"><string>x</string></set>"}));
}

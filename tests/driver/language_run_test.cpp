// The language the program shows, as a family meets it: the system's
// preferred language at a fresh start, English where the game has none of
// them (or the locale is no locale), the grown-up's choice on the title
// kept for the next start, and --language for one run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/languages.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

class LanguageRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("joyfulday_language_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One run on the data folder `data` with the system's locale settings
    // `locale` (LANG=..., the others cleared); `script` may name {SHOT}.
    testsupport::ProgramRun play(const std::string& tag, const std::string& data, const std::string& locale,
                                 const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path file = dir_ / (tag + ".txt");
        std::string text = script;
        for (size_t at; (at = text.find("{SHOT}")) != std::string::npos;) text.replace(at, 6, shot(tag));
        std::ofstream(file) << text;
        std::vector<std::string> args = {"--headless", "--window", "768x1024", "--assets", JOYFUL_TEST_ASSETS,
                                         "--data-dir", (dir_ / data).string(), "--seed", "3",
                                         "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const testsupport::ProgramRun r = testsupport::RunProgram(
            {JOYFUL_BINARY, args, dir_, tag, "-u LC_ALL -u LC_MESSAGES -u LANGUAGE " + locale, 0});
        EXPECT_EQ(r.status, 0) << tag << ": " << r.err;
        return r;
    }
    std::string shot(const std::string& tag) const { return (dir_ / (tag + ".png")).string(); }
    // The languages the run showed, in order.
    static std::vector<std::string> shown(const testsupport::ProgramRun& r) {
        std::vector<std::string> out;
        for (const std::string& line : r.lines) {
            const size_t at = line.find(" language ");
            if (at != std::string::npos) out.push_back(line.substr(at + 10));
        }
        return out;
    }
    static bool has(const testsupport::ProgramRun& r, const std::string& event) {
        for (const std::string& line : r.lines)
            if (line.find(' ') != std::string::npos && line.substr(line.find(' ') + 1) == event) return true;
        return false;
    }

    fs::path dir_;
};

TEST_F(LanguageRunTest, AFreshStartShowsTheSystemsLanguageOnTheTitle) {
    std::set<std::string> titles;
    for (const Language& language : kLanguages) {
        const std::string code = language.code;
        const testsupport::ProgramRun r =
            play("fresh-" + code, "fresh-" + code, "LANG=" + code + "_IN.UTF-8", "wait 6\nshot {SHOT}\n");
        EXPECT_EQ(shown(r), std::vector<std::string>{code});
        // Each language's title is a picture of its own.
        EXPECT_TRUE(titles.insert(testsupport::Slurp(shot("fresh-" + code))).second) << code << " looks like another";
        EXPECT_GT(titles.rbegin()->size(), 1000u);
    }
}

TEST_F(LanguageRunTest, ALocaleTheGameLacksOrNoLocaleAtAllIsEnglish) {
    const testsupport::ProgramRun hindi = play("hindi", "hindi", "LANG=hi_IN.UTF-8", "wait 6\nshot {SHOT}\n");
    const testsupport::ProgramRun english = play("english", "english", "LANG=en_GB.UTF-8", "wait 6\nshot {SHOT}\n");
    const std::string englishTitle = testsupport::Slurp(shot("english"));
    EXPECT_FALSE(testsupport::Slurp(shot("hindi")) == englishTitle);
    const char* locales[] = {"LANG=fr_FR.UTF-8", "LANG=C", "LANG=POSIX", "LANG=", "-u LANG", "LANG=%%%_!!",
                             "LANG=hindi", "LANG=../../hi"};
    int n = 0;
    for (const char* locale : locales) {
        const std::string tag = "other-" + std::to_string(n++);
        const testsupport::ProgramRun r = play(tag, tag, locale, "wait 6\nshot {SHOT}\n");
        EXPECT_EQ(shown(r), std::vector<std::string>{"en"}) << locale;
        EXPECT_TRUE(testsupport::Slurp(shot(tag)) == englishTitle) << locale << " does not show the English title";
    }
}

TEST_F(LanguageRunTest, TheChoiceOnTheTitleIsKeptAndTheOptionIsForOneRun) {
    // Hindi from the system; the grown-up picks Bengali on the title.
    const testsupport::ProgramRun first = play("first", "data", "LANG=hi_IN.UTF-8",
                                               "wait 6\ntapnode Language.png\nwait 1\ntapnode Language_bn.png\n"
                                               "wait 2\nshot {SHOT}\n");
    EXPECT_EQ(shown(first), (std::vector<std::string>{"hi", "bn"}));
    EXPECT_TRUE(has(first, "store Language 2"));
    EXPECT_TRUE(has(first, "scene MainScreen"));
    // Started again, the system still Hindi: Bengali, as it was left, the
    // title as a fresh start in Bengali shows it.
    const testsupport::ProgramRun second = play("second", "data", "LANG=hi_IN.UTF-8", "wait 6\nshot {SHOT}\n");
    EXPECT_EQ(shown(second), std::vector<std::string>{"bn"});
    play("bengali", "bengali", "LANG=bn_IN.UTF-8", "wait 6\nshot {SHOT}\n");
    EXPECT_TRUE(testsupport::Slurp(shot("second")) == testsupport::Slurp(shot("bengali")));
    // --language shows Telugu for its run and keeps nothing.
    const testsupport::ProgramRun third =
        play("third", "data", "LANG=hi_IN.UTF-8", "wait 6\n", {"--language", "te"});
    EXPECT_EQ(shown(third), std::vector<std::string>{"te"});
    for (const std::string& line : third.lines) EXPECT_EQ(line.find(" store Language"), std::string::npos) << line;
    EXPECT_EQ(shown(play("fourth", "data", "LANG=hi_IN.UTF-8", "wait 1\n")), std::vector<std::string>{"bn"});
    // The row closes on a tap beside the names and on the back key, and
    // choosing the language shown changes nothing.
    const testsupport::ProgramRun fifth =
        play("fifth", "data", "", "wait 6\ntapnode Language.png\nwait 1\ntap 384 200\nwait 1\n"
                                  "tapnode Language.png\nwait 1\nkey back\nwait 1\n"
                                  "tapnode Language.png\nwait 1\ntapnode Language_bn.png\nwait 1\ndump\n");
    EXPECT_EQ(shown(fifth), std::vector<std::string>{"bn"});
    EXPECT_FALSE(has(fifth, "host exitGameAdPopup ()V")) << "the back key closed the row";
    EXPECT_EQ(fifth.out.find("Language_row.png"), std::string::npos) << "the row is closed";
}

TEST_F(LanguageRunTest, AnUnknownLanguageOptionOrAKeptValueOfNoLanguageIsEnglish) {
    const testsupport::ProgramRun r = play("unknown", "unknown", "LANG=ta_IN.UTF-8", "wait 1\n", {"--language", "zz"});
    EXPECT_EQ(shown(r), std::vector<std::string>{"en"});
    EXPECT_EQ(r.err, "joyfulday: the game has no language 'zz'; it shows English\n");
    // A kept value that names no language: the system's language then.
    for (const char* kept : {"17.0", "-1.0", "2.5", "NaN"}) {
        fs::create_directories(dir_ / "kept");
        std::ofstream(dir_ / "kept" / "SaffronJoyfulDayPrefs.xml")
            << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    <float name=\"Language\" value=\""
            << kept << "\" />\n</map>\n";
        EXPECT_EQ(shown(play("kept", "kept", "LANG=ta_IN.UTF-8", "wait 1\n")), std::vector<std::string>{"ta"}) << kept;
    }
}

}  // namespace

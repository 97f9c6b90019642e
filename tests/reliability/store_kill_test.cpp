// A process killed at any moment while it flushes its key-value store leaves
// a file that holds one complete flush: a child process flushes two known
// contents in turn, as fast as it can, and is killed with SIGKILL after a
// random delay, a thousand times over the same file.
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/store/key_value_store.h"

using engine::KeyValueStore;

namespace {

using Values = std::map<std::string, KeyValueStore::Value>;

constexpr int kKills = 1000;

// Two stores that differ in every entry and in size, so that any mix of the
// two, or a cut of either, is neither.
Values contentA() {
    Values v;
    for (int i = 0; i < 40; ++i) {
        v["alpha.flag." + std::to_string(i)] = i % 3 == 0;
        v["alpha.level." + std::to_string(i)] = 0.5f + static_cast<float>(i);
    }
    return v;
}

Values contentB() {
    Values v;
    for (int i = 0; i < 25; ++i) {
        v["beta.flag." + std::to_string(i)] = i % 2 == 1;
        v["beta.scale." + std::to_string(i)] = -1.25f * static_cast<float>(i);
    }
    return v;
}

void put(KeyValueStore& store, const Values& values) {
    store.clear();
    for (const auto& [key, value] : values) {
        if (std::holds_alternative<bool>(value)) store.setBoolForKey(key, std::get<bool>(value));
        else store.setFloatForKey(key, std::get<float>(value));
    }
}

// The child: flushes A, B, A, B, ... until it is killed; after its first
// flush it says so through `ready`. Never returns.
[[noreturn]] void flushForever(const std::string& path, int ready) {
    engine::eventLog().setCapture(false);
    engine::eventLog().setStream(nullptr);
    const Values contents[2] = {contentA(), contentB()};
    KeyValueStore store;
    store.open(path);
    for (unsigned long round = 0;; ++round) {
        put(store, contents[round % 2]);
        if (!store.flush()) _exit(3);
        if (round == 0) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1) _exit(4);
            ::close(ready);
        }
    }
}

// A fresh directory, in memory when the system offers one: what a kill can
// tear does not depend on the device, and syncs there cost nothing, so the
// thousand kills take the same short time however busy the disk is.
std::string freshDirectory() {
    std::error_code ec;
    const std::string base =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? "/dev/shm"
            : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/joyful-store-kill-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

std::string readText(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

TEST(StoreKill, EveryKillLeavesOneCompleteFlush) {
    const std::string dir = freshDirectory();
    ASSERT_FALSE(dir.empty());
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    const std::string path = dir + KeyValueStore::kFileName;
    const std::string textA = engine::serializePreferences(contentA());
    const std::string textB = engine::serializePreferences(contentB());
    ASSERT_NE(textA.size(), textB.size());

    // The delay only decides when to kill; nothing depends on how long anything takes.
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> delayMicroseconds(0, 5000);
    int sawA = 0, sawB = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        std::fflush(nullptr);  // nothing buffered is written twice
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            ::close(pipeEnds[0]);
            flushForever(path, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char byte = 0;
        ssize_t got;
        do got = ::read(pipeEnds[0], &byte, 1);
        while (got < 0 && errno == EINTR);
        ::close(pipeEnds[0]);
        if (got != 1) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            FAIL() << "kill " << kill << ": the child did not finish its first flush";
        }

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the child ended by itself, status " << status;

        const std::string text = readText(path);
        if (text == textA) {
            ++sawA;
        } else if (text == textB) {
            ++sawB;
        } else {
            FAIL() << "kill " << kill << ": the file holds " << text.size() << " bytes, neither A (" << textA.size()
                   << ") nor B (" << textB.size() << "):\n"
                   << text.substr(0, 400);
        }
    }
    std::cout << "[ kills    ] " << kKills << " kills: " << sawA << " left A, " << sawB << " left B" << std::endl;
    RecordProperty("left_a", sawA);
    RecordProperty("left_b", sawB);

    // The store reads the last file whole, and nothing was ever moved aside.
    engine::eventLog().setCapture(true);
    engine::eventLog().clearCaptured();
    KeyValueStore store;
    store.open(path);
    EXPECT_EQ(engine::serializePreferences(store.values()), readText(path));
    EXPECT_TRUE(engine::eventLog().captured().empty());
    engine::eventLog().setCapture(false);
    // Nothing was moved aside, and what killed flushes left half written
    // beside the file went with the first open after them.
    const std::string temporaries = engine::temporaryPrefix(path);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
        EXPECT_NE(entry.path().string().rfind(temporaries, 0), 0u) << entry.path();
    }
}

// joyful_asset_order: which of the game's files each step of the built-in
// portrait playthrough reads first, for the page's packs (web/page.py).
// Plays the playthrough headless as the program does, with the desktop host, watching every file
// the engine opens in the assets folder and every sound it plays, and
// writes JSON:
//   {"steps": [{"scene": "launch", "files": [...]}, {"scene": "LoadingScreen", ...}, ...],
//    "assets": [every asset name, in the asset table's order]}
// "launch" is what the launch reads before the first frame; each later step
// begins with an event-log "scene" line. The preparation of the next scene
// reads its pictures during the screen before it, so a loading screen's step
// holds its destination's pictures.
//
//   joyful_asset_order --assets DIR --out FILE
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/desktop_host.h"
#include "driver/game_runner.h"
#include "driver/options.h"
#include "driver/script.h"
#include "driver/showcase.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "screens/asset_manifest.h"

namespace {

struct Step {
    std::string scene;
    std::vector<std::string> files;
};

std::vector<Step> steps;
std::set<std::string> seen;
std::string assetsPrefix;

void saw(const std::string& name) {
    if (name.empty() || !seen.insert(name).second) return;
    steps.back().files.push_back(name);
}

// Every open() of a file in the assets folder is a read of that asset.
class WatchingCalls : public engine::FileCalls {
public:
    int open(const char* path, int flags, mode_t mode) override {
        const std::string p = path ? path : "";
        if (p.compare(0, assetsPrefix.size(), assetsPrefix) == 0) saw(p.substr(assetsPrefix.size()));
        return engine::FileCalls::open(path, flags, mode);
    }
};

// Sounds are not read by the headless engine: the log line names them.
void observe(const std::string& line) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) return;
    const std::string text = line.substr(space + 1);
    if (text.compare(0, 6, "scene ") == 0) {
        steps.push_back({text.substr(6), {}});
    } else if (text.compare(0, 11, "music-loop ") == 0 || text.compare(0, 6, "music ") == 0) {
        saw(text.substr(text.find(' ') + 1));
    } else if (text.compare(0, 6, "sound ") == 0 || text.compare(0, 11, "sound-loop ") == 0) {
        // "sound NAME ID": the name may hold spaces, the id does not.
        const size_t last = text.rfind(' ');
        const size_t first = text.find(' ');
        if (last > first) saw(text.substr(first + 1, last - first - 1));
    }
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--assets") assets = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: joyful_asset_order --assets DIR --out FILE\n");
        return 2;
    }
    const std::string data = std::filesystem::temp_directory_path() / ("joyful-asset-order-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);

    driver::Options options = driver::defaultOptions();
    options.headless = true;
    options.dataDir = data;
    options.dataDirSet = true;
    options.hasSeed = true;
    options.seed = 1;
    options.window = {768, 1024};
    options.windowSet = true;
    options.logSet = true;
    options.logFile = "/dev/null";
    std::vector<driver::Command> script;
    driver::ScriptError error;
    if (!driver::parseScript(driver::PreparePlaythrough(driver::PlaythroughScript(false), "", false, false), script,
                             error)) {
        std::fprintf(stderr, "joyful_asset_order: playthrough: %s\n", error.describe().c_str());
        return 1;
    }
    // The engine opens assets by the folder's name as given: an absolute one
    // for the watcher to recognise.
    std::string dir = std::filesystem::absolute(assets).lexically_normal().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    assetsPrefix = dir;
    options.assetsDir = dir;

    steps.push_back({"launch", {}});
    WatchingCalls calls;
    engine::setFileCalls(&calls);
    engine::eventLog().setObserver(observe);
    const driver::HostMaker desktopHost = [](engine::FrontEnd* ui, const driver::Options& run) {
        return std::make_unique<desktop::DesktopHost>(ui, run.interstitialDelay, run.videoDelay);
    };
    const int status = driver::runGame(options, std::make_unique<driver::ParsedScript>(std::move(script)), desktopHost);
    engine::eventLog().setObserver(nullptr);
    engine::setFileCalls(nullptr);
    std::filesystem::remove_all(data);
    if (status != 0) {
        std::fprintf(stderr, "joyful_asset_order: the playthrough ended with status %d\n", status);
        return 1;
    }

    std::ofstream file(out);
    file << "{\"steps\": [\n";
    bool firstStep = true;
    for (const Step& step : steps) {
        if (step.files.empty()) continue;
        file << (firstStep ? "" : ",\n") << "  {\"scene\": " << quoted(step.scene) << ", \"files\": [";
        firstStep = false;
        for (size_t i = 0; i < step.files.size(); ++i) file << (i ? ", " : "") << quoted(step.files[i]);
        file << "]}";
    }
    file << "\n],\n\"assets\": [";
    const std::vector<std::string> names = AllAssetNames();
    for (size_t i = 0; i < names.size(); ++i) file << (i ? ", " : "") << quoted(names[i]);
    file << "]}\n";
    if (!file) {
        std::fprintf(stderr, "joyful_asset_order: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

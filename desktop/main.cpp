// The game's desktop executable and QA driver.
#include <string>
#include <vector>

#include "driver/game_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return driver::joyfulMain(args);
}

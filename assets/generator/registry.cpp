/*
 * Keeps the pictures and the current group in function-local statics, so both exist from the first
 * call on; picture, layer and embeddedPicture stamp that group on a new entry, so setGroup must
 * come before the calls it should cover.
 */
#include "registry.h"

#include <cstdio>

namespace gen {

namespace {
std::vector<Picture>& list() {
    static std::vector<Picture> all;
    return all;
}
std::string& currentGroup() {
    static std::string group = "misc";
    return group;
}
}  // namespace

void setGroup(const std::string& group) { currentGroup() = group; }

void picture(const std::string& name, int width, int height, DrawFn draw) {
    list().push_back({name, currentGroup(), width, height, 0, 0, false, std::move(draw)});
}

void layer(const std::string& name, int width, int height, float centreX, float centreY, DrawFn draw) {
    list().push_back({name, currentGroup(), width, height, centreX, centreY, true, std::move(draw)});
}

void embeddedPicture(const std::string& name, int width, int height, DrawFn draw) {
    list().push_back({name, currentGroup(), width, height, 0, 0, false, std::move(draw), true});
}

const std::vector<Picture>& pictures() { return list(); }

std::string nameOf(const char* pattern, int a, int b) {
    char buffer[256];
    // Output over 255 characters is cut; a pattern with one %d ignores b.
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace gen

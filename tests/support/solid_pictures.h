// Pictures for game tests that are plain blocks of one colour and of known
// sizes, put straight into the texture cache under the file names the
// scenes ask for, so hit areas are predictable and captures can be checked
// by colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Opaque mid grey in the memory order of RGBA32.
constexpr uint32_t kSolidGrey = 0xff808080u;

struct SolidPicture {
    std::string file;
    int width;
    int height;
    uint32_t rgba = kSolidGrey;  // bytes in memory order R, G, B, A
};

// A file name from a printf pattern with up to two numbers ("Level%d.png").
std::string NumberedFile(const char* pattern, int a, int b = 0);

// Empties the texture cache and puts one block per picture in; a picture
// the cache refuses is a fatal failure (call from SetUp, or wrap it in
// ASSERT_NO_FATAL_FAILURE).
void PutSolidPictures(const std::vector<SolidPicture>& pictures);
// Empties the texture cache (for TearDown).
void ClearPictures();

}  // namespace testsupport

// Files built in memory for loader tests: property lists, pictures (with
// headers that may claim sizes their data does not have), compressed and
// base64 data, and a helper to write them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Bytes = std::vector<unsigned char>;
// Key and value element of a property list, in order.
using Entries = std::vector<std::pair<std::string, std::string>>;

// --- property lists --------------------------------------------------------------
std::string real(double v);              // <real>v</real>
std::string text(const std::string& s);  // <string>s</string>
std::string plistText(const Entries& entries);
Bytes bytesOf(const std::string& s);

// --- pictures ----------------------------------------------------------------------
void putBig32(Bytes& out, uint32_t v);
void putLittle(Bytes& out, uint32_t v, int bytes);
// An RGBA PNG whose header says width × height while its pixel data holds
// dataWidth × dataHeight opaque white pixels (the same by default).
Bytes makePng(uint32_t width, uint32_t height, uint32_t dataWidth = 0, uint32_t dataHeight = 0);
// A 32-bit bitmap; `height` negative for rows top down. Pixel data for
// `rows` rows (all of them by default), blue.
Bytes makeBmp(int32_t width, int32_t height, int rows = -1);
// A GIF whose logical screen and one image are declared with the given
// sizes; its pixel data is a single white pixel.
Bytes makeGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t imageWidth, uint16_t imageHeight);
// A baseline JPEG of a small grey picture, written by the image library,
// with its frame header then changed to claim width × height (0 keeps it).
Bytes makeJpeg(int width = 0, int height = 0);
// A binary portable pixmap header declaring width × height, with a few
// bytes of data: a format whose size the engine does not read beforehand.
Bytes makePnm(int width, int height);

// --- compression and text encoding ----------------------------------------------------
// Deflates `size` bytes of `fill` (or all of `*data`) as gzip (windowBits 31)
// or zlib (15), streaming so that a large input never sits in memory.
Bytes deflateStream(size_t size, unsigned char fill, int windowBits, const Bytes* data = nullptr);
Bytes gzipOf(const Bytes& data);
Bytes zlibOf(const Bytes& data);
// Standard base64 with a line break every 76 characters, as editors write it.
std::string base64(const Bytes& data);

// Writes `bytes` to `path`, creating its directories; false when it cannot.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace testsupport

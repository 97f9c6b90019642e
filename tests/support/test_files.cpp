/*
 * Builds whole files as byte vectors, which a test can hand to a loader directly or put on disk
 * with WriteFile. The binary formats are appended field by field, mostly through putBig32 and
 * putLittle, so the order of the calls is the layout of the file. The sizes a picture header
 * declares are kept apart from the amount of pixel data behind it, so the two can disagree. PNG
 * pixel data, gzip and zlib output all come from deflateStream.
 */
#include "support/test_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace testsupport {

// --- property lists --------------------------------------------------------------

std::string real(double v) {
    char buffer[64];
    // Nine significant digits bring any float back exactly, but not every double: 1.0 / 3 is
    // written as 0.333333333.
    std::snprintf(buffer, sizeof buffer, "<real>%.9g</real>", v);
    return buffer;
}

std::string text(const std::string& s) { return "<string>" + s + "</string>"; }

std::string plistText(const Entries& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Keys and values go in as they are, so a value must already be an element, such as the result
    // of real() or text(). Order and duplicate keys are kept.
    for (const auto& [key, value] : entries) out += "  <key>" + key + "</key>" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- pictures ----------------------------------------------------------------------

void putBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void putLittle(Bytes& out, uint32_t v, int bytes) {
    // Lowest byte first: 54 in 4 bytes is 36 00 00 00 in hex. `bytes` may be at most 4, since a
    // 32-bit value cannot be shifted further.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

namespace {

void putPngChunk(Bytes& png, const char* type, const Bytes& data) {
    putBig32(png, static_cast<uint32_t>(data.size()));
    // The length field counts the data alone, while the checksum covers type and data, so those
    // two are joined before crc32 runs.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

Bytes makePng(uint32_t width, uint32_t height, uint32_t dataWidth, uint32_t dataHeight) {
    if (!dataWidth) dataWidth = width;
    if (!dataHeight) dataHeight = height;
    Bytes raw;
    for (uint32_t y = 0; y < dataHeight; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered, so a row 2 pixels wide takes 9
        // bytes.
        raw.push_back(0);
        raw.insert(raw.end(), size_t(dataWidth) * 4, 0xff);
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBig32(header, width);
    putBig32(header, height);
    // 8 bits a channel, colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "IDAT", zlibOf(raw));
    putPngChunk(png, "IEND", {});
    return png;
}

Bytes makeBmp(int32_t width, int32_t height, int rows) {
    // Widened before negating because the lowest int32_t has no positive counterpart in 32 bits.
    const uint32_t absHeight = height < 0 ? uint32_t(-int64_t(height)) : uint32_t(height);
    const size_t pixelRows = rows < 0 ? absHeight : size_t(rows);
    // Four bytes a pixel need no row padding. Width 2 and height -3 with all rows give 24 bytes,
    // and a file size of 54 + 24 = 78; a negative width gives no pixel data.
    const size_t pixelBytes = pixelRows * size_t(width < 0 ? 0 : width) * 4;
    Bytes b = {'B', 'M'};
    putLittle(b, static_cast<uint32_t>(54 + pixelBytes), 4);
    putLittle(b, 0, 4);
    putLittle(b, 54, 4);
    putLittle(b, 40, 4);
    putLittle(b, static_cast<uint32_t>(width), 4);
    putLittle(b, static_cast<uint32_t>(height), 4);
    putLittle(b, 1, 2);
    putLittle(b, 32, 2);
    putLittle(b, 0, 4);
    putLittle(b, static_cast<uint32_t>(pixelBytes), 4);
    putLittle(b, 2835, 4);
    putLittle(b, 2835, 4);
    putLittle(b, 0, 4);
    putLittle(b, 0, 4);
    for (size_t i = 0; i < pixelBytes / 4; ++i) b.insert(b.end(), {0xff, 0, 0, 0xff});
    return b;
}

Bytes makeGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t imageWidth, uint16_t imageHeight) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle(b, screenWidth, 2);
    putLittle(b, screenHeight, 2);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff});  // two-colour global table
    b.insert(b.end(), {0x21, 0xf9, 4, 0, 0, 0, 0, 0});            // graphic control extension
    b.push_back(0x2c);
    putLittle(b, 0, 4);
    putLittle(b, imageWidth, 2);
    putLittle(b, imageHeight, 2);
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3b});  // one pixel of colour 1, trailer
    return b;
}

Bytes makeJpeg(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 128, 128, 128));
    Bytes buffer(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const bool saved = out && IMG_SaveJPG_RW(surface, out, 0, 90) == 0;
    const Sint64 size = out ? SDL_RWtell(out) : 0;
    if (out) SDL_RWclose(out);
    SDL_FreeSurface(surface);
    // A save that fails, for instance because the 64 KB buffer is too small, yields an empty
    // vector, so callers can check for that.
    if (!saved || size <= 0) return {};
    buffer.resize(static_cast<size_t>(size));
    if (!width && !height) return buffer;
    // Walk the marker segments to the baseline frame header.
    for (size_t i = 2; i + 9 < buffer.size() && buffer[i] == 0xff;) {
        const unsigned char marker = buffer[i + 1];
        const size_t length = (size_t(buffer[i + 2]) << 8) | buffer[i + 3];
        if (marker == 0xc0) {
            buffer[i + 5] = static_cast<unsigned char>(height >> 8);
            buffer[i + 6] = static_cast<unsigned char>(height);
            buffer[i + 7] = static_cast<unsigned char>(width >> 8);
            buffer[i + 8] = static_cast<unsigned char>(width);
            break;
        }
        i += 2 + length;
    }
    return buffer;
}

Bytes makePnm(int width, int height) {
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes b(header.begin(), header.end());
    b.insert(b.end(), 48, 0x7f);
    return b;
}

// --- compression and text encoding ----------------------------------------------------

Bytes deflateStream(size_t size, unsigned char fill, int windowBits, const Bytes* data) {
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // For a fill, one block of at most 1 MiB is fed again and again: 3 MiB take three rounds, and
    // the third asks for Z_FINISH. With `data` the first round takes everything.
    Bytes input = data ? *data : Bytes(std::min<size_t>(size, 1 << 20), fill);
    size_t remaining = data ? data->size() : size;
    Bytes out;
    unsigned char buffer[65536];
    int flush = Z_NO_FLUSH;
    // A full output buffer means deflate may hold more, so the loop goes on even after Z_FINISH
    // was asked for.
    while (flush != Z_FINISH || s.avail_out == 0) {
        if (s.avail_in == 0 && flush != Z_FINISH) {
            size_t n = std::min(remaining, input.size());
            remaining -= n;
            s.next_in = input.data();
            s.avail_in = static_cast<uInt>(n);
            if (remaining == 0) flush = Z_FINISH;
        }
        s.next_out = buffer;
        s.avail_out = sizeof buffer;
        int status = deflate(&s, flush);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - s.avail_out));
        if (status == Z_STREAM_END) break;
    }
    deflateEnd(&s);
    return out;
}

Bytes gzipOf(const Bytes& data) { return deflateStream(0, 0, 15 + 16, &data); }
Bytes zlibOf(const Bytes& data) { return deflateStream(0, 0, 15, &data); }

std::string base64(const Bytes& data) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int k = 3; k >= 0; --k) out.push_back(alphabet[(v >> (6 * k)) & 63]);
        // Counts the line breaks too: 76 characters and a newline make 77. A line holds 57 bytes,
        // and input of exactly 57 ends with a newline.
        if (out.size() % 77 == 76) out.push_back('\n');
    }
    // One byte left gives two characters and two equals signs ("M" becomes "TQ=="); two left give
    // three and one ("Ma" becomes "TWE=").
    if (i + 1 == data.size()) {
        uint32_t v = data[i] << 16;
        out += {alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == data.size()) {
        uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += {alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
    }
    return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors that show only when buffered bytes are flushed.
    return std::fclose(f) == 0 && written;
}

}  // namespace testsupport

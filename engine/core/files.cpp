#include "engine/core/files.h"

#include <cstdio>
#include <filesystem>

namespace engine {

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

static std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

void FileSystem::setAssetsDirectory(std::string dir) { assets_ = withSlash(std::move(dir)); }

void FileSystem::setWritableDirectory(std::string dir) {
    writable_ = withSlash(std::move(dir));
    if (!writable_.empty()) makeDirectories(writable_);
}

std::string FileSystem::assetPath(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return assets_ + name;
}

bool FileSystem::readAsset(const std::string& name, std::vector<unsigned char>& out) const {
    return readWholeFile(assetPath(name), out);
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool makeDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}  // namespace engine

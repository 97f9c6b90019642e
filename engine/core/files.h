// Where assets are read from and where the game may write.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    static FileSystem& instance();

    void setAssetsDirectory(std::string dir);
    const std::string& assetsDirectory() const { return assets_; }
    // Writable directory, always ending with '/'. Created when set.
    void setWritableDirectory(std::string dir);
    const std::string& writableDirectory() const { return writable_; }

    // Full path of an asset name (names are relative to the assets directory).
    std::string assetPath(const std::string& name) const;
    bool readAsset(const std::string& name, std::vector<unsigned char>& out) const;

private:
    std::string assets_;
    std::string writable_;
};

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);
bool makeDirectories(const std::string& dir);

}  // namespace engine

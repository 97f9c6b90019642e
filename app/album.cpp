#include "app/album.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/helpers.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/core/files.h"
#include "engine/render/render_canvas.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace fs = std::filesystem;
using engine::director;

namespace {

constexpr const char* kThumbnails = "thumbs";
constexpr const char* kCameraWord = "-camera";
constexpr const char* kActivityInfix = "-activity";
constexpr const char* kExtension = ".png";
// Names in the texture cache: never an asset's (no asset name has a colon).
constexpr const char* kKeyPrefix = "album:";

void Say(const std::string& text) { engine::eventLog().event("log album " + text); }

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Why an entry of the folder cannot be one of the album's photos, empty
// when it can: only a regular file (not through a link) of a sane size.
std::string EntryFault(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (fs::is_symlink(status)) return "a link";
    if (fs::is_directory(status)) return "a folder";
    if (!fs::is_regular_file(status)) return "not a file";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (size == 0) return "empty";
    if (size > engine::maxFileBytes(engine::FileKind::Picture)) return std::to_string(size) + " bytes, too large";
    return {};
}

// A picture file of the album, checked before decoding: false, with why,
// for anything but a picture of at most `edge` pixels a side.
bool ReadPicture(const std::string& path, int edge, std::vector<unsigned char>& bytes, std::string& why) {
    if (!engine::readFile(path, bytes, engine::FileKind::Picture, &why)) return false;
    int width = 0, height = 0;
    if (engine::pictureDimensions(bytes, width, height) != engine::PictureFormat::Png || width <= 0 || height <= 0) {
        why = "not a PNG picture";
        return false;
    }
    if (width > edge || height > edge) {
        why = std::to_string(width) + "x" + std::to_string(height) + " is larger than any photo of the album";
        return false;
    }
    return true;
}

// The number after the largest any name of the album's kind holds in the
// folder (whatever the entry is), so a new photo never meets an old name.
long long NextSerial() {
    long long last = 0;
    std::error_code ec;
    int entries = 0;
    fs::directory_iterator it(fs::path(AlbumFolder()), ec), end;
    for (; !ec && it != end && entries < kAlbumMostEntries; it.increment(ec), ++entries) {
        AlbumPhoto photo;
        if (ParseAlbumPhotoName(it->path().filename().string(), photo)) last = std::max(last, photo.serial);
    }
    return last + 1;
}

// The texture cache's name for a file's picture: the file's size and time
// of change go into it, so a file written anew under an old name is never
// shown as it was.
std::string CacheKey(const std::string& path, const std::string& name, const char* kind) {
    std::error_code sized, dated;
    const uintmax_t size = fs::file_size(fs::path(path), sized);
    const auto changed = fs::last_write_time(fs::path(path), dated).time_since_epoch().count();
    const unsigned long long bytes = sized ? 0ull : static_cast<unsigned long long>(size);
    const long long when = dated ? 0ll : static_cast<long long>(changed);
    return std::string(kKeyPrefix) + name + "#" + kind + "@" + std::to_string(bytes) + "-" + std::to_string(when);
}

// Hides `node` and every particle effect under it while a picture is taken;
// Restore() shows them as they were.
class HiddenWhileTaken {
public:
    void Hide(engine::Node* node) {
        if (!node || !node->isVisible()) return;
        node->setVisible(false);
        hidden_.push_back(node);
    }
    void HideParticles(engine::Node* node) {
        if (node->kind() == engine::NodeKind::Particles) Hide(node);
        for (engine::Node* child : node->getChildren()) HideParticles(child);
    }
    void Restore() {
        for (engine::Node* node : hidden_) node->setVisible(true);
        hidden_.clear();
    }

private:
    std::vector<engine::Node*> hidden_;
};

}  // namespace

std::string AlbumFolder() {
    const std::string& writable = engine::FileSystem::instance().writableDirectory();
    return writable.empty() ? std::string() : writable + "album/";
}

std::string AlbumPhotoPath(const AlbumPhoto& photo) { return AlbumFolder() + photo.name; }

std::string AlbumThumbnailPath(const AlbumPhoto& photo) { return AlbumFolder() + kThumbnails + "/" + photo.name; }

std::string AlbumPhotoName(long long serial, int level) {
    char name[64];
    if (level > 0) std::snprintf(name, sizeof name, "%04lld%s%02d%s", serial, kActivityInfix, level, kExtension);
    else std::snprintf(name, sizeof name, "%04lld%s%s", serial, kCameraWord, kExtension);
    return name;
}

bool ParseAlbumPhotoName(const std::string& name, AlbumPhoto& photo) {
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits < 4 || digits > 9) return false;
    const long long serial = std::stoll(name.substr(0, digits));
    const std::string rest = name.substr(digits);
    int level = 0;
    if (rest != std::string(kCameraWord) + kExtension) {
        const std::string infix = kActivityInfix;
        if (rest.size() != infix.size() + 6 || rest.compare(0, infix.size(), infix) != 0 || !EndsWith(rest, kExtension))
            return false;
        const char tens = rest[infix.size()], units = rest[infix.size() + 1];
        if (tens < '0' || tens > '9' || units < '0' || units > '9') return false;
        level = (tens - '0') * 10 + (units - '0');
        if (level == 0) return false;
    }
    // Only the name the album itself gives (no "007-camera.png" beside "0007-camera.png").
    if (AlbumPhotoName(serial, level) != name) return false;
    photo.name = name;
    photo.serial = serial;
    photo.level = level;
    return true;
}

std::vector<AlbumPhoto> ReadAlbum(bool report) {
    std::vector<AlbumPhoto> photos;
    const std::string folder = AlbumFolder();
    if (folder.empty()) return photos;
    std::error_code ec;
    const fs::path root(folder);
    const fs::file_status status = fs::symlink_status(root, ec);
    if (ec || !fs::exists(status)) return photos;
    if (!fs::is_directory(status)) {
        if (report) Say("folder " + folder + " skipped: not a folder of its own");
        return photos;
    }
    int foreign = 0, entries = 0;
    fs::directory_iterator it(root, ec), end;
    for (; !ec && it != end && entries < kAlbumMostEntries; it.increment(ec), ++entries) {
        const std::string name = it->path().filename().string();
        // Its thumbnails, and the temporary files of a write a crash cut short.
        if (name == kThumbnails || name.rfind('.', 0) == 0) continue;
        AlbumPhoto photo;
        if (!ParseAlbumPhotoName(name, photo)) {
            ++foreign;
            continue;
        }
        const std::string fault = EntryFault(it->path());
        if (!fault.empty()) {
            if (report) Say(name + " skipped: " + fault);
            continue;
        }
        photos.push_back(photo);
    }
    if (report && ec) Say("folder " + folder + " could not be read whole: " + ec.message());
    if (report && entries >= kAlbumMostEntries) Say("folder " + folder + " holds more entries than an album: the rest skipped");
    if (report && foreign > 0) Say(std::to_string(foreign) + " files skipped: not the album's own");
    std::sort(photos.begin(), photos.end(), [](const AlbumPhoto& a, const AlbumPhoto& b) { return a.serial < b.serial; });

    // The latest picture of each activity; the newest camera photos.
    std::map<int, long long> latest;
    int cameraPhotos = 0;
    for (const AlbumPhoto& photo : photos) {
        if (photo.level > 0) latest[photo.level] = photo.serial;
        else ++cameraPhotos;
    }
    std::vector<AlbumPhoto> shown;
    int cameraSkipped = cameraPhotos - kAlbumCameraPhotos;
    for (const AlbumPhoto& photo : photos) {
        if (photo.level > 0 && latest[photo.level] != photo.serial) continue;
        if (photo.level == 0 && cameraSkipped > 0) {
            --cameraSkipped;
            continue;
        }
        shown.push_back(photo);
    }
    return shown;
}

AlbumPhoto AddToAlbum(engine::Node* scene, const std::vector<engine::Node*>& hidden, int level) {
    const std::string folder = AlbumFolder();
    if (!scene || folder.empty()) return {};
    std::string why;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(fs::path(folder), ec))) {
        Say("folder " + folder + " is a link: no picture kept");
        return {};
    }
    if (!engine::makeDirectories(folder, &why)) {
        Say("folder " + folder + " cannot be made: " + why);
        return {};
    }

    // The scene as the player sees it, without its buttons and effects.
    const engine::Size design = director().getDesignSize();
    engine::RenderCanvas canvas(static_cast<int>(design.width), static_cast<int>(design.height));
    HiddenWhileTaken hide;
    for (engine::Node* node : hidden) hide.Hide(node);
    hide.HideParticles(scene);
    canvas.begin();
    canvas.visit(scene);
    canvas.end();
    hide.Restore();
    // The content area in canvas pixels, row 0 at the top.
    const engine::Rect content = ScreenContentArea(design);
    const engine::Rect area(content.origin.x, design.height - content.origin.y - content.size.height,
                            content.size.width, content.size.height);
    std::vector<unsigned char> photoPng, thumbnailPng;
    const std::vector<AlbumPhoto> before = ReadAlbum(false);
    AlbumPhoto photo;
    photo.serial = NextSerial();
    photo.level = level;
    photo.name = AlbumPhotoName(photo.serial, level);
    if (!engine::encodeCanvasPart(canvas, area, kAlbumPhotoEdge, kAlbumPhotoEdge, photoPng, &why) ||
        !engine::encodeCanvasPart(canvas, area, kAlbumThumbnailEdge, kAlbumThumbnailEdge, thumbnailPng, &why) ||
        !engine::writeFileAtomically(AlbumPhotoPath(photo), photoPng.data(), photoPng.size(), &why)) {
        Say(photo.name + " not kept: " + why);
        return {};
    }
    // Without its thumbnail the photo still counts: the album makes the
    // thumbnail when it first shows it.
    if (!engine::makeDirectories(folder + kThumbnails, &why) ||
        !engine::writeFileAtomically(AlbumThumbnailPath(photo), thumbnailPng.data(), thumbnailPng.size(), &why))
        Say(photo.name + ": thumbnail not kept: " + why);
    engine::eventLog().event("album add " + photo.name);

    // The activity's earlier pictures go; camera photos beyond the number kept, oldest first.
    int cameraPhotos = level == 0 ? 1 : 0;
    for (const AlbumPhoto& old : before) cameraPhotos += old.level == 0;
    for (const AlbumPhoto& old : before) {
        if (level > 0 && old.level == level) {
            RemoveFromAlbum(old);
        } else if (old.level == 0 && cameraPhotos > kAlbumCameraPhotos) {
            RemoveFromAlbum(old);
            --cameraPhotos;
        }
    }
    return photo;
}

bool RemoveFromAlbum(const AlbumPhoto& photo) {
    if (photo.empty() || AlbumFolder().empty()) return false;
    std::error_code ec;
    fs::remove(fs::path(AlbumThumbnailPath(photo)), ec);
    if (!fs::remove(fs::path(AlbumPhotoPath(photo)), ec) || ec) {
        Say(photo.name + " could not be removed: " + (ec ? ec.message() : std::string("it is not there")));
        return false;
    }
    engine::eventLog().event("album remove " + photo.name);
    return true;
}

std::string LoadAlbumThumbnail(const AlbumPhoto& photo) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const std::string key = CacheKey(AlbumThumbnailPath(photo), photo.name, "thumbnail");
    if (cache.contains(key)) return key;
    std::vector<unsigned char> bytes;
    std::string why;
    if (ReadPicture(AlbumThumbnailPath(photo), kAlbumThumbnailEdge, bytes, why) && cache.fromMemory(key, bytes))
        return key;

    // Made again from the photo, and kept for the next time.
    const std::string made = CacheKey(AlbumPhotoPath(photo), photo.name, "made");
    if (cache.contains(made)) return made;
    std::vector<unsigned char> thumbnail;
    std::string fault;
    if (!ReadPicture(AlbumPhotoPath(photo), kAlbumLargestEdge, bytes, fault) ||
        !engine::shrinkPicture(bytes, kAlbumLargestEdge, kAlbumThumbnailEdge, kAlbumThumbnailEdge, thumbnail, &fault) ||
        !cache.fromMemory(made, thumbnail)) {
        Say(photo.name + " skipped: " + fault);
        return {};
    }
    std::string kept;
    if (!engine::makeDirectories(AlbumFolder() + kThumbnails, &kept) ||
        !engine::writeFileAtomically(AlbumThumbnailPath(photo), thumbnail.data(), thumbnail.size(), &kept))
        Say(photo.name + ": thumbnail made but not kept: " + kept);
    return made;
}

std::string LoadAlbumPhoto(const AlbumPhoto& photo) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const std::string key = CacheKey(AlbumPhotoPath(photo), photo.name, "photo");
    if (cache.contains(key)) return key;
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadPicture(AlbumPhotoPath(photo), kAlbumLargestEdge, bytes, why)) {
        Say(photo.name + " cannot be shown: " + why);
        return {};
    }
    if (!cache.fromMemory(key, bytes)) {
        Say(photo.name + " cannot be shown: it does not decode");
        return {};
    }
    return key;
}

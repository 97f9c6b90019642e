// The wedding album the child fills: the finished picture of every activity
// played to its end (the latest one of each) and the photo shoot's camera
// photos (the newest kAlbumCameraPhotos). It lives in the writable folder
// beside the key-value store, in "album/": one PNG a photo, written whole
// (a temporary file, then a rename, as the store's file is), and its
// thumbnail in "album/thumbs/" under the same name, made once when the photo
// is taken (or, when it is missing or damaged, from the photo the first
// time the album shows it).
//
// Nothing in the folder is trusted: a name the album did not give, a link,
// a folder, a file too large, a picture that does not decode or is larger
// than any photo the game takes is skipped and said in the log
// ("log album NAME skipped: WHY"), and the other photos still show. A
// folder that cannot be written (read-only, full) keeps what it has: the
// photo that could not be kept is said in the log and the game goes on.
//
// The event log names what happens: "album add NAME" when a picture went in,
// "album remove NAME" when one went out (replaced, beyond the number kept, or
// removed by a grown-up in the album screen).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

struct AlbumPhoto {
    // Its file in the album folder: "0007-activity05.png" (the finished
    // picture of activity 5) or "0012-camera.png" (a camera photo); the
    // number gives the order in which they were taken.
    std::string name;
    long long serial = 0;
    int level = 0;  // the activity it finished; 0 for a camera photo
    bool empty() const { return name.empty(); }
};

// Camera photos kept beside the activities' pictures; beyond this the oldest
// goes, and only then.
inline constexpr int kAlbumCameraPhotos = 30;
// A photo is kept at most this large (pixels a side), its thumbnail within
// this box; a thumbnail file larger than it is made again from its photo.
inline constexpr int kAlbumPhotoEdge = 1024;
inline constexpr int kAlbumThumbnailEdge = 256;
// A picture in the folder with a longer side is not one the game took.
inline constexpr int kAlbumLargestEdge = 2048;
// The album looks at no more than this many entries of its folder.
inline constexpr int kAlbumMostEntries = 4096;

// "<writable folder>/album/"; empty without a writable folder.
std::string AlbumFolder();
std::string AlbumPhotoPath(const AlbumPhoto& photo);
std::string AlbumThumbnailPath(const AlbumPhoto& photo);
// The album's own name for a photo ("0007-activity05.png"), and the reverse:
// false for any other name.
std::string AlbumPhotoName(long long serial, int level);
bool ParseAlbumPhotoName(const std::string& name, AlbumPhoto& photo);

// The album as it shows: the latest picture of every activity and the newest
// camera photos, oldest first, each a regular file of a sane size under the
// album's own name. With `report`, every entry skipped is said in the log
// (foreign files in one line with their number).
std::vector<AlbumPhoto> ReadAlbum(bool report = true);

// Keeps `scene` as the player sees it (the part of the design the screens
// fill, below the black band), without the nodes in `hidden` and without
// any particle effect: a finished picture of activity `level`, which
// replaces that activity's earlier one, or (level 0) a camera photo. Returns
// the photo kept; an empty one when it could not be (said in the log).
AlbumPhoto AddToAlbum(engine::Node* scene, const std::vector<engine::Node*>& hidden, int level);

// Removes the photo and its thumbnail; false when the photo's file stays
// (said in the log).
bool RemoveFromAlbum(const AlbumPhoto& photo);

// The thumbnail in the texture cache, made from the photo (and kept) when
// its file is missing, damaged or too large: the picture name an image node
// shows it by, empty (said in the log) when neither can be had.
std::string LoadAlbumThumbnail(const AlbumPhoto& photo);
// The photo itself in the texture cache, for showing it large; empty (said
// in the log) when it cannot be had.
std::string LoadAlbumPhoto(const AlbumPhoto& photo);

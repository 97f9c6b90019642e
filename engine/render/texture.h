// Decoded pictures, shared by every node and renderer that shows them.
//
// Life cycle: a picture is decoded once and kept while something holds it
// (an image node, a particle system, a running frame animation), while it is
// part of the preparation of the next scene, or while it is pinned. At the
// end of a frame in which a picture lost its last holder, and at every scene
// change, whatever none of these holds any more goes to the recent pictures:
// they stay decoded (and, in a window, uploaded) in least-recently-used
// order while all decoded pictures together stay within a share of the
// budget (kDefaultRecentShare), so a screen visited again finds them and
// decodes nothing; beyond that share the least recently used go first.
// A recent picture that goes for lack of room leaves a packed copy behind
// (engine/render/picture_pack.h: a lossless copy of its pixels, a twentieth
// of their size for the game's art on average, read back several times
// faster than its file decodes), kept in least-recently-used order within
// a smaller share of the budget (kDefaultPackedShare); a revisit unpacks
// it instead of decoding the file.
// The low-memory warning and a picture that would go beyond the budget
// empty the recent and packed pictures before anything else is given up.
// Pictures made from pixels have no file to come back from: they stay until
// clear().
//
// Preparation: prepare() names the pictures the next scene will ask for.
// pump(), once a frame, decodes them a bounded number at a time, either on
// the calling thread (deterministic: what a frame decodes depends only on
// the frame) or on a worker thread (the window), so a cut to the new scene
// finds them decoded. A renderer that keeps its own copy of a picture may
// call pixelsUploaded(), after which the decoded pixels are freed; they are
// read back from the file if a software drawing needs them again.
//
// Threads: main thread only, except pngDimensions() and pictureDimensions(),
// which read only the bytes they are given and may be called from any thread.
// The static hold() and drop() are main thread only too. The decoding worker
// (setWorker(true), in the window) is the cache's own thread: it reads and
// decodes only files whose full paths the main thread queued, and hands the
// decoded pixels back under the cache's lock; it touches no texture, node,
// log or FileSystem. The main thread takes them in (pump(), or get() of a
// picture the worker has).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    ~Texture();
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& key() const { return key_; }
    // RGBA32 pixels, row 0 at the top; null once a renderer holds its own
    // copy and the decoded pixels were freed (TextureCache::pixels reads
    // them back).
    SDL_Surface* surface() const { return surface_; }
    uint64_t serial() const { return serial_; }
    // Bytes of the decoded picture (width × height × 4).
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }
    // Image nodes, particle systems and the like that show it.
    int holders() const { return holders_; }

private:
    friend class TextureCache;
    enum class Source { File, Memory, Pixels };
    std::string key_;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    uint64_t serial_ = 0;
    Source source_ = Source::File;
    int holders_ = 0;
    uint64_t lastUse_ = 0;  // when it was last asked for or let go (the cache's use count)
    bool recent_ = false;   // kept only as a recent picture
};

// Where the files of a preparation come from when they are not on the device
// yet (the page fetches them over the network). Given a source, prepare()
// hands it the next scene's files and pump() decodes nothing until it says
// they have arrived. Without one (every other front end) files are always
// there. Meant for decoding on the calling thread: the worker is not gated.
// The cache calls it on the main thread only (from prepare() and pump()).
class PreparationSource {
public:
    virtual ~PreparationSource() = default;
    // The files the next scene will ask for (empty: none): start bringing them.
    virtual void request(const std::vector<std::string>& files) = 0;
    // Whether the files of the last request can be read now.
    virtual bool arrived() = 0;
    // The game cannot go on without the files of the last request (a
    // loading screen stays up until they come); heard on every check while
    // they have not arrived, so the source may hurry them and say so.
    virtual void awaited() {}
};

class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();
    // Largest edge accepted; bigger pictures are refused before decoding.
    static constexpr int kMaxEdge = 8192;
    // Default cap on all decoded picture memory: about three of the largest
    // screens, far above what the running and the prepared screen need.
    static constexpr size_t kDefaultBudgetBytes = size_t(128) << 20;
    // Pictures decoded on the calling thread by one pump() of a preparation.
    static constexpr int kDefaultDecodesPerFrame = 2;
    // Recent pictures stay while all decoded pictures together stay within
    // this share of the budget (40 MiB of the default 128): room for the
    // running screen, the prepared one and the pinned set (32 MiB at most
    // in the playthrough) plus a screen or two visited just before. The
    // packed copies take the other revisits; a larger share keeps a long
    // headless run above 96 MiB at its peak (48 MiB: 99.9 MiB over a
    // million monkey events, against 89.3 MiB with 40).
    static constexpr double kDefaultRecentShare = 0.3125;
    // Packed copies stay within this share of the budget (16 MiB of the
    // default 128): every picture of the game packs into 13 MiB.
    static constexpr double kDefaultPackedShare = 0.125;

    // The texture of an asset file, or null (reported once) when it is
    // missing or cannot be decoded. When the worker is decoding that very
    // picture, waits for it. A name with versions (FileSystem::setVariant)
    // gives the version in use, cached under its own name, as prepare()
    // and setPinned() take it.
    const Texture* get(const std::string& file);
    // A texture from encoded bytes (PNG, JPEG or BMP: the formats whose
    // size is checked before decoding), cached under `key`.
    const Texture* fromMemory(const std::string& key, const std::vector<unsigned char>& bytes);
    // A texture made from RGBA pixels (row 0 at the top; each pixel's bytes
    // in memory order R, G, B, A, as SDL_PIXELFORMAT_RGBA32). Kept until clear().
    const Texture* fromPixels(const std::string& key, int width, int height, const uint32_t* rgba);
    // Drops everything, preparation, pinned set and counters included.
    void clear();
    size_t size() const { return textures_.size(); }
    bool contains(const std::string& key) const { return textures_.count(key) != 0; }

    // --- holders ------------------------------------------------------------
    // A node that shows a picture holds it; every hold is matched by a drop
    // of the same serial (a no-op once clear() has freed the picture).
    static void hold(const Texture* texture);
    static void drop(uint64_t serial);

    // --- life cycle ---------------------------------------------------------
    // Pictures kept whether or not anything shows them (file names).
    void setPinned(const std::vector<std::string>& files);
    bool isPinned(const std::string& file) const;
    // Every decoded picture that no node, particle system, pending
    // preparation or pinned set holds becomes a recent picture; recent ones
    // beyond the recent share go (with every renderer's copy), least
    // recently used first. Returns the bytes of decoded pixels freed.
    // Called at every scene change.
    size_t releaseUnused();
    // What a warning that the system is low on memory releases: the recent
    // pictures, the preparation of the next scene, and every picture nothing
    // shows, pinned ones included (they come back when next shown).
    // Logs "low memory: N KiB of pictures released"; returns the bytes freed.
    size_t releaseForLowMemory();
    // releaseUnused() if a picture lost its last holder since the last call
    // (the director calls it at the end of every frame); the bytes freed.
    size_t releaseIfUnheld();
    // Cap on the memory of all pictures together (decoded pixels and packed
    // copies). A picture that would go beyond it, even after the recent,
    // packed and unused ones were released, is refused (one log line per
    // picture) and shows as missing.
    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    // The share of the budget that all decoded pictures may fill while
    // recent ones are kept (0: none is kept, a picture nothing holds goes
    // at the end of the frame that let it go).
    void setRecentShare(double share);
    double recentShare() const { return recentShare_; }
    size_t recentLimit() const { return size_t(double(budget_) * recentShare_); }
    // Whether a picture is kept only as a recent one, and their bytes.
    bool isRecent(const std::string& key) const;
    size_t recentBytes() const { return recentBytes_; }
    // The share of the budget that packed copies may fill (0: none is made).
    void setPackedShare(double share);
    double packedShare() const { return packedShare_; }
    size_t packedLimit() const { return size_t(double(budget_) * packedShare_); }
    // Whether a packed copy of a picture is kept, and the bytes of all.
    bool isPacked(const std::string& key) const { return packed_.count(key) != 0; }
    size_t packedBytes() const { return packedBytes_; }
    // Decoded pixels held now, and the most ever held at once.
    size_t decodedBytes() const { return decodedBytes_; }
    size_t peakDecodedBytes() const { return peakDecodedBytes_; }

    // --- preparation --------------------------------------------------------
    // The pictures the next scene will ask for; replaces the previous list.
    // Nothing is decoded here.
    void prepare(const std::vector<std::string>& files);
    // Files of the preparation not decoded yet.
    size_t pendingPreparation() const;
    // Once a frame: without a worker, decodes up to the per-frame number of
    // prepared pictures; with one, takes in what the worker finished.
    void pump();
    void setDecodesPerFrame(int count) { decodesPerFrame_ = count < 1 ? 1 : count; }
    int decodesPerFrame() const { return decodesPerFrame_; }
    // The source of prepared files (null: none, the default); the caller
    // keeps it alive while it is set.
    void setPreparationSource(PreparationSource* source) { source_ = source; }
    // Whether the current preparation's files are there to be decoded; a
    // loading screen waits for it before it leaves.
    bool preparationArrived() const { return !source_ || source_->arrived(); }
    // The same for a screen that waits for them: a source whose files have
    // not arrived hears that the game waits.
    bool awaitPreparation() const;
    // Decodes the preparation on a worker thread (true) or in pump() (false,
    // the default: headless runs stay deterministic frame by frame).
    // Turning it off joins the worker (after the decode in progress).
    void setWorker(bool on);
    bool worker() const { return workerOn_; }
    // Prepared, decoded pictures no renderer copied yet, oldest first; the
    // window renderer uploads a bounded number of them a frame.
    std::vector<const Texture*> takeUploads(int count);

    // --- pixels for renderers -----------------------------------------------
    // The decoded pixels, read back from the file when they were freed after
    // an upload; null when they cannot be had.
    SDL_Surface* pixels(const Texture* texture);
    // A renderer keeps its own copy now: the decoded pixels of a picture that
    // can be read back from its file are freed.
    void pixelsUploaded(const Texture* texture);

    // --- frame statistics ---------------------------------------------------
    // Pictures decoded on the calling thread since the last call.
    int takeFrameDecodes();
    // Since the last clear(): pictures decoded from their files on any
    // thread (preparation, requests, pixels read back after an upload);
    // pictures a request or a preparation found among the recent or packed
    // ones instead; and of those, the ones unpacked.
    uint64_t decodes() const;
    uint64_t cacheHits() const { return cacheHits_; }
    uint64_t unpacks() const { return unpacks_; }

private:
    TextureCache() = default;
    struct Job;
    const Texture* decode(const std::string& key, const std::vector<unsigned char>& bytes, Texture::Source source);
    const Texture* adopt(const std::string& key, SDL_Surface* rgba, Texture::Source source);
    bool withinBudget(const std::string& key, size_t bytes);
    size_t release(bool keepPinned, bool keepRecent);
    // A texture asked for: it counts as used now and, if it was a recent
    // one, it is taken from there (a cache hit).
    void touch(Texture& texture);
    void leaveRecent(Texture& texture);
    // Frees recent pictures, then packed copies (none packed again), until
    // `bytes` more fit within the budget; whether they do.
    bool roomInBudget(size_t bytes);
    // Frees recent pictures until a new picture of `bytes` fits within the
    // recent share beside all the others. Given a size, returns the pixels
    // of a freed picture of that size for the new one to reuse, if any.
    SDL_Surface* makeRoom(size_t bytes, int width = 0, int height = 0);
    // Frees recent pictures, least recently used first, until all decoded
    // pictures fit within `limit` (or none is left); each leaves a packed
    // copy when `pack` says so. The bytes of decoded pixels freed.
    // `taken` receives the pixels of the first freed picture of width ×
    // height, which are then not freed.
    size_t trimRecent(size_t limit, bool pack = true, SDL_Surface** taken = nullptr, int width = 0,
                      int height = 0);
    // Keeps a packed copy of a picture's pixels (when it has them), making
    // room among the packed copies, least recently used first.
    void pack(const Texture& texture);
    // The picture from its packed copy (null without one, or over the
    // budget); counts a cache hit.
    const Texture* unpack(const std::string& key);
    // Frees packed copies, least recently used first, until they fit within
    // `limit`; the bytes freed.
    size_t trimPacked(size_t limit);
    void freeTexture(std::map<std::string, std::unique_ptr<Texture>>::iterator it);
    void setSurface(Texture& texture, SDL_Surface* surface);
    const Texture* finishJob(const std::string& file);
    void takeFinished();
    void workerLoop();
    void stopWorker();

    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    std::set<std::string> pinned_;
    std::set<std::string> prepared_;
    std::deque<std::string> queue_;  // prepared files not decoded yet (no worker)
    std::deque<const Texture*> uploads_;
    std::set<std::string> refusedLogged_;
    size_t budget_ = kDefaultBudgetBytes;
    size_t decodedBytes_ = 0, peakDecodedBytes_ = 0;
    int decodesPerFrame_ = kDefaultDecodesPerFrame;
    int frameDecodes_ = 0;
    PreparationSource* source_ = nullptr;
    uint64_t decodes_ = 0, cacheHits_ = 0, unpacks_ = 0;
    double recentShare_ = kDefaultRecentShare;
    size_t recentBytes_ = 0;
    struct Packed {
        std::vector<uint8_t> bytes;
        int width = 0, height = 0;
        Texture::Source source = Texture::Source::File;
        uint64_t lastUse = 0;
    };
    std::map<std::string, Packed> packed_;
    double packedShare_ = kDefaultPackedShare;
    size_t packedBytes_ = 0;
    static uint64_t useClock_;
    static bool unheld_;  // a picture lost its last holder

    // The worker: files to decode in, decoded surfaces out, under one lock.
    bool workerOn_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<std::string, std::string>> work_;  // (path, file)
    std::string busy_;  // the file being decoded now
    std::map<std::string, SDL_Surface*> finished_;  // null: could not decode
    uint64_t workerDecodes_ = 0;
    bool quit_ = false;
};

// Width and height from a PNG header without decoding; false if not a PNG.
// Any thread, as pictureDimensions().
bool pngDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp };
// The format and the size a picture's header declares, without decoding;
// Unknown for data of any other kind. Edges beyond INT_MAX read as INT_MAX.
PictureFormat pictureDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

// Decodes a picture as the cache does (its size and format checked first,
// every allocation capped): an RGBA32 surface the caller frees, or null.
SDL_Surface* decodePicture(const std::vector<unsigned char>& bytes);

}  // namespace engine

// Decoded pictures, shared by every node and renderer that shows them.
//
// Life cycle: a picture is decoded once and kept while something holds it
// (an image node, a particle system, a running frame animation), while it is
// part of the preparation of the next scene, or while it is pinned. At the
// end of a frame in which a picture lost its last holder, and at every scene
// change, the cache drops whatever none of these holds any more, so memory
// follows the screen that is shown instead of growing with every screen ever
// visited.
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
};

// Where the files of a preparation come from when they are not on the device
// yet (the page fetches them over the network). Given a source, prepare()
// hands it the next scene's files and pump() decodes nothing until it says
// they have arrived. Without one (every other front end) files are always
// there. Meant for decoding on the calling thread: the worker is not gated.
class PreparationSource {
public:
    virtual ~PreparationSource() = default;
    // The files the next scene will ask for (empty: none): start bringing them.
    virtual void request(const std::vector<std::string>& files) = 0;
    // Whether the files of the last request can be read now.
    virtual bool arrived() = 0;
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

    // The texture of an asset file, or null (reported once) when it is
    // missing or cannot be decoded.
    const Texture* get(const std::string& file);
    // A texture from encoded bytes (PNG, JPEG or BMP: the formats whose
    // size is checked before decoding), cached under `key`.
    const Texture* fromMemory(const std::string& key, const std::vector<unsigned char>& bytes);
    // A texture made from RGBA pixels (row 0 at the top; each pixel's bytes
    // in memory order R, G, B, A, as SDL_PIXELFORMAT_RGBA32). Kept until clear().
    const Texture* fromPixels(const std::string& key, int width, int height, const uint32_t* rgba);
    // Drops everything, preparation and pinned set included.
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
    bool isPinned(const std::string& file) const { return pinned_.count(file) != 0; }
    // Drops every decoded picture (and every renderer's copy of it) that no
    // node, particle system, pending preparation or pinned set holds.
    // Returns the bytes of decoded pixels freed. Called at every scene change.
    size_t releaseUnused();
    // What a warning that the system is low on memory releases: the
    // preparation of the next scene is given up and every picture nothing
    // shows goes, pinned ones included (they come back when next shown).
    // Logs "low memory: N KiB of pictures released"; returns the bytes freed.
    size_t releaseForLowMemory();
    // releaseUnused() if a picture lost its last holder since the last call
    // (the director calls it at the end of every frame); the bytes freed.
    size_t releaseIfUnheld();
    // Cap on the decoded pixels of all pictures together. A picture that
    // would go beyond it, even after unused ones were released, is refused
    // (one log line per picture) and shows as missing.
    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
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
    // Decodes the preparation on a worker thread (true) or in pump() (false,
    // the default: headless runs stay deterministic frame by frame).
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

private:
    TextureCache() = default;
    struct Job;
    const Texture* decode(const std::string& key, const std::vector<unsigned char>& bytes, Texture::Source source);
    const Texture* adopt(const std::string& key, SDL_Surface* rgba, Texture::Source source);
    bool withinBudget(const std::string& key, size_t bytes);
    size_t release(bool keepPinned);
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
    static bool unheld_;  // a picture lost its last holder

    // The worker: files to decode in, decoded surfaces out, under one lock.
    bool workerOn_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<std::string, std::string>> work_;  // (path, file)
    std::string busy_;  // the file being decoded now
    std::map<std::string, SDL_Surface*> finished_;  // null: could not decode
    bool quit_ = false;
};

// Width and height from a PNG header without decoding; false if not a PNG.
bool pngDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

enum class PictureFormat { Unknown, Png, Jpeg, Gif, Bmp };
// The format and the size a picture's header declares, without decoding;
// Unknown for data of any other kind. Edges beyond INT_MAX read as INT_MAX.
PictureFormat pictureDimensions(const std::vector<unsigned char>& bytes, int& width, int& height);

}  // namespace engine

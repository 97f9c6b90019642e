// The persistent key-value store, one XML file in the format of Android
// shared preferences:
//   <?xml version='1.0' encoding='utf-8' standalone='yes' ?>
//   <map>
//       <boolean name="k" value="true" />
//       <float name="f" value="1.0" />
//   </map>
// Floats are written in the shortest form that reads back to the same float
// (NaN and infinities as "NaN", "Infinity", "-Infinity"). Values are read as
// the Android host reads them: a boolean is true when its value is "true" in
// any case and false otherwise, a float accepts Java's number forms ("1.5f",
// " 2 ", "0x1p3", "1e99" = Infinity). Entries of other types (<string>,
// <int>, ...) and entries without a name are not readable through this
// interface but are kept exactly (their text, unescaped, without layout) and
// written back, so preferences of the host survive a flush. A file nested
// deeper than kMaxDepth, or larger than the store's read limit, is corrupt.
// Writes are logged; flush replaces the file atomically. While a store has a
// file open, a lock beside it (NAME.lock) keeps a second copy of the game
// from writing the same file: that copy reads it but cannot flush.
//
// Threads: main thread only, flush() included: the store has no lock, its
// writes and failures are logged, the file locks it holds are one
// process-wide table, and flush() writes through writeFileAtomically().
// parsePreferences(), serializePreferences(), formatPreferenceFloat() and
// parsePreferenceFloat() read only their arguments and may be called from any
// thread.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "SaffronJoyfulDayPrefs.xml";
    static constexpr int kMaxDepth = 32;

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Loads from `path` (missing = empty; unreadable or malformed = moved
    // aside to path + ".corrupt", reported, empty). Takes the lock on the
    // file; when another process holds it, the store is read-only (reported).
    void open(const std::string& path);
    const std::string& path() const { return path_; }
    // False while another copy of the game holds the file: flush then fails.
    bool writable() const { return !lockedOut_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setFloatForKey(const std::string& key, float value);
    // Writes a complete new file, syncs it and renames it over the old one.
    // False (logged, the old file kept) when anything failed.
    bool flush();

    using Value = std::variant<bool, float>;
    const std::map<std::string, Value>& values() const { return values_; }
    void clear() {
        values_.clear();
        others_.clear();
    }

private:
    void releaseLock();

    std::string path_;
    std::string lockPath_;  // held by this store, empty when none
    bool lockedOut_ = false;
    std::map<std::string, Value> values_;
    std::vector<std::string> others_;  // entries of other types, as XML
};

// The free functions below may be called from any thread.
//
// Parses the XML text; false (and `out` untouched) if it is not a well-formed
// preferences map: not XML, a root other than <map>, nested deeper than
// kMaxDepth, a float entry whose value the host cannot read. Entries of other
// types, and named-less ones, go to `others` as compact XML text when it is
// given.
bool parsePreferences(const std::string& text, std::map<std::string, KeyValueStore::Value>& out,
                      std::vector<std::string>* others = nullptr);
// The complete file text; `others` are written after the typed entries, one a
// line, as they are, except those whose name is also a key of `values`.
std::string serializePreferences(const std::map<std::string, KeyValueStore::Value>& values,
                                 const std::vector<std::string>* others = nullptr);
// How a float is written in the file.
std::string formatPreferenceFloat(float value);
// A float value as the host reads it (Java's Float.parseFloat); false where
// the host would refuse the whole file.
bool parsePreferenceFloat(const std::string& text, float& out);

}  // namespace engine

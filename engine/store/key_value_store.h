// The persistent key-value store, one XML file in the format of Android
// shared preferences:
//   <?xml version='1.0' encoding='utf-8' standalone='yes' ?>
//   <map>
//       <boolean name="k" value="true" />
//       <float name="f" value="1.0" />
//   </map>
// Floats are written in the shortest form that reads back to the same float
// (NaN and infinities as "NaN", "Infinity", "-Infinity"). Entries of other
// types (<string>, <int>, ...) are not readable through this interface but are
// kept and written back unchanged, so preferences of the host survive a flush.
// Writes are logged; flush replaces the file atomically.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "SaffronJoyfulDayPrefs.xml";

    // Loads from `path` (missing = empty; unreadable or malformed = moved
    // aside to path + ".corrupt", reported, empty).
    void open(const std::string& path);
    const std::string& path() const { return path_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setFloatForKey(const std::string& key, float value);
    // Writes a complete new file, syncs it and renames it over the old one.
    bool flush();

    using Value = std::variant<bool, float>;
    const std::map<std::string, Value>& values() const { return values_; }
    void clear() {
        values_.clear();
        others_.clear();
    }

private:
    std::string path_;
    std::map<std::string, Value> values_;
    std::vector<std::string> others_;  // entries of other types, as XML
};

// Parses the XML text; false (and `out` untouched) if it is not a well-formed
// preferences map: not XML, a root other than <map>, a boolean or float entry
// without a name or with a value that does not read as its type. Entries of
// other types go to `others` as XML text when it is given.
bool parsePreferences(const std::string& text, std::map<std::string, KeyValueStore::Value>& out,
                      std::vector<std::string>* others = nullptr);
// The complete file text; `others` are written after the typed entries,
// except those whose name is also a key of `values`.
std::string serializePreferences(const std::map<std::string, KeyValueStore::Value>& values,
                                 const std::vector<std::string>* others = nullptr);
// How a float is written in the file.
std::string formatPreferenceFloat(float value);

}  // namespace engine

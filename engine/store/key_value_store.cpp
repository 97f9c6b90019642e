#include "engine/store/key_value_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/event_log.h"
#include "engine/core/float_text.h"
#include "engine/core/files.h"

namespace engine {

namespace {

constexpr const char* kDeclaration = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

// Java's Float.parseFloat: surrounding control characters and spaces are
// ignored, an optional sign, then "NaN", "Infinity", a decimal number or a
// hexadecimal one with a binary exponent, optionally ending in f, F, d or D.
// Values beyond the float range become infinite or zero, as there.
bool parseJavaFloat(std::string_view text, float& out) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "NaN") {
        out = NAN;
        return true;
    }
    if (text == "Infinity") {
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (!text.empty() && std::strchr("fFdD", text.back())) text.remove_suffix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string_view digits = hex ? text.substr(2) : text;
    if (hex && digits.find_first_of("pP") == std::string_view::npos) return false;  // the exponent is required
    // strtof would also take "inf", "nan" and spaces, which Java does not.
    if (digits.empty() || !(std::isxdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return false;
    for (char c : digits)
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || std::strchr(".pPeE+-", c))) return false;
    // strtof (the C locale's, which the game never changes) reads decimal and
    // hexadecimal forms alike on every platform, the browser's included, and
    // rounds straight to a float; beyond the float range it gives infinity or
    // zero, as Java does.
    const std::string whole(text);
    char* end = nullptr;
    const float value = std::fabs(std::strtof(whole.c_str(), &end));
    if (end != whole.c_str() + whole.size()) return false;
    out = negative ? -value : value;
    return true;
}

bool equalsIgnoringCase(const char* text, const char* word) {
    for (; *text && *word; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
    return *text == *word;
}

// The entry's name, unescaped; false when it has none.
bool entryName(const std::string& xml, std::string& name) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return false;
    pugi::xml_attribute attribute = doc.first_child().attribute("name");
    name = attribute.value();
    return bool(attribute);
}

// Deeper than `limit` below the document, counting the root as 1.
bool nestedDeeperThan(const pugi::xml_document& doc, int limit) {
    struct Depth : pugi::xml_tree_walker {
        int limit;
        bool deeper = false;
        bool for_each(pugi::xml_node&) override {
            if (depth() + 1 > limit) {
                deeper = true;
                return false;
            }
            return true;
        }
    } walker;
    walker.limit = limit;
    const_cast<pugi::xml_document&>(doc).traverse(walker);
    return walker.deeper;
}

// An element as its text stands in the file (entities left as written), no
// layout between elements. Attribute values were read without unescaping,
// so only a double quote (from a single-quoted value) needs writing as an
// entity. The depth is capped by the parser's caller.
void printRaw(const pugi::xml_node& node, std::string& out) {
    switch (node.type()) {
    case pugi::node_element:
        out += '<';
        out += node.name();
        for (pugi::xml_attribute attribute : node.attributes()) {
            out += ' ';
            out += attribute.name();
            out += "=\"";
            for (const char* c = attribute.value(); *c; ++c) {
                if (*c == '"') out += "&quot;";
                else out += *c;
            }
            out += '"';
        }
        if (!node.first_child()) {
            out += "/>";
            return;
        }
        out += '>';
        for (pugi::xml_node child : node.children()) printRaw(child, out);
        out += "</";
        out += node.name();
        out += '>';
        return;
    case pugi::node_pcdata: out += node.value(); return;
    case pugi::node_cdata:
        out += "<![CDATA[";
        out += node.value();
        out += "]]>";
        return;
    default: return;  // comments and instructions are not kept
    }
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A name beside `path` that no file has yet: .corrupt, .corrupt.1, ...
std::string asideName(const std::string& path) {
    std::string name = path + ".corrupt";
    for (int n = 1; pathExists(name); ++n) name = path + ".corrupt." + std::to_string(n);
    return name;
}

// Locks held by this process, by lock file: a store opened twice in one
// process shares the lock; another process cannot take it while it is held.
struct HeldLock {
    int fd = -1;
    int users = 0;
};
// Never destroyed: stores that live in other static objects (the director's)
// release their lock after this file's statics are gone.
std::map<std::string, HeldLock>& heldLocks() {
    static auto* locks = new std::map<std::string, HeldLock>;
    return *locks;
}

enum class LockResult { Held, Busy, Unavailable };

LockResult takeLock(const std::string& lockPath, std::string& why) {
    auto& locks = heldLocks();
    auto found = locks.find(lockPath);
    if (found != locks.end()) {
        ++found->second.users;
        return LockResult::Held;
    }
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A link or something else planted under the lock's name is a
        // lock we cannot trust: as good as busy. A folder that cannot take
        // the file will not take the store either; flush reports that.
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO) {
            why = errno == ELOOP ? "the lock is a symbolic link" : "the lock is not a regular file";
            return LockResult::Busy;
        }
        return LockResult::Unavailable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "the lock is not a regular file";
        return LockResult::Busy;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = "in use by another copy of the game";
            return LockResult::Busy;
        }
        return LockResult::Unavailable;  // no locks on this file system
    }
    locks[lockPath] = HeldLock{fd, 1};
    return LockResult::Held;
}

void dropLock(const std::string& lockPath) {
    auto& locks = heldLocks();
    auto found = locks.find(lockPath);
    if (found == locks.end() || --found->second.users > 0) return;
    ::close(found->second.fd);  // releases the lock
    locks.erase(found);
}

}  // namespace

std::string formatPreferenceFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string text = shortestFloatText(value);
    // Integral values keep a fraction digit ("1.0"), as the host writes them.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

bool parsePreferenceFloat(const std::string& text, float& out) { return parseJavaFloat(text, out); }

bool parsePreferences(const std::string& text, std::map<std::string, KeyValueStore::Value>& out,
                      std::vector<std::string>* others) {
    if (text.size() > maxFileBytes(FileKind::Store)) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return false;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "map") != 0) return false;
    // A file nested this deep is no one's preferences; written back with
    // any layout it could grow without bound.
    if (nestedDeeperThan(doc, KeyValueStore::kMaxDepth)) return false;
    // The same text once more without unescaping or normalising, so that
    // entries of other types are written back exactly as they came.
    pugi::xml_document raw;
    pugi::xml_node rawEntry;
    if (others) {
        if (!raw.load_buffer(text.data(), text.size(), pugi::parse_cdata | pugi::parse_ws_pcdata_single)) return false;
        rawEntry = raw.document_element().first_child();
    }
    std::map<std::string, KeyValueStore::Value> values;
    std::vector<std::string> rest;
    for (pugi::xml_node entry : root.children()) {
        pugi::xml_node rawNode = rawEntry;
        if (rawEntry) rawEntry = rawEntry.next_sibling();
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute name = entry.attribute("name");
        pugi::xml_attribute value = entry.attribute("value");
        bool typed = false;
        if (std::strcmp(entry.name(), "boolean") == 0) {
            // The host's Boolean.valueOf: "true" in any case, anything else false.
            typed = bool(name);
            if (typed) values[name.value()] = equalsIgnoringCase(value.value(), "true");
        } else if (std::strcmp(entry.name(), "float") == 0) {
            // A value the host cannot read makes it refuse the whole file.
            float f;
            if (!value || !parseJavaFloat(value.value(), f)) return false;
            typed = bool(name);
            if (typed) values[name.value()] = f;
        }
        if (!typed && others) {
            std::string xml;
            printRaw(rawNode, xml);
            rest.push_back(std::move(xml));
        }
    }
    out = std::move(values);
    if (others) *others = std::move(rest);
    return true;
}

std::string serializePreferences(const std::map<std::string, KeyValueStore::Value>& values,
                                 const std::vector<std::string>* others) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("map");
    for (const auto& [key, value] : values) {
        bool isBool = std::holds_alternative<bool>(value);
        pugi::xml_node entry = root.append_child(isBool ? "boolean" : "float");
        entry.append_attribute("name") = key.c_str();
        std::string text = isBool ? (std::get<bool>(value) ? "true" : "false")
                                  : formatPreferenceFloat(std::get<float>(value));
        entry.append_attribute("value") = text.c_str();
    }
    std::ostringstream body;
    doc.save(body, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text = kDeclaration + body.str();
    // Entries of other types go in as they were read, one a line.
    std::string kept;
    if (others) {
        for (const std::string& xml : *others) {
            if (xml.empty()) continue;
            std::string name;
            if (entryName(xml, name) && values.count(name)) continue;  // replaced by a typed entry
            kept += "    " + xml + "\n";
        }
    }
    if (kept.empty()) return text;
    const std::string closing = values.empty() ? "<map />\n" : "</map>\n";
    text.erase(text.size() - closing.size());
    if (values.empty()) text += "<map>\n";
    return text + kept + "</map>\n";
}

KeyValueStore::~KeyValueStore() { releaseLock(); }

void KeyValueStore::releaseLock() {
    if (!lockPath_.empty()) dropLock(lockPath_);
    lockPath_.clear();
    lockedOut_ = false;
}

void KeyValueStore::open(const std::string& path) {
    releaseLock();
    path_ = path;
    values_.clear();
    others_.clear();
    if (path.empty()) return;

    std::string why;
    const std::string lockPath = path + ".lock";
    switch (takeLock(lockPath, why)) {
    case LockResult::Held:
        lockPath_ = lockPath;
        // Only the holder of the lock writes, so what a killed writer left
        // behind can go.
        removeStaleTemporaries(path);
        break;
    case LockResult::Busy:
        lockedOut_ = true;
        eventLog().event("log store file " + path + " is not written by this copy of the game: " + why);
        // Also where a player running a second window sees it.
        std::fprintf(stderr, "store: %s is not written by this copy of the game: %s\n", path.c_str(), why.c_str());
        break;
    case LockResult::Unavailable: break;
    }
    if (!pathExists(path)) return;

    std::vector<unsigned char> bytes;
    bool readable = readFile(path, bytes, FileKind::Store, &why);
    std::string text(bytes.begin(), bytes.end());
    if (readable && parsePreferences(text, values_, &others_)) return;

    values_.clear();
    others_.clear();
    const std::string reason = readable ? std::string() : " (" + why + ")";
    if (lockedOut_) {
        // The file belongs to the copy that holds the lock: left where it is.
        eventLog().event("log store file was unreadable" + reason + ": " + path);
        return;
    }
    std::string aside = asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        eventLog().event("log store file was unreadable" + reason + " and was moved aside to " + aside);
    } else {
        eventLog().event("log store file was unreadable" + reason + " and could not be moved aside: " + path + ": " +
                         std::strerror(errno));
    }
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return defaultValue;
    return std::get<bool>(it->second);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value;
    eventLog().eventf("store %s %s", key.c_str(), value ? "true" : "false");
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    values_[key] = value;
    eventLog().eventf("store %s %g", key.c_str(), double(value));
}

bool KeyValueStore::flush() {
    eventLog().event("flush");
    if (path_.empty()) return false;
    if (lockedOut_) {
        eventLog().event("log store file could not be written: " + path_ + ": in use by another copy of the game");
        return false;
    }
    std::string why;
    if (!writeFileAtomically(path_, serializePreferences(values_, &others_), &why)) {
        eventLog().event("log store file could not be written: " + path_ + ": " + why);
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/store/key_value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/event_log.h"
#include "engine/core/float_text.h"
#include "engine/core/files.h"

namespace engine {

namespace {

constexpr const char* kDeclaration = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";

bool parseFloat(const char* text, float& out) {
    if (std::strcmp(text, "NaN") == 0) {
        out = NAN;
        return true;
    }
    if (std::strcmp(text, "Infinity") == 0 || std::strcmp(text, "-Infinity") == 0) {
        out = text[0] == '-' ? -INFINITY : INFINITY;
        return true;
    }
    // Out-of-range values are malformed rather than silently clamped.
    return readFloatText(text, text + std::strlen(text), out);
}

std::string entryName(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return {};
    return doc.first_child().attribute("name").value();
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

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

bool parsePreferences(const std::string& text, std::map<std::string, KeyValueStore::Value>& out,
                      std::vector<std::string>* others) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return false;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "map") != 0) return false;
    std::map<std::string, KeyValueStore::Value> values;
    std::vector<std::string> rest;
    for (pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute name = entry.attribute("name");
        pugi::xml_attribute value = entry.attribute("value");
        if (std::strcmp(entry.name(), "boolean") == 0) {
            if (!name || !value) return false;
            std::string v = value.value();
            if (v != "true" && v != "false") return false;
            values[name.value()] = v == "true";
        } else if (std::strcmp(entry.name(), "float") == 0) {
            float f;
            if (!name || !value || !parseFloat(value.value(), f)) return false;
            values[name.value()] = f;
        } else {
            std::ostringstream xml;
            entry.print(xml, "", pugi::format_raw);
            rest.push_back(xml.str());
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
    if (others) {
        for (const std::string& xml : *others) {
            if (values.count(entryName(xml))) continue;  // replaced by a typed entry
            pugi::xml_document fragment;
            if (fragment.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single))
                for (pugi::xml_node node : fragment.children()) root.append_copy(node);
        }
    }
    std::ostringstream body;
    doc.save(body, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return kDeclaration + body.str();
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    values_.clear();
    others_.clear();
    if (!pathExists(path)) return;

    std::vector<unsigned char> bytes;
    bool readable = readWholeFile(path, bytes);
    std::string text(bytes.begin(), bytes.end());
    if (readable && parsePreferences(text, values_, &others_)) return;

    values_.clear();
    others_.clear();
    std::string aside = asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        eventLog().event("log store file was unreadable and was moved aside to " + aside);
    } else {
        eventLog().event("log store file was unreadable and could not be moved aside: " + path + ": " +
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
    std::string text = serializePreferences(values_, &others_);
    std::string temp = path_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, text) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = std::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        int error = errno;
        if (fd >= 0) std::remove(temp.c_str());
        eventLog().event("log store file could not be written: " + path_ + ": " + std::strerror(error));
        return false;
    }
    syncDirectoryOf(path_);
    return true;
}

}  // namespace engine

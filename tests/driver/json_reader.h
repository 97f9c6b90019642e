// A strict little JSON reader for checking dump lines in tests.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testjson {

// Parses JSON text into a tree of Value nodes by recursive descent. value() looks at the first
// character and hands over to the routine for that kind, and array() and object() call value()
// again for their contents. The routines share one read position, pos_, and one that meets a fault
// returns false, which ends the whole parse. Results are added to what the caller's Value already
// holds, so pass a fresh one, and ignore it after a failure, when it may be partly filled.
struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Value> array;
    // Keys in the order they were written, and the values by key.
    std::vector<std::string> keys;
    std::map<std::string, Value> object;

    bool has(const std::string& key) const { return object.count(key) != 0; }
    // Throws std::out_of_range for a missing key, and so also for a Value that is not an object,
    // where a plain map's operator[] would add an empty entry.
    const Value& operator[](const std::string& key) const { return object.at(key); }
    const Value& operator[](size_t i) const { return array.at(i); }
};

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // False when the text is not exactly one JSON value.
    bool parse(Value& out) {
        pos_ = 0;
        if (!value(out, 0)) return false;
        skip();
        // Text left over is a fault: "1 2" stops at the 2 and gives false.
        return pos_ == s_.size();
    }

private:
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Moves pos_ only on a match, so value() can try the next word from the same place.
    bool literal(const char* word) {
        const std::string w(word);
        if (s_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }
    bool value(Value& out, int depth) {
        // Bounds the recursion. The outermost value has depth 0, so 65 nested empty arrays pass
        // and 66 fail.
        if (depth > 64) return false;
        skip();
        if (pos_ >= s_.size()) return false;
        const char c = s_[pos_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.type = Value::Type::String;
            return string(out.string);
        }
        if (literal("true")) {
            out.type = Value::Type::Bool;
            out.boolean = true;
            return true;
        }
        if (literal("false")) {
            out.type = Value::Type::Bool;
            return true;
        }
        if (literal("null")) return true;
        return number(out);
    }
    // Checks the grammar by hand because strtod alone would also take forms such as hex or inf.
    // For -12.5e3 it passes the sign, 12, .5 and e3, and gives -12500.
    bool number(Value& out) {
        // JSON grammar: -?(0|[1-9]d*)(.d+)?([eE][+-]?d+)?
        const size_t start = pos_;
        auto digits = [&] {
            size_t n = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, ++n;
            return n;
        };
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        // A leading zero stands alone: in 01 the 1 is left over and the caller refuses it.
        if (pos_ < s_.size() && s_[pos_] == '0') ++pos_;
        else if (digits() == 0) return false;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) return false;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (digits() == 0) return false;
        }
        out.type = Value::Type::Number;
        out.number = std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
        return true;
    }
    bool string(std::string& out) {
        ++pos_;  // opening quote
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return true;
            // The cast keeps bytes of 0x80 and up from counting as negative where char is signed,
            // so UTF-8 text passes through unchanged.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return false;
            const char e = s_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (pos_ + 4 > s_.size()) return false;
                const long code = std::strtol(s_.substr(pos_, 4).c_str(), nullptr, 16);
                pos_ += 4;
                if (code >= 0x80) return false;  // dumps escape control characters only
                out += static_cast<char>(code);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    // Deals with the empty array first, so a value must follow each comma: in [1,] the closing
    // bracket reaches number(), which finds no digit.
    bool array(Value& out, int depth) {
        out.type = Value::Type::Array;
        ++pos_;
        skip();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (;;) {
            Value item;
            if (!value(item, depth + 1)) return false;
            out.array.push_back(std::move(item));
            skip();
            if (pos_ >= s_.size()) return false;
            if (s_[pos_] == ',') { ++pos_; continue; }
            if (s_[pos_] == ']') return ++pos_, true;
            return false;
        }
    }
    bool object(Value& out, int depth) {
        out.type = Value::Type::Object;
        ++pos_;
        skip();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        for (;;) {
            skip();
            std::string key;
            if (pos_ >= s_.size() || s_[pos_] != '"' || !string(key)) return false;
            skip();
            if (pos_ >= s_.size() || s_[pos_++] != ':') return false;
            Value item;
            if (!value(item, depth + 1)) return false;
            // Checked before keys grows, since emplace would keep the first value while keys
            // listed the name twice.
            if (out.object.count(key)) return false;  // duplicate keys are a fault here
            out.keys.push_back(key);
            out.object.emplace(key, std::move(item));
            skip();
            if (pos_ >= s_.size()) return false;
            if (s_[pos_] == ',') { ++pos_; continue; }
            if (s_[pos_] == '}') return ++pos_, true;
            return false;
        }
    }

    // Held by reference, so the text must outlive the Reader.
    const std::string& s_;
    size_t pos_ = 0;
};

inline bool parse(const std::string& text, Value& out) { return Reader(text).parse(out); }

}  // namespace testjson

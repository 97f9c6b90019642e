// Checks the page's script host (web/host.js) against the bridge's tables,
// as android_tables checks the Android host template: the object `host` has
// one method per host method the bridge calls, taking the arguments the
// method's JNI signature names, and the object `entries` one method per
// entry point, taking its argument and reporting to the entry point of its
// own name; neither has anything else.
//
//   page_tables check HOST_JS    exit 1 (with the reasons) when they differ
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/entry_points.h"
#include "bridge/host_dialogs.h"
#include "bridge/host_methods.h"

namespace {

// What one member of `host` or `entries` is checked by: its parameter count and its source text,
// braces included.
struct Member {
    int parameters = 0;
    std::string body;
};

// A reader of the few forms the two objects are written in: method
// shorthand `name(a, b) { ... }` members, separated by commas, with
// comments and string literals anywhere.
class ObjectReader {
public:
    // Keeps a reference to the text, which must outlive the reader; `at` is the offset from which
    // the object's opening brace is looked for.
    ObjectReader(const std::string& text, std::size_t at) : text_(text), at_(at) {}

    // Reads members until the brace that closes the object, which is left unread. On failure
    // `error` names the reason and `members` may already hold the ones read before it.
    bool read(std::map<std::string, Member>& members, std::string& error) {
        if (!expect('{', error)) return false;
        for (;;) {
            skipSpace();
            if (peek() == '}') return true;
            const std::size_t start = at_;
            while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
                ++at_;
            const std::string name = text_.substr(start, at_ - start);
            // The end of the text lands here too, since no name can be read there, so an object
            // that is never closed ends in an error instead of looping.
            if (name.empty()) return fail("a member name", error);
            Member member;
            if (!expect('(', error)) return false;
            const std::size_t paramsStart = at_;
            if (!skipTo(')', error)) return false;
            // `skipTo` leaves the position one past the ')', so the 1 taken off keeps the bracket
            // out of the list: "(a, b)" hands over "a, b".
            member.parameters = countParameters(text_.substr(paramsStart, at_ - 1 - paramsStart));
            skipSpace();
            const std::size_t bodyStart = at_;
            if (!expect('{', error)) return false;
            if (!skipTo('}', error)) return false;
            member.body = text_.substr(bodyStart, at_ - bodyStart);
            // The map holds one member per name, so without this test a second definition would
            // silently replace the first.
            if (members.count(name)) {
                error = "'" + name + "' is there twice";
                return false;
            }
            members[name] = member;
            skipSpace();
            // The comma is optional here, so the last member passes with or without one.
            if (peek() == ',') ++at_;
        }
    }

    int line() const {
        int n = 1;
        // Counts the newlines before the position, starting from 1. The second bound matters
        // because an unterminated string can leave the position beyond the end of the text.
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) n += text_[i] == '\n';
        return n;
    }

private:
    // Gives '\0' at the end, which matches no bracket or comma the callers look for, so they need
    // no bounds check of their own.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    // Returns false in every case, so a caller can set the error and give up in a single `return
    // fail(...)`.
    bool fail(const std::string& wanted, std::string& error) {
        error = "expected " + wanted + " at line " + std::to_string(line());
        return false;
    }

    static std::string quoted(char c) { return std::string("'") + c + "'"; }

    bool expect(char c, std::string& error) {
        skipSpace();
        if (peek() != c) return fail(quoted(c), error);
        ++at_;
        return true;
    }

    // Skips white space and comments.
    void skipSpace() {
        // Goes round again after each comment, as more space or another comment may follow. A line
        // comment stops at its newline, which the next round takes as white space.
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
            if (text_.compare(at_, 2, "//") == 0) {
                at_ = text_.find('\n', at_);
                if (at_ == std::string::npos) at_ = text_.size();
            } else if (text_.compare(at_, 2, "/*") == 0) {
                at_ = text_.find("*/", at_ + 2);
                at_ = at_ == std::string::npos ? text_.size() : at_ + 2;
            } else {
                return;
            }
        }
    }

    // Moves past the `close` that ends the bracket just opened, over nested
    // brackets, strings and comments.
    bool skipTo(char close, std::string& error) {
        // A stack of the closing brackets still owed, innermost last. In a body `{ f(a[0]); }` it
        // grows from } to }, ) and ], then shrinks again, and the final brace empties it.
        std::vector<char> closers{close};
        while (at_ < text_.size()) {
            // Comments go before each character is looked at, so brackets and quotes inside them
            // do not count. Strings are consumed whole below, so a "//" within one is no comment.
            skipSpace();
            const char c = peek();
            if (c == '\0') break;
            ++at_;
            if (c == '"' || c == '\'' || c == '`') {
                while (at_ < text_.size() && text_[at_] != c) at_ += text_[at_] == '\\' ? 2 : 1;
                // Steps over the closing quote. When there is none the position passes the end,
                // the loop stops and the failure after it is reported.
                ++at_;
            } else if (c == '(') {
                closers.push_back(')');
            } else if (c == '{') {
                closers.push_back('}');
            } else if (c == '[') {
                closers.push_back(']');
            } else if (c == ')' || c == '}' || c == ']') {
                // A closing bracket must match the innermost open one; "(a]" fails here as
                // expecting ')'.
                if (c != closers.back()) return fail(quoted(closers.back()), error);
                closers.pop_back();
                if (closers.empty()) return true;
            }
        }
        return fail(quoted(close), error);
    }

    static int countParameters(const std::string& list) {
        if (list.find_first_not_of(" \t\r\n") == std::string::npos) return 0;
        int n = 1;
        // One more parameter than commas: "a, b" gives 2. The blank list was answered above, as it
        // would otherwise count as 1.
        for (char c : list) n += c == ',';
        return n;
    }

    const std::string& text_;
    std::size_t at_;
};

bool readObject(const std::string& text, const std::string& name, std::map<std::string, Member>& members,
                std::string& error) {
    // Matched literally, with single spaces, and the first occurrence in the text is the one read.
    const std::string declaration = "const " + name + " = ";
    const std::size_t at = text.find(declaration);
    if (at == std::string::npos) {
        error = "no object '" + declaration + "{ ... }'";
        return false;
    }
    ObjectReader reader(text, at + declaration.size());
    if (reader.read(members, error)) return true;
    error = "the object '" + name + "': " + error;
    return false;
}

// The number of arguments a JNI signature such as "(Ljava/lang/String;)V" names.
int signatureArguments(const std::string& signature) {
    // Starts behind the '('. For "(Ljava/lang/String;)V" the 'L' at 1 jumps to the ';' at 18, one
    // argument is counted, and the ')' at 19 ends the loop; "()V" gives 0.
    int n = 0;
    for (std::size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
        if (signature[i] == 'L') i = signature.find(';', i);
        else
            while (signature[i] == '[') ++i;
        ++n;
    }
    return n;
}

// A JavaScript string literal of `text`.
std::string jsString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only quotes and backslashes are escaped; other bytes are copied unchanged, so they must
        // stand in host.js as they are in the table.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string jsList(std::initializer_list<const char*> texts) {
    std::string out = "[";
    // `out` is longer than its opening bracket once an element is in, so the separator goes before
    // each element but the first.
    for (const char* text : texts) out += (out.size() > 1 ? ", " : "") + jsString(text);
    return out + "]";
}

// The members WORDS must have, each as it must stand in host.js.
std::vector<std::pair<std::string, std::string>> expectedWords() {
    using namespace hostdialog;
    // Covers only these dialogs: the messages about saving a picture and the OK button are not
    // compared. A changed word here has to be changed in host.js as well.
    return {
        {"leave", jsList({kLeave.first, kLeave.second})},
        {"moreApps", jsList({kMoreApps.first, kMoreApps.second})},
        {"rate", jsList({kRate.first, kRate.second})},
        {"yes", jsString(kYes.word)},
        {"no", jsString(kNo.word)},
        {"shareOffer", jsList({kShareOffer.title, kShareOffer.save, kShareOffer.close})},
        {"noPicture", jsString(kNoPicture)},
        {"sharedPicture", jsString(kSharedPictureName)},
    };
}

// Returns 0 when all agrees, otherwise 1. An unreadable file or object stops the check at once,
// while differences are all gathered and printed first.
int check(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Both maps are used up below: a member is erased once its table row is dealt with, so what
    // remains has no row.
    std::map<std::string, Member> host, entries;
    std::string error;
    if (!readObject(text, "host", host, error) || !readObject(text, "entries", entries, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }

    int problems = 0;
    auto problem = [&](const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), text.c_str());
        ++problems;
    };
    for (const HostMethod& m : kHostMethods) {
        auto it = host.find(m.name);
        const int arguments = signatureArguments(m.signature);
        if (it == host.end())
            problem(std::string("host lacks the host method ") + m.name + " " + m.signature);
        else if (it->second.parameters != arguments)
            problem(std::string("host.") + m.name + " takes " + std::to_string(it->second.parameters) +
                    " parameter(s); the bridge passes " + std::to_string(arguments) + " (" + m.signature + ")");
        // Erased even when the parameter count was wrong, so that one mistake is not reported
        // again as a surplus member.
        if (it != host.end()) host.erase(it);
    }
    for (const auto& [name, member] : host) problem("host has " + name + ", which the bridge never calls");

    for (const EntryPoint& e : entryPoints()) {
        auto it = entries.find(e.name);
        // The script has no separate int, float and bool, so only the presence of an argument is
        // compared.
        const int arguments = e.argument == EntryArgument::None ? 0 : 1;
        if (it == entries.end()) {
            problem(std::string("entries lacks the entry point ") + e.name + " " + e.signature);
            // There is no member to inspect or erase, and `it` must not be dereferenced.
            continue;
        }
        if (it->second.parameters != arguments)
            problem(std::string("entries.") + e.name + " takes " + std::to_string(it->second.parameters) +
                    " parameter(s); the entry point takes " + std::to_string(arguments) + " (" + e.signature + ")");
        // A plain text search for the name in double quotes, anywhere in the body; the same name
        // in single quotes is reported as missing.
        if (it->second.body.find(std::string("\"") + e.name + "\"") == std::string::npos)
            problem(std::string("entries.") + e.name + " does not report to \"" + e.name + "\"");
        entries.erase(it);
    }
    for (const auto& [name, member] : entries) problem("entries has " + name + ", which is no entry point of the game");

    const std::size_t words = text.find("const WORDS = {");
    // WORDS holds values, not methods, so it is searched as text instead of going through
    // `ObjectReader`. A missing declaration and a missing "};" both end as npos.
    const std::size_t wordsEnd = words == std::string::npos ? words : text.find("};", words);
    if (wordsEnd == std::string::npos) {
        problem("has no `const WORDS = { ... };`, the words of the host dialogs");
    } else {
        const std::string block = text.substr(words, wordsEnd - words);
        // Layout counts: each member needs its own line, four spaces of indent, one space after
        // the colon and a comma, the last one included, as in `    sharedPicture:
        // "imageNameToSave.png",`. Additional members in WORDS are not reported.
        for (const auto& [key, literal] : expectedWords())
            if (block.find("\n    " + key + ": " + literal + ",") == std::string::npos)
                problem("WORDS." + key + " is not " + literal + " (bridge/host_dialogs.h)");
    }

    if (problems) {
        std::fprintf(stderr,
                     "%d difference(s) between the page's script host and the bridge's tables "
                     "(bridge/host_methods.h, bridge/entry_points.h, bridge/host_dialogs.h)\n",
                     problems);
        return 1;
    }
    std::printf("the page's script host agrees with the bridge\n");
    return 0;
}

}  // namespace

// Wrong usage exits with 2, which a build script can tell from the 1 of a failed check.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
    std::fprintf(stderr, "usage: page_tables check HOST_JS\n");
    return 2;
}

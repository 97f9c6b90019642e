// Writes the Android guide's tables of host methods and native entry points
// from the bridge's own tables, and checks that the guide and the host
// activity template agree with them.
//
//   android_tables print [FILE]        the two tables, as Markdown
//   android_tables check GUIDE JAVA    exit 1 (with the reasons) when the
//                                      guide's generated sections or the
//                                      template's methods differ from the code
//   android_tables write GUIDE         rewrites the guide's generated sections
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/entry_points.h"
#include "bridge/host_methods.h"

namespace {

// One generated part of the guide: `id` names its pair of markers and `body` is the exact text
// between the marker lines, final newline included. Printing, checking and writing all work from
// this same text.
struct Section {
    const char* id;
    std::string body;
};

// Escapes pipes so that a text such as "a|b" stays one Markdown table cell ("a\|b"). Nothing else
// is escaped, so a line break in a text would end its table row early.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else out += c;
    }
    return out;
}

// Names and signatures go between backticks as they are; only the prose columns pass through
// cell(). Every row ends in a newline, which later puts the end marker on a line of its own.
std::string hostMethodTable() {
    std::ostringstream out;
    out << "| Host method | JNI signature | Called when | The host must |\n";
    out << "|---|---|---|---|\n";
    for (const HostMethod& m : kHostMethods)
        out << "| `" << m.name << "` | `" << m.signature << "` | " << cell(m.when) << " | " << cell(m.hostMust)
            << " |\n";
    return out.str();
}

std::string entryPointTable() {
    std::ostringstream out;
    out << "| Entry point | JNI signature | What it does | The host calls it |\n";
    out << "|---|---|---|---|\n";
    for (const EntryPoint& row : entryPoints())
        out << "| `" << row.name << "` | `" << row.signature << "` | " << cell(row.does) << " | " << cell(row.when)
            << " |\n";
    return out.str();
}

// The order here is the order printed. An id changed here also changes the markers looked for, so
// the guide's marker lines must change with it.
std::vector<Section> sections() { return {{"host-methods", hostMethodTable()}, {"entry-points", entryPointTable()}}; }

// The markers are HTML comments, so they do not show in the rendered guide. They carry no newline;
// callers add it.
std::string beginMarker(const char* id) { return std::string("<!-- generated:") + id + " begin -->"; }
std::string endMarker(const char* id) { return std::string("<!-- generated:") + id + " end -->"; }

// Binary mode keeps line endings as stored, because the guide's sections are compared byte for
// byte. An empty file counts as read and gives an empty text.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Finds a generated section; body = the text between the marker lines.
bool findSection(const std::string& text, const char* id, std::size_t& bodyStart, std::size_t& bodyEnd) {
    // The newline is part of the search, so the marker must end its line exactly: a trailing space
    // or a CRLF ending makes the section count as missing.
    const std::string begin = beginMarker(id) + "\n";
    const std::size_t b = text.find(begin);
    if (b == std::string::npos) return false;
    bodyStart = b + begin.size();
    // The search starts after the begin marker, so an end marker placed earlier is ignored. An
    // empty section gives bodyStart == bodyEnd and is still found.
    bodyEnd = text.find(endMarker(id), bodyStart);
    return bodyEnd != std::string::npos;
}

// The first line where two texts differ, for the failure message.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool he = bool(std::getline(e, le)), ha = bool(std::getline(a, la));
        // Both texts ended without a differing line, as when they differ only in the final
        // newline; the result is then empty.
        if (!he && !ha) return "";
        if (!he) le = "(nothing)";
        if (!ha) la = "(nothing)";
        if (le != la || !he || !ha)
            return "line " + std::to_string(line) + " of the table:\n    code:  " + le + "\n    guide: " + la;
    }
}

// Returns the number of problems rather than an exit code, so main can add it to the templates'
// counts. An unreadable guide counts as one.
int checkGuide(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    int problems = 0;
    for (const Section& s : sections()) {
        std::size_t start = 0, end = 0;
        if (!findSection(text, s.id, start, end)) {
            std::fprintf(stderr, "%s: the section %s ... %s is missing\n", path.c_str(), beginMarker(s.id).c_str(),
                         endMarker(s.id).c_str());
            ++problems;
            continue;
        }
        const std::string body = text.substr(start, end - start);
        if (body != s.body) {
            std::fprintf(stderr, "%s: the %s table differs from the code, %s\n", path.c_str(), s.id,
                         firstDifference(s.body, body).c_str());
            ++problems;
        }
    }
    return problems;
}

// Returns an exit code. All sections are replaced in memory before the file is opened for
// truncation, so a missing section leaves the guide on disk untouched.
int writeGuide(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    for (const Section& s : sections()) {
        // Positions are looked up afresh for each section, because the replacement before may have
        // changed the text's length and shifted what follows.
        std::size_t start = 0, end = 0;
        if (!findSection(text, s.id, start, end)) {
            std::fprintf(stderr, "%s: the section %s is missing; add its two marker lines\n", path.c_str(), s.id);
            return 1;
        }
        text.replace(start, end - start, s.body);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // One test covers opening, writing and flushing: a stream that failed at any of these stays
    // failed.
    if (out.flush()) return 0;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
}

// The JNI signature of a Java parameter list such as "int appType, String path".
bool javaSignature(const std::string& params, std::string& signature) {
    // The only Java types accepted; any other, arrays included, makes the whole signature fail.
    static const std::map<std::string, std::string> codes = {
        {"int", "I"}, {"float", "F"}, {"boolean", "Z"}, {"String", "Ljava/lang/String;"},
        {"java.lang.String", "Ljava/lang/String;"}};
    signature = "(";
    static const std::regex param(R"(^\s*(?:final\s+)?([\w.]+)\s+\w+\s*$)");
    std::stringstream list(params);
    std::string one;
    while (std::getline(list, one, ',')) {
        // A blank piece is skipped, so an empty parameter list gives "()V". "int appType, String
        // path" gives "(ILjava/lang/String;)V".
        if (one.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        std::smatch m;
        if (!std::regex_match(one, m, param)) return false;
        auto code = codes.find(m[1]);
        if (code == codes.end()) return false;
        signature += code->second;
    }
    // The return type is fixed as V because the declaration pattern in checkTemplate matches void
    // methods only.
    signature += ")V";
    return true;
}

// Every host method must be a public static void method of the template
// with the table's signature, every entry point a static native method with
// its signature, the template declares no native method the library does
// not export, and its share reads the picture under the game's name for it.
int checkTemplate(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    // Multimaps keep overloads apart: one name may be declared with several signatures, and a
    // match with any of them is enough.
    std::multimap<std::string, std::string> methods, natives;
    static const std::regex declaration(R"(public\s+static\s+(native\s+)?void\s+(\w+)\s*\(([^)]*)\))");
    int problems = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string signature;
        // A declaration matters if it is native or bears a host method's name. Other methods are
        // skipped before their parameters are parsed, so they may take any type.
        const bool bridged = m[1].matched || std::any_of(std::begin(kHostMethods), std::end(kHostMethods),
                                                         [&](const HostMethod& h) { return m[2] == h.name; });
        if (!bridged) continue;  // the template's own helpers
        if (!javaSignature(m[3], signature)) {
            std::fprintf(stderr, "%s: %s(%s) takes a type the bridge never passes\n", path.c_str(),
                         m[2].str().c_str(), m[3].str().c_str());
            // The declaration is not recorded, so a host method or entry point with no other
            // matching overload is reported again below as lacking.
            ++problems;
            continue;
        }
        (m[1].matched ? natives : methods).emplace(m[2], signature);
    }
    auto has = [](const std::multimap<std::string, std::string>& in, const std::string& name,
                  const std::string& signature) {
        auto range = in.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == signature) return true;
        return false;
    };
    for (const HostMethod& m : kHostMethods) {
        if (!has(methods, m.name, m.signature)) {
            std::fprintf(stderr, "%s: lacks the host method public static void %s %s\n", path.c_str(), m.name,
                         m.signature);
            ++problems;
        }
    }
    for (const EntryPoint& row : entryPoints()) {
        if (!has(natives, row.name, row.signature)) {
            std::fprintf(stderr, "%s: lacks the entry point public static native void %s %s\n", path.c_str(),
                         row.name, row.signature.c_str());
            ++problems;
        }
    }
    // The template shares the picture the game writes, under the game's name for it.
    if (methods.count("openShare") && text.find(std::string("\"") + kSharedPictureName + "\"") == std::string::npos) {
        // Reached only when an openShare was recorded above. The search includes the quotes, so a
        // longer literal that merely contains the name does not satisfy it.
        std::fprintf(stderr, "%s: openShare does not read the shared picture \"%s\" (bridge/host_dialogs.h)\n",
                     path.c_str(), kSharedPictureName);
        ++problems;
    }
    // The reverse of the loop above: name and signature must both match one entry point, so a
    // native overload with a different signature is reported too.
    for (const auto& [name, signature] : natives) {
        bool known = false;
        for (const EntryPoint& row : entryPoints()) known |= name == row.name && signature == row.signature;
        if (!known) {
            std::fprintf(stderr, "%s: declares native %s %s, which the library does not export\n", path.c_str(),
                         name.c_str(), signature.c_str());
            ++problems;
        }
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 1 || args.size() == 2) && args[0] == "print") {
        std::ostringstream text;
        // Each body already ends in a newline, so the output has the marker layout findSection
        // looks for and can be pasted into a guide as it is.
        for (const Section& s : sections()) text << beginMarker(s.id) << "\n" << s.body << endMarker(s.id) << "\n\n";
        if (args.size() == 1) {
            std::cout << text.str();
            return 0;
        }
        std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
        out << text.str();
        if (out.flush()) return 0;
        std::fprintf(stderr, "cannot write %s\n", args[1].c_str());
        return 1;
    }
    if (args.size() == 2 && args[0] == "write") return writeGuide(args[1]);
    if (args.size() >= 2 && args[0] == "check") {
        int problems = checkGuide(args[1]);
        // Any number of templates may follow the guide, including none. Counts are added up, so
        // one run reports every file's differences.
        for (std::size_t i = 2; i < args.size(); ++i) problems += checkTemplate(args[i]);
        if (problems) {
            std::fprintf(stderr,
                         "%d difference(s). After changing the bridge's tables, regenerate the guide with\n"
                         "    cmake --build BUILD_DIR --target android_guide_tables\n"
                         "and bring the host activity template in line.\n",
                         problems);
            // The count itself is not returned: an exit status keeps only its low eight bits on
            // POSIX, so 256 differences would read as success.
            return 1;
        }
        std::printf("the Android guide and the host template agree with the bridge\n");
        return 0;
    }
    std::fprintf(stderr, "usage: android_tables print [FILE] | check GUIDE [TEMPLATE.java...] | write GUIDE\n");
    // Wrong usage exits with 2, apart from the 1 that stands for differences or file errors.
    return 2;
}

/*
 * Turns a ProgramCall into one shell command, waits for it through std::system, then reads the
 * redirected output files back into a ProgramRun. Two calls with the same folder and tag overwrite
 * each other's files.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string ShellQuoted(const std::string& text) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and reopens it.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProgramRun RunProgram(const ProgramCall& call) {
    std::string command;
    if (call.timeoutSeconds > 0) command += "timeout " + std::to_string(call.timeoutSeconds) + " ";
    // Left unquoted so that the shell splits it into separate `env` arguments.
    if (!call.environment.empty()) command += "env " + call.environment + " ";
    command += ShellQuoted(call.binary);
    for (const std::string& a : call.args) command += " " + ShellQuoted(a);
    const std::filesystem::path out = call.folder / (call.tag + ".out"), err = call.folder / (call.tag + ".err");
    command += " </dev/null >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    ProgramRun r;
    const int raw = std::system(command.c_str());
    // This is the shell's status, so a run cut off by `timeout` gives 124, not -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    r.lines = SplitLines(r.out);
    return r;
}

}  // namespace testsupport

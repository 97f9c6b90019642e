// The real `joyfulday` program run as outside checks run it: arguments in,
// exit status, standard output (also split into lines) and standard error
// out, each kept in a file of the test's folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
    std::vector<std::string> lines;  // of `out`
};

struct ProgramCall {
    std::string binary;
    std::vector<std::string> args;
    std::filesystem::path folder;  // where TAG.out and TAG.err go
    std::string tag = "run";
    std::string environment;       // `env` arguments before the program ("-u DISPLAY X=1")
    int timeoutSeconds = 0;        // 0: none
};

ProgramRun RunProgram(const ProgramCall& call);

// The text quoted for the shell, whatever it holds.
std::string ShellQuoted(const std::string& text);
std::string Slurp(const std::filesystem::path& path);
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace testsupport

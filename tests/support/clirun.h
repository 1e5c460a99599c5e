#pragma once
// Runs the built olva-cli (OLVA_CLI_PATH) with a command line and collects its exit code,
// standard output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace olva::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// arguments: the command and its options, as typed after "olva-cli ". shellWords go before
// the command in the same shell (e.g. a limit on file sizes).
inline CliResult RunCli(const std::string& arguments, const std::string& shellWords = {}) {
    char dir[] = "/tmp/olva-cli-test-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string out = std::string(dir) + "/out";
    const std::string err = std::string(dir) + "/err";
    const std::string command =
        shellWords + std::string(OLVA_CLI_PATH) + " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    CliResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadWholeFile(out);
    r.err = ReadWholeFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return r;
}

}  // namespace olva::test

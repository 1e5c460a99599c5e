#pragma once
// olva-cli subcommands register themselves here; each lives in a file of its own.

#include <iosfwd>
#include <string>
#include <vector>

namespace olva::cli {

// Returns the process exit code. args excludes the program and the command name.
using CommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, CommandFn fn);
};

}  // namespace olva::cli

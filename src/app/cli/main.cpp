// olva-cli: the headless companion of the program.

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

#include "command.h"
#include "maindatabase.h"
#include "store/databasechoice.h"
#include "store/serverengine.h"

namespace olva::cli {
namespace {

struct Entry {
    std::string usage;
    CommandFn fn;
};

std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage, CommandFn fn) {
    Commands()[name] = Entry{usage, fn};
}

}  // namespace olva::cli

int main(int argc, char** argv) {
    using olva::cli::Commands;
    auto usage = [](std::ostream& os) {
        os << "usage: olva-cli COMMAND [OPTIONS]\n\ncommands:\n";
        for (const auto& [name, entry] : Commands()) os << "  " << entry.usage << "\n";
    };
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        // "help COMMAND" gives that command's usage, as "COMMAND --help" does.
        if (argc == 3) {
            auto it = Commands().find(argv[2]);
            if (it == Commands().end()) {
                std::cerr << "olva-cli: unknown command '" << argv[2] << "'\n";
                return 2;
            }
            std::cout << "usage: olva-cli " << it->second.usage << "\n";
            return 0;
        }
        usage(std::cout);
        return 0;
    }
    auto it = Commands().find(name);
    if (it == Commands().end()) {
        std::cerr << "olva-cli: unknown command '" << name << "'\n";
        usage(std::cerr);
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    // The commands that use the main database take it from a server with "--database URI".
    if (olva::cli::TakesDatabaseOption(name)) {
        if (auto database = olva::store::DatabaseArgument(args)) {
            if (!olva::store::IsServerUri(*database)) {
                std::cerr << "olva-cli " << name << ": --database needs a server address "
                          << "(postgresql://user@host:port/dbname)\n";
                return 2;
            }
            olva::cli::SetMainDatabaseOption(*database);
            args = olva::store::WithoutDatabaseArgument(args);
        }
    }
    // "--help" anywhere after a command asks for that command's usage, whatever else is given.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << "usage: olva-cli " << it->second.usage << "\n";
        return 0;
    }
    return it->second.fn(args, std::cout, std::cerr);
}

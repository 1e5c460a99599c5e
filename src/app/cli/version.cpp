// olva-cli version: prints the program version.

#include <ostream>

#include "command.h"

namespace {

int RunVersion(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << "olva-cli " << OLVA_VERSION << "\n";
    return 0;
}

const olva::cli::CommandRegistration kVersion("version", "version", RunVersion);

}  // namespace

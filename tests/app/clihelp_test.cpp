// Every olva-cli command answers --help with its usage and exit 0, and the manual page
// shows the same usage under a section of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "support/clirun.h"

namespace olva::test {
namespace {

// The commands and usage lines "olva-cli help" lists.
std::map<std::string, std::string> ListedCommands() {
    const CliResult r = RunCli("help");
    EXPECT_EQ(r.exitCode, 0);
    std::map<std::string, std::string> commands;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        const std::string usage = line.substr(2);
        commands[usage.substr(0, usage.find(' '))] = usage;
    }
    return commands;
}

// The manual page's source as a reader sees it: roff's minus signs as plain minus signs.
std::string ManualPageText() {
    std::string page = ReadWholeFile(OLVA_CLI_MAN_PAGE);
    std::string plain;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page.compare(i, 2, "\\-") == 0) {
            plain += '-';
            ++i;
        } else {
            plain += page[i];
        }
    }
    return plain;
}

TEST(CliHelp, EveryCommandAnswersHelpWithItsUsage) {
    const auto commands = ListedCommands();
    ASSERT_GT(commands.size(), 5u);
    for (const auto& [name, usage] : commands) {
        for (const std::string& form : {name + " --help", "help " + name}) {
            const CliResult r = RunCli(form);
            EXPECT_EQ(r.exitCode, 0) << form;
            EXPECT_EQ(r.out, "usage: olva-cli " + usage + "\n") << form;
            EXPECT_EQ(r.err, "") << form;
        }
    }
}

TEST(CliHelp, HelpWinsOverOtherArgumentsEvenBadOnes) {
    const struct {
        const char* arguments;
        const char* usageStart;
    } cases[] = {
        {"report --mkey 1 --help", "usage: olva-cli report "},
        {"report --no-such-option --help", "usage: olva-cli report "},
        {"analyse 1 2 3 --help", "usage: olva-cli analyse "},
        {"exchange --help X0000", "usage: olva-cli exchange "},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.arguments;
        EXPECT_EQ(r.out.rfind(c.usageStart, 0), 0u) << c.arguments << ": " << r.out;
    }
}

TEST(CliHelp, UnknownCommandsAreRefusedEvenWithHelp) {
    for (const char* arguments : {"no-such-command --help", "help no-such-command"}) {
        const CliResult r = RunCli(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_NE(r.err.find("unknown command 'no-such-command'"), std::string::npos) << r.err;
    }
}

TEST(CliHelp, ManualPageShowsEveryUsageInTheSynopsisAndItsOwnSection) {
    const std::string page = ManualPageText();
    const size_t commandsAt = page.find("\n.SH COMMANDS\n");
    ASSERT_NE(commandsAt, std::string::npos);
    for (const auto& [name, usage] : ListedCommands()) {
        const size_t inSynopsis = page.find("\n" + usage + "\n");
        EXPECT_LT(inSynopsis, commandsAt) << name << " missing from the synopsis";
        const size_t section = page.find("\n.SS " + name + "\n", commandsAt);
        ASSERT_NE(section, std::string::npos) << name << " has no section";
        const size_t next = std::min(page.find("\n.SS ", section + 1), page.find("\n.SH ", section));
        const size_t inSection = page.find("\n" + usage + "\n", section);
        EXPECT_LT(inSection, next) << name << ": the section does not show the usage";
        // The section describes the command beyond its usage.
        EXPECT_NE(page.find("\n.PP\n", section), std::string::npos);
        EXPECT_LT(page.find("\n.PP\n", section), next) << name << " has no description";
    }
}

}  // namespace
}  // namespace olva::test

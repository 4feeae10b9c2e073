// The command line: our options, what is left for the toolkit, and mistakes.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace zelko::app {
namespace {

// The program name is put in front as argv[0], as a real command line would have it.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zelko");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsOptionsAndLeavesTheRestToTheToolkit) {
    const CommandLine line = Parse({"-platform", "offscreen", "--data-dir", "/tmp/d", "-style=fusion"});
    ASSERT_TRUE(line.ok()) << line.error;
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_FALSE(line.help);
    // Only --data-dir and its value are taken out. The program name and every option not
    // recognised are passed on in their order.
    EXPECT_EQ(line.toolkitArgs, (std::vector<std::string>{"zelko", "-platform", "offscreen", "-style=fusion"}));

    // The "=" form takes the rest of the argument as the folder, spaces included.
    EXPECT_EQ(Parse({"--data-dir=/x y"}).dataDir, "/x y");
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    // The last folder given counts.
    EXPECT_EQ(Parse({"--data-dir", "/a", "--data-dir", "/b"}).dataDir, "/b");
}

TEST(CommandLine, MistakesAreErrorsNotIgnored) {
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--data-dir"}, "needs a folder"},
        {{"--data-dir="}, "needs a folder"},
        {{"--data-dri", "/tmp"}, "unknown option --data-dri"},
        {{"--verbose"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.args);
        // The first argument is printed to show which case failed.
        EXPECT_FALSE(line.ok()) << c.args.front();
        EXPECT_NE(line.error.find(c.says), std::string::npos) << line.error;
    }
}

TEST(CommandLine, HelpNamesTheOptionsAndTheDataFolderRules) {
    const std::string usage = UsageText("zelko");
    for (const char* part : {"--data-dir DIR", "--version", "--help", "ZELKO_DATA", "XDG_DATA_HOME", "offscreen"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    // rfind with position 0 returning 0 means VersionText starts with the given text.
    EXPECT_EQ(VersionText().rfind("Zelko! 3.2 (built ", 0), 0u) << VersionText();
}

}  // namespace
}  // namespace zelko::app

namespace zelko::app {
namespace {

TEST(CommandLineExport, ExportCsvTakesThreeValuesAndUserOne) {
    const char* good[] = {"zelko", "--user", "Ann", "--export-csv", "2026-01-01", "2026-01-31", "-"};
    // The 7 is the number of entries in good; --export-csv takes the three values after it.
    const CommandLine line = ParseCommandLine(7, good);
    ASSERT_TRUE(line.ok()) << line.error;
    ASSERT_TRUE(line.exportCsv.has_value());
    EXPECT_EQ((*line.exportCsv)[2], "-");
    EXPECT_EQ(line.user, "Ann");
    const char* shortOne[] = {"zelko", "--export-csv", "2026-01-01", "2026-01-31"};
    // With only two values after --export-csv, the command line is an error.
    EXPECT_FALSE(ParseCommandLine(4, shortOne).ok());
    const char* noUser[] = {"zelko", "--user"};
    // A --user with no value after it is an error too.
    EXPECT_FALSE(ParseCommandLine(2, noUser).ok());
}

}  // namespace
}  // namespace zelko::app

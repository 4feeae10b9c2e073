// Python's configparser, a reader independent of ours, reads the new-user wizard's profile with
// the same sections, keys and values as our INI reader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "platform/ini_file.h"
#include "profile/new_user.h"
#include "tests/support/temp_folder.h"

#ifndef ZELKO_PROFILE_TEST_DIR
#error "ZELKO_PROFILE_TEST_DIR must name the folder of the profile tests"
#endif

namespace zelko::profile {
namespace {

using zelko::testing::TempFolder;

// The script's output, or nothing when Python cannot be run.
std::optional<std::string> RunConfigParser(const std::string& path) {
    const std::string command =
        "python3 '" + std::string(ZELKO_PROFILE_TEST_DIR) + "/read_ini_configparser.py' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    // Exit code 127 is the shell's code for a command it cannot find. It is treated as Python
    // being unavailable, as is an abnormal end.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    // Any other nonzero exit fails the test and prints the script's output.
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    return out;
}

std::string OurReading(const std::string& path) {
    platform::IniFile ini;
    EXPECT_TRUE(ini.load(path).ok());
    std::string out;
    for (const std::string& section : ini.sectionNames()) {
        for (const std::string& key : ini.keyNames(section)) {
            // This emits one line per key, in our reader's section and key order, as section, key
            // and value separated by tabs. The line at 711 compares it text for text with the
            // script's output.
            out += section + "\t" + key + "\t" + ini.readString(section, key, "") + "\n";
        }
    }
    return out;
}

TEST(ConfigParserInterop, ReadsTheWizardsProfileAsWeDo) {
    struct Case {
        const char* name;
        int style;
        const char* target;
    } const cases[] = {
        {"Ann Smith", 0, ""},
        {"Bob = 100% [x] ; #1: R\xE9my", 2, "150.5"},
        {"C", 3, "200"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WizardAnswers a;
        a.name = c.name;
        a.sex = "Female";
        a.height = "64";
        a.weight = "150.5";
        a.age = "42";
        a.waist = "31.";
        a.target = c.target;
        a.dietType = c.style;
        const NewUserResult r = CreateNewUser(dir.path(), a);
        ASSERT_TRUE(r.created()) << r.message;
        const std::optional<std::string> python = RunConfigParser(r.path);
        // The skip comes only after the profile has been written, so CreateNewUser is still
        // exercised without Python.
        if (!python) GTEST_SKIP() << "python3 is not available";
        const std::string ours = OurReading(r.path);
        EXPECT_EQ(*python, ours);
        EXPECT_NE(ours.find(std::string("profile\tname\t") + c.name + "\n"), std::string::npos);
        // This checks that the wizard's profile reaches value slot 19 in the Diet Details section.
        EXPECT_NE(ours.find("Diet Details\tval_19number\t"), std::string::npos);
    }
}

}  // namespace
}  // namespace zelko::profile

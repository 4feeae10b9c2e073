// The data folder: which folder is chosen, making and checking it, and seeding what it lacks.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"

namespace zelko::platform {
namespace {
namespace fs = std::filesystem;

// Gives each test a unique scratch folder under the system temp folder and removes it with all its
// contents when the test ends. A removal error is ignored through the error_code overload.
class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zelko-data-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer, so afterwards pattern holds the created
        // folder's path. A failure throws and the test errors out.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }
    // The parent folders are created first, so nested names such as "HelpFiles/img/logo.gif" can
    // be written in one call.
    void write(const fs::path& name, const std::string& bytes) const {
        fs::create_directories((m_path / name).parent_path());
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }
    // Reads the whole file in binary, so CRLF and other bytes are compared exactly.
    std::string read(const fs::path& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    fs::path m_path;
};

// A fake environment for ChooseDataFolder. The lambda captures its own copy of the map, so it
// outlives the argument. An absent name gives nullopt, which is not the same as a present empty
// value.
EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// The command-line folder wins even when all three variables are set. Without it ZELKO_DATA is
// used, and the choice records Environment as its source.
TEST(DataFolder, ChoiceFollowsCommandLineThenEnvironmentThenXdgThenHome) {
    const std::map<std::string, std::string> all = {
        {"ZELKO_DATA", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/anna"}};
    EXPECT_EQ(ChooseDataFolder(std::string("/cmd/data"), Env(all)).path, "/cmd/data");
    EXPECT_EQ(ChooseDataFolder(std::nullopt, Env(all)).path, "/env/data");
    EXPECT_EQ(ChooseDataFolder(std::nullopt, Env(all)).source, DataFolderSource::Environment);

    // Without a usable ZELKO_DATA the folder is XDG_DATA_HOME plus "zelko". The second case shows
    // that an empty ZELKO_DATA is skipped and that the trailing slash of "/xdg/" does not double
    // up.
    const struct {
        std::map<std::string, std::string> env;
        const char* folder;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/anna"}}, "/xdg/zelko"},
        {{{"ZELKO_DATA", ""}, {"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/h"}}, "/xdg/zelko"},
        // An empty or relative XDG_DATA_HOME is ignored, as the XDG rules say.
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/zelko"},
        {{{"XDG_DATA_HOME", "rel/dir"}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/zelko"},
    };
    // None of these fallbacks may report an error.
    for (const auto& c : cases) {
        const DataFolderChoice choice = ChooseDataFolder(std::nullopt, Env(c.env));
        EXPECT_EQ(choice.path, c.folder);
        EXPECT_TRUE(choice.error.empty());
    }
}

TEST(DataFolder, RelativeFolderBecomesAbsoluteAndNoHomeIsAnError) {
    const DataFolderChoice relative = ChooseDataFolder(std::string("some/dir"), Env({}));
    // A relative folder is joined to the current directory and normalised, so the choice never
    // depends on a later change of directory.
    EXPECT_EQ(relative.path, (fs::current_path() / "some/dir").lexically_normal().string());

    // With no command line, ZELKO_DATA, XDG_DATA_HOME or HOME there is no folder at all, and the
    // error points the user to the --data-dir option.
    const DataFolderChoice none = ChooseDataFolder(std::nullopt, Env({}));
    EXPECT_TRUE(none.path.empty());
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos);
}

// The target sits two levels below a fresh base, so the missing parents "a" and "b" must be
// created too. The expected 3 seeded files are foods30.dbf, help_index.html and logo.gif; the two
// build notes are not counted.
TEST(DataFolder, NewFolderIsMadeAndSeededWithEveryShippedFile) {
    Folder shipped, base;
    shipped.write("foods30.dbf", "table bytes");
    shipped.write("HelpFiles/help_index.html", "<html>help</html>");
    shipped.write("HelpFiles/img/logo.gif", "GIF");
    // Notes of the build beside the shipped files are not the user's.
    shipped.write("catalogue.stamp", "");
    shipped.write("CATALOGUE_SKIPPED", "no SR24 food data");
    const fs::path folder = base.path() / "a" / "b" / "zelko";

    const DataFolderReport report = PrepareDataFolder(folder.string(), shipped.path().string());
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.created);
    EXPECT_EQ(report.filesSeeded, 3);
    EXPECT_TRUE(report.warning.empty());
    EXPECT_EQ(base.read("a/b/zelko/HelpFiles/help_index.html"), "<html>help</html>");
    EXPECT_EQ(base.read("a/b/zelko/HelpFiles/img/logo.gif"), "GIF");
    EXPECT_FALSE(fs::exists(folder / "catalogue.stamp"));
    EXPECT_FALSE(fs::exists(folder / "CATALOGUE_SKIPPED"));
    // The write check leaves nothing behind.
    EXPECT_FALSE(fs::exists(folder / ".zelko-write-test"));
}

// Seeding copies only the shipped files that the data folder lacks: the 2 here are foods30.dbf and
// HelpFiles/vb9.htm. The user's diary.dbf and help_index.html keep their own bytes.
TEST(DataFolder, MissingShippedFilesAreAddedAndNothingIsReplaced) {
    Folder shipped, data;
    shipped.write("foods30.dbf", "shipped");
    shipped.write("diary.dbf", "shipped diary");
    shipped.write("HelpFiles/vb9.htm", "B9");
    data.write("diary.dbf", "the user's diary");
    data.write("HelpFiles/help_index.html", "the user's own page");

    const DataFolderReport report = PrepareDataFolder(data.path().string(), shipped.path().string());
    ASSERT_TRUE(report.ok);
    EXPECT_FALSE(report.created);
    EXPECT_FALSE(report.shippedMissing);
    EXPECT_EQ(report.filesSeeded, 2);
    EXPECT_EQ(data.read("diary.dbf"), "the user's diary");
    EXPECT_EQ(data.read("foods30.dbf"), "shipped");
    EXPECT_EQ(data.read("HelpFiles/vb9.htm"), "B9");
    EXPECT_EQ(data.read("HelpFiles/help_index.html"), "the user's own page");

    // Started again, nothing more is copied.
    EXPECT_EQ(PrepareDataFolder(data.path().string(), shipped.path().string()).filesSeeded, 0);
    // Without the installation's files the folder is still usable, and the report says so.
    const DataFolderReport lost = PrepareDataFolder(data.path().string(), std::nullopt);
    EXPECT_TRUE(lost.ok);
    EXPECT_TRUE(lost.shippedMissing);

    // The shipped folder itself as the data folder is left as it is.
    EXPECT_TRUE(PrepareDataFolder(shipped.path().string(), shipped.path().string()).ok);
}

// Three refusals are checked: the path is a regular file, the path lies under a regular file, and
// the folder refuses writes.
TEST(DataFolder, UnusableFoldersAreRefusedWithTheReason) {
    Folder base;
    base.write("plain-file", "x");
    const DataFolderReport file = PrepareDataFolder((base.path() / "plain-file").string(), std::nullopt);
    EXPECT_FALSE(file.ok);
    EXPECT_NE(file.error.find("is a file, not a folder"), std::string::npos) << file.error;

    const DataFolderReport under =
        PrepareDataFolder((base.path() / "plain-file" / "sub").string(), std::nullopt);
    EXPECT_FALSE(under.ok);
    EXPECT_NE(under.error.find("cannot be made"), std::string::npos) << under.error;

    // A folder that refuses writes (a read-only file system, or no rights).
    platform::SetAtomicWriteFaultHookForTesting([](platform::AtomicWriteStep step) {
        return step == platform::AtomicWriteStep::CreateTemp ? EROFS : 0;
    });
    const DataFolderReport readOnly = PrepareDataFolder(base.path().string(), std::nullopt);
    platform::SetAtomicWriteFaultHookForTesting(nullptr);
    EXPECT_FALSE(readOnly.ok);
    // The message names the folder and the --data-dir option, so the user learns both what failed
    // and how to choose another folder.
    EXPECT_NE(readOnly.error.find("cannot write into its data folder " + base.path().string()),
              std::string::npos)
        << readOnly.error;
    EXPECT_NE(readOnly.error.find("--data-dir"), std::string::npos);
}

// Two layouts beside the program are recognised: bin/zelko with share/zelko, and app/zelko with
// data. When neither is found, the second argument is returned if that folder exists, and nullopt
// otherwise.
TEST(DataFolder, ShippedFolderIsFoundBesideTheProgram) {
    Folder install;
    install.write("bin/zelko", "");
    install.write("share/zelko/foods30.dbf", "");
    EXPECT_EQ(FindShippedFolder((install.path() / "bin/zelko").string(), ""),
              (install.path() / "share/zelko").string());

    Folder build;
    build.write("app/zelko", "");
    build.write("data/HelpFiles/help_index.html", "");
    EXPECT_EQ(FindShippedFolder((build.path() / "app/zelko").string(), ""), (build.path() / "data").string());

    Folder elsewhere;
    EXPECT_EQ(FindShippedFolder((elsewhere.path() / "zelko").string(), build.path().string()),
              build.path().string());
    EXPECT_EQ(FindShippedFolder((elsewhere.path() / "zelko").string(), "/no/such/folder"), std::nullopt);
}

}  // namespace
}  // namespace zelko::platform

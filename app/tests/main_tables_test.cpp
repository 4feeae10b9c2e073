// The main window's tables without a window: opening, preparing and closing them on the shipped
// catalogue and on an empty folder, damaged tables (described, never the end of the program,
// and left as they were), and a data folder the system refuses to write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/main_tables.h"
#include "app/tests/support/harness.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "tests/support/catalogue_folder.h"

namespace zelko::app {
// Failures print readably in test output.
void PrintTo(const TableFailure& failure, std::ostream* out) {
    *out << failure.component << " (" << failure.file << "): " << failure.detail;
}
}  // namespace zelko::app

namespace zelko::app::testing {
namespace {
namespace fs = std::filesystem;

// The semaphore files an open index leaves while it is in use.
std::vector<std::string> SemaphoreFiles(const TempFolder& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".@S@") found.push_back(entry.path().filename().string());
    }
    return found;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = folder.read(entry.path().filename().string());
    }
    return files;
}

std::vector<datasets::TTzDataSet*> AllOpened(const MainTables& t) {
    return {&t.dbTabs(),   &t.dbGroups(), &t.dbFoods(),   &t.dbFavorites(), &t.dbNutr(),
            &t.dbVDiary(), &t.dbTIndex(), &t.dbRecipes(), &t.dbIngred(),    &t.dbExercise()};
}

std::string Str10(long n) {
    std::string text = std::to_string(n);
    return std::string(10 - text.size(), ' ') + text;
}

TEST(MainTables, ShippedCatalogueOpensPreparesAndClosesLeavingNoSemaphore) {
    if (const auto reason = CatalogueMissingReason()) GTEST_SKIP() << *reason;
    TempFolder folder;
    ASSERT_TRUE(SeedWithShippedFiles(folder.path()));
    const std::string shippedFoods = folder.read("foods30.dbf");

    for (int start = 1; start <= 2; ++start) {  // the second start finds what the first left
        SCOPED_TRACE("start " + std::to_string(start));
        MainTables t(folder.path());
        ASSERT_EQ(t.Open(), std::nullopt);
        for (datasets::TTzDataSet* table : AllOpened(t)) EXPECT_TRUE(table->active()) << table->name();
        EXPECT_FALSE(t.dbOldFoods().active()) << "opened only to convert an earlier catalogue";
        EXPECT_GT(t.dbFoods().RecCount(), 8000u);
        EXPECT_GT(t.dbTIndex().RecCount(), t.dbFoods().RecCount());

        // The tables answer through their indexes: a word leads to a food, the food to its group
        // and the group to its tab.
        ASSERT_TRUE(t.dbTIndex().Find("butt"));
        const long food = t.dbTIndex().GetLongField("item_num");
        ASSERT_TRUE(t.dbFoods().FindExact(Str10(food)));
        EXPECT_NE(t.dbFoods().GetCField("food").find("utter"), std::string::npos)
            << t.dbFoods().GetCField("food");
        t.dbGroups().SetOrderTo(2);
        ASSERT_TRUE(t.dbGroups().FindExact(Str10(t.dbFoods().GetLongField("group_num"))));
        t.dbTabs().SetOrderTo(2);
        EXPECT_TRUE(t.dbTabs().FindExact(Str10(t.dbGroups().GetLongField("tab_num"))));
        EXPECT_GT(t.dbNutr().RecCount(), 50u);

        ASSERT_EQ(t.PrepareCatalogue(), std::nullopt);
        EXPECT_FALSE(SemaphoreFiles(folder).empty()) << "the open indexes are in use";
        EXPECT_TRUE(t.Close().empty());
        EXPECT_FALSE(t.anyOpen());
        EXPECT_TRUE(t.Close().empty()) << "closing again does nothing";
        EXPECT_EQ(SemaphoreFiles(folder), std::vector<std::string>{});
    }
    // Nothing to prepare in a fresh catalogue: the food table is as shipped; the user's tables
    // were made empty on the first start.
    EXPECT_EQ(folder.read("foods30.dbf"), shippedFoods);
    for (const char* made : {"recipe.dbf", "ingred.dbf", "dbexercise.dbf"})
        EXPECT_TRUE(folder.exists(made)) << made;
}

TEST(MainTables, EmptyFolderGetsEmptyTablesAndTheTablesCloseWithTheirOwner) {
    TempFolder folder;
    {
        MainTables t(folder.path());
        ASSERT_EQ(t.Open(), std::nullopt);
        EXPECT_EQ(t.dbFoods().RecCount(), 0u);
        EXPECT_EQ(t.dbVDiary().RecCount(), 0u);
        ASSERT_EQ(t.PrepareCatalogue(), std::nullopt);
        // No Close: the owner's end closes them.
    }
    EXPECT_EQ(SemaphoreFiles(folder), std::vector<std::string>{});
    for (const char* file : {"tabs.dbf", "groups.dbf", "foods30.dbf", "fav30.dbf", "zelknutr.dbf",
                             "tindex30.dbf", "recipe.dbf", "ingred.dbf", "dbexercise.dbf"}) {
        EXPECT_TRUE(folder.exists(file)) << file;
    }
}

std::string Junk(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
    return bytes;
}

TEST(MainTables, DamagedTableIsDescribedLeftAsItWasAndTheOthersClose) {
    TempFolder made;
    {
        MainTables t(made.path());
        ASSERT_EQ(t.Open(), std::nullopt);
    }
    const struct {
        const char* what;
        const char* file;  // the file damaged
        std::function<std::string(const std::string&)> damage;
        const char* failing;  // the table that cannot be opened
        const char* component;
    } cases[] = {
        {"junk food table", "foods30.dbf", [](const std::string&) { return Junk(5000); }, "foods30.dbf",
         "dbFoods"},
        {"empty tabs table", "tabs.dbf", [](const std::string&) { return std::string(); }, "tabs.dbf",
         "dbTabs"},
        {"favourites cut inside the header", "fav30.dbf",
         [](const std::string& bytes) { return bytes.substr(0, 40); }, "fav30.dbf", "dbFavorites"},
        {"nutrient table with a header of junk", "zelknutr.dbf",
         [](const std::string& bytes) { return Junk(32) + bytes.substr(32); }, "zelknutr.dbf", "dbNutr"},
        {"exercise table that is a folder", "dbexercise.dbf", nullptr, "dbexercise.dbf", "dbExercise"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const auto& [name, bytes] : Snapshot(made)) folder.write(name, bytes);
        if (c.damage) {
            folder.write(c.file, c.damage(folder.read(c.file)));
        } else {
            folder.remove(c.file);
            fs::create_directory(folder.file(c.file));
        }
        const std::map<std::string, std::string> before = Snapshot(folder);

        MainTables t(folder.path());
        const std::optional<TableFailure> failure = t.Open();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->file, c.failing);
        EXPECT_EQ(failure->component, c.component);
        EXPECT_FALSE(failure->detail.empty());
        EXPECT_EQ(failure->detail.find('\r'), std::string::npos);
        EXPECT_TRUE(t.Close().empty());
        EXPECT_FALSE(t.anyOpen());
        EXPECT_EQ(SemaphoreFiles(folder), std::vector<std::string>{});
        // The damaged table is never replaced by an empty one, nor any other table touched
        // (index files may be rebuilt).
        const std::map<std::string, std::string> after = Snapshot(folder);
        for (const auto& [name, bytes] : before) {
            if (fs::path(name).extension() == ".MDX") continue;
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
        }
    }
}

TEST(MainTables, EarlierCatalogueThatCannotBeReadIsReportedAndKept) {
    TempFolder folder;
    folder.write("foods.dbf", Junk(3000));
    MainTables t(folder.path());
    ASSERT_EQ(t.Open(), std::nullopt);
    const std::optional<TableFailure> failure = t.PrepareCatalogue();
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->detail.empty());
    EXPECT_TRUE(t.Close().empty());
    EXPECT_EQ(folder.read("foods.dbf"), Junk(3000)) << "not converted, so not deleted";
    EXPECT_EQ(SemaphoreFiles(folder), std::vector<std::string>{});
}

// Runs the work with the folder read-only for it: for a user other than root the folder and
// its files lose their write rights; root, whom rights do not stop, runs the work in a child
// process that sees the folder through a read-only mount. The work's answer, or nothing when
// neither can be arranged.
std::optional<std::string> WithReadOnlyFolder(const std::string& folder,
                                              const std::function<std::string()>& work) {
    if (::geteuid() != 0) {
        std::vector<fs::path> paths{folder};
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) paths.push_back(entry.path());
        for (const fs::path& p : paths) {
            fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        std::string answer = work();
        for (const fs::path& p : paths) fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        return answer;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            answer = "\x01";  // no mount namespace here
        } else {
            answer = work();
        }
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (answer == "\x01" || !WIFEXITED(status)) return std::nullopt;
    return answer;
}

TEST(MainTables, ReadOnlyDataFolderIsDescribedAndNothingChanges) {
    TempFolder folder;
    {
        MainTables t(folder.path());
        ASSERT_EQ(t.Open(), std::nullopt);
    }
    const std::map<std::string, std::string> before = Snapshot(folder);
    const std::optional<std::string> answer = WithReadOnlyFolder(folder.path(), [&] {
        MainTables t(folder.path());
        const std::optional<TableFailure> failure = t.Open();
        const bool closed = t.Close().empty() && !t.anyOpen();
        if (!failure) return std::string("opened");
        return failure->file + "|" + failure->detail + "|" + (closed ? "closed" : "left open");
    });
    if (!answer) GTEST_SKIP() << "the folder cannot be made read-only here (root without mount namespaces)";
    // The first table cannot be opened for writing, which the program needs; it says so.
    EXPECT_EQ(answer->substr(0, answer->find('|')), "tabs.dbf") << *answer;
    EXPECT_NE(answer->find("tabs.dbf|"), std::string::npos);
    EXPECT_GT(answer->size(), std::string("tabs.dbf||closed").size()) << "a reason is given";
    EXPECT_EQ(answer->substr(answer->rfind('|') + 1), "closed");
    EXPECT_TRUE(Snapshot(folder) == before);
}

}  // namespace
}  // namespace zelko::app::testing

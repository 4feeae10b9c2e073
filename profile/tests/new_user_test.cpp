// The new-user wizard's logic on real folders: the number test and format, the page checks,
// the first free user number, the file written and how it loads back, and writes that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "profile/create_new_file.h"
#include "profile/new_user.h"
#include "profile/open_user.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile {
namespace {

using zelko::testing::TempFolder;
using namespace std::chrono;

// A fixed "today" passed to LoadUser keeps loaded results independent of the clock.
constexpr year_month_day kToday{year{2005}, month{3}, day{7}};

// These baseline answers pass every page check. Tests copy them and change single fields. dietType
// 3 selects the gram counter preset.
WizardAnswers Answers() {
    WizardAnswers a;
    a.name = "Ann Smith";
    a.sex = "Male";
    a.height = "70.5";
    a.weight = "180";
    a.age = "5";
    a.waist = "34.5";
    a.target = "150.5";
    a.activity = 3;
    a.dietType = 3;
    return a;
}

std::set<std::string> ActiveGoals(const TUserRec& rec) {
    std::set<std::string> on;
    for (const auto& g : rec.GoalList) {
        if (!g.name.empty() && g.active) on.insert(g.name);
    }
    return on;
}

// Loads with nullptr as the third LoadUser argument. If loading fails, it records a test failure
// carrying the loader's message but still returns the record.
TUserRec LoadBack(const TempFolder& dir, const std::string& user) {
    TUserRec rec;
    const LoadResult r = LoadUser(user, dir.path(), nullptr, kToday, &rec);
    EXPECT_TRUE(r.loaded()) << user << ": " << r.message;
    return rec;
}

// Only plain digits pass, with at most one '.', at most one decimal and at least one digit.
// Blanks, signs, exponents, commas and a 40-digit value all fail. WizardNumberText shows one
// decimal, and WizardTargetText rounds halves to even: 72.5 gives 72 and 73.5 gives 74. Some
// failing input is still formatted, such as "72.55" giving "72.5" and "73", while text that is not
// a number gives empty strings.
TEST(NewUser, NumberTestAndFormats) {
    struct Case {
        const char* text;
        bool passes;
        const char* number;  // WizardNumberText
        const char* target;  // WizardTargetText
    } const cases[] = {
        {"72", true, "72.0", "72"},
        {"72.", true, "72.0", "72"},
        {"72.5", true, "72.5", "72"},  // half to even
        {"73.5", true, "73.5", "74"},
        {"150.5", true, "150.5", "150"},
        {"151.5", true, "151.5", "152"},
        {"149.4", true, "149.4", "149"},
        {"180", true, "180.0", "180"},
        {"5", true, "5.0", "5"},  // no leading blank in the file
        {".5", true, "0.5", "0"},
        {"0", true, "0.0", "0"},
        {"007", true, "7.0", "7"},
        {"72.55", false, "72.5", "73"},  // more than one decimal
        {"7.25", false, "7.2", "7"},
        {".", false, "", ""},    // no digit
        {"7..", false, "", ""},  // does not read as a number
        {"", false, "", ""},
        {"abc", false, "", ""},
        {"-5", false, "", ""},
        {" 72", false, "", ""},
        {"72 ", false, "", ""},
        {"1e3", false, "", ""},
        {"7,5", false, "", ""},
        {"1234567890123456789012345678901234567890", false, "", ""},  // beyond a single
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassesNumberTest(c.text), c.passes) << c.text;
        EXPECT_EQ(WizardNumberText(c.text), c.number) << c.text;
        EXPECT_EQ(WizardTargetText(c.text), c.target) << c.text;
    }
}

// CheckWizardPage appends one message per failed field, each followed by "\n", in a fixed order.
// Page 1 checks name, sex, age, height and weight, page 2 checks waist and page 4 checks target.
// Pages 0, 3 and 5 report nothing even for empty answers.
TEST(NewUser, PageChecksCollectTheirMessagesInOrder) {
    const WizardAnswers good = Answers();
    WizardAnswers empty;
    WizardAnswers blanks = good;
    // A name of spaces counts as empty, "M" fails because it is not one of the list's items, and
    // "70.25" has two decimals.
    blanks.name = "   ";
    blanks.sex = "M";  // only the list's items count
    blanks.height = "70.25";
    WizardAnswers badWaist = good;
    // "34." passes the number test, and an empty target is not looked at on page 2, so page 2
    // accepts these answers.
    badWaist.waist = "34.";
    badWaist.target = "";
    WizardAnswers badTarget = good;
    // The bad waist fails page 2, and the two-decimal target fails only page 4.
    badTarget.waist = "x";
    badTarget.target = "150.55";
    const std::string page1All = std::string(kNameMessage) + "\n" + std::string(kSexMessage) + "\n" +
                                 std::string(kAgeMessage) + "\n" + std::string(kHeightMessage) + "\n" +
                                 std::string(kWeightMessage) + "\n";
    struct Case {
        int page;
        const WizardAnswers& answers;
        std::string messages;
    } const cases[] = {
        {0, empty, ""},
        {1, empty, page1All},
        {1, good, ""},
        {1, blanks,
         std::string(kNameMessage) + "\n" + std::string(kSexMessage) + "\n" + std::string(kHeightMessage) +
             "\n"},
        {2, empty, std::string(kWaistMessage) + "\n"},
        {2, good, ""},
        {2, badWaist, ""},
        {2, badTarget, std::string(kWaistMessage) + "\n"},
        {3, empty, ""},
        {4, empty, ""},  // the target is optional
        {4, good, ""},
        {4, badTarget, std::string(kTargetMessage) + "\n"},
        {5, empty, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckWizardPage(c.page, c.answers), c.messages) << "page " << c.page;
}

TEST(NewUser, ModeAndFirstFreeNumber) {
    TempFolder dir;
    // A directory named like a profile does not count as one, so the mode stays Init. Any regular
    // "._zk" file, even one without a user number, switches the mode to New.
    EXPECT_EQ(WizardModeFor(dir.path()), WizardMode::Init);
    std::filesystem::create_directory(dir.file("user001._zk"));  // a folder is no profile
    EXPECT_EQ(WizardModeFor(dir.path()), WizardMode::Init);
    dir.write("other._zk", "");
    EXPECT_EQ(WizardModeFor(dir.path()), WizardMode::New);
    EXPECT_EQ(WizardModeName(WizardMode::Init), "INIT");
    EXPECT_EQ(WizardModeName(WizardMode::New), "NEW");

    std::vector<std::string> all;
    for (int n = 1; n <= 999; ++n) all.push_back(ProfileBaseName(n) + "._zk");
    // Matching ignores case but demands exactly "user", three digits and "._zk", so "user1",
    // "user0001" and ".bak" names take no number. The scan starts at from, so {001, 003} from 3
    // gives 4. It returns nullopt when 1..999 are all taken or when from is past 999.
    struct Case {
        std::vector<std::string> files;
        int from;
        std::optional<int> free;
    } const cases[] = {
        {{}, 1, 1},
        {{"user001._zk", "user003._zk"}, 1, 2},
        {{"other._zk"}, 1, 1},
        {{"USER001._ZK", "User002._Zk"}, 1, 3},
        {{"user001._zk.bak", "user1._zk", "user0001._zk"}, 1, 1},
        {{"user001._zk", "user003._zk"}, 3, 4},
        {all, 1, std::nullopt},
        {{}, 1000, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstFreeUserNumber(c.files, c.from), c.free);
}

TEST(NewUser, WritesTheWholeProfileInKeyOrder) {
    // Sex is written as its first letter, and height, weight, age and waist with one decimal. The
    // target 150.5 rounds half to even to 150, and style 3 stands for the gram counter. The other
    // values are written exactly as listed.
    std::string expected =
        "[profile]\n"
        "name=Ann Smith\n"
        "height=70.5\n"
        "weight=180.0\n"
        "sex=M\n"
        "age=5.0\n"
        "waist=34.5\n"
        "wrist_or_hips=\n"
        "activity=3\n"
        "summarytype=gram counter\n"
        "\n"  // a blank line before each new section, as Windows writes them
        "[goal]\n"
        "target=150\n"
        "exercise=1\n"
        "style=3\n"
        "fat=40\n"
        "prot=30\n"
        "carb=30\n"
        "cal_low=\n"
        "cal_high=\n"
        "\n"
        "[Diet Details]\n";
    // The 21 goal names appear in slot order, each as a goal_N line followed by a goal_Nactive
    // line holding Y or N. Only gramdiet and usrda are active for style 3.
    const char* goals[] = {"calbased",  "calin",        "calbreak",   "calmeals",    "satfat", "countprot",
                           "countfat",  "countcarb",    "fiber",      "usrda",       "sodium", "exercise",
                           "glycemic",  "calzelk",      "caloveride", "cholesterol", "points", "pointsnorm",
                           "points100", "pointsmanual", "gramdiet"};
    const std::set<std::string> on = {"gramdiet", "usrda"};
    for (int n = 1; n <= 21; ++n) {
        const std::string goal = goals[n - 1];
        expected += "goal_" + std::to_string(n) + "=" + goal + "\n";
        expected += "goal_" + std::to_string(n) + "active=" + (on.contains(goal) ? "Y" : "N") + "\n";
    }
    // The 19 values appear in slot order as val_N and val_Nnumber. Style 3 writes gramfat 0,
    // gramprot 0 and gramcarb 20, the same gram counter figures as the preset test.
    const std::pair<const char*, int> values[] = {
        {"calin", 1800},     {"calprot", 30},  {"calfat", 30},   {"calcarb", 40},         {"mealbr", 25},
        {"meallu", 25},      {"mealdi", 30},   {"meals1", 10},   {"meals2", 10},          {"satfat", 15},
        {"fiber", 25},       {"sodium", 1400}, {"glycemic", 50}, {"caloverideval", 1800}, {"cholvalue", 300},
        {"pointsvalue", 24}, {"gramfat", 0},   {"gramprot", 0},  {"gramcarb", 20}};
    for (int n = 1; n <= 19; ++n) {
        expected += "val_" + std::to_string(n) + "=" + values[n - 1].first + "\n";
        expected += "val_" + std::to_string(n) + "number=" + std::to_string(values[n - 1].second) + "\n";
    }
    // Turns every "\n" into "\r\n", because the file is expected with CRLF line ends throughout.
    std::string crlf;
    for (const char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    TempFolder dir;
    // With user001 and user003 present, the new profile fills the gap at 002. An entry count of 3
    // shows that no temporary file was left behind.
    dir.write("user001._zk", "");
    dir.write("user003._zk", "");
    const NewUserResult r = CreateNewUser(dir.path(), Answers());
    ASSERT_TRUE(r.created()) << r.message;
    EXPECT_EQ(r.lastUser, "user002");
    EXPECT_EQ(r.path, dir.file("user002._zk"));
    EXPECT_EQ(dir.read("user002._zk"), crlf);
    EXPECT_EQ(dir.entryCount(), 3u);  // no temporary file left
}

// The loaded goals differ from the preset's sets. Style 2 also has calzelk on, and styles 0, 1, 3
// and 4 also have pointsnorm on, style 3 gaining both.
TEST(NewUser, EachDietTypeLoadsBackWithItsPlan) {
    struct Case {
        int style;
        const char* summary;
        std::set<std::string> goals;  // as loaded: the loader keeps one calorie and one points allowance on
    } const cases[] = {
        {0, "calorie counter", {"calin", "calzelk", "usrda", "exercise", "pointsnorm"}},
        {1, "healthy heart", {"calin", "calzelk", "fiber", "usrda", "sodium", "exercise", "pointsnorm"}},
        {2, "points", {"points", "pointsnorm", "usrda", "fiber", "calzelk"}},
        {3, "gram counter", {"gramdiet", "usrda", "calzelk", "pointsnorm"}},
        {4, "zone", {"calin", "calzelk", "calbreak", "usrda", "pointsnorm"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WizardAnswers a = Answers();
        a.dietType = c.style;
        // Leaving the answer at its constructed default is expected to load as activity 1.
        a.activity = WizardAnswers().activity;  // nothing changed on the activity page
        a.target.clear();
        const NewUserResult r = CreateNewUser(dir.path(), a);
        ASSERT_TRUE(r.created()) << r.message;
        const TUserRec rec = LoadBack(dir, r.lastUser);
        EXPECT_EQ(rec.style, c.style);
        EXPECT_EQ(rec.summarytype, c.summary);
        EXPECT_EQ(ActiveGoals(rec), c.goals) << c.style;
        EXPECT_EQ(rec.GetValue("gramcarb"), c.style == 3 ? 20 : 180);
        // No gramfat is planted here, unlike the preset test, so every style other than 3 loads
        // 60.
        EXPECT_EQ(rec.GetValue("gramfat"), c.style == 3 ? 0 : 60);
        EXPECT_EQ(rec.activity, 1);
        EXPECT_EQ(rec.target, 0);  // an empty target keeps the current weight
        EXPECT_EQ(rec.name, "Ann Smith");
        EXPECT_EQ(rec.sex, "M");
        EXPECT_EQ(rec.height, 70.5f);
        EXPECT_EQ(rec.weight, 180);
        EXPECT_EQ(rec.age, 5);
        EXPECT_EQ(rec.waist, 34.5f);
        EXPECT_EQ(rec.exercise, 1);
        EXPECT_EQ(rec.measure, "English");
        EXPECT_EQ(rec.password, "");
        // A new profile loads with eight display entries.
        EXPECT_EQ(rec.DisplayCount(), 8);
    }
}

TEST(NewUser, TypedNamesReadBackAndCannotAddKeys) {
    // Spaces at either end and the characters '=', '[', ']', '"' and ';' survive as part of the
    // name. Each CR and LF loads as a space, so "Ann\r\nweight=1…" reads back as one name, and
    // weight 180 and style 3 are unchanged.
    struct Case {
        std::string typed;
        std::string loaded;
    } const cases[] = {
        {"  Ann", "  Ann"},
        {"Ann  ", "Ann  "},
        {"a=b", "a=b"},
        {"[x]", "[x]"},
        {"\"quoted\"", "\"quoted\""},
        {";not a comment", ";not a comment"},
        {"Ann\r\nweight=1\r\n[goal]\r\nstyle=4", "Ann  weight=1  [goal]  style=4"},
        {"tab\there\x01\x1f", "tab\there\x01\x1f"},
        {"Ren\xE9\x80\xFF?", "Ren\xE9\x80\xFF?"},  // Windows-1252 bytes; the window turns others into "?"
        {std::string(300, 'n'), std::string(300, 'n')},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WizardAnswers a = Answers();
        a.name = c.typed;
        const NewUserResult r = CreateNewUser(dir.path(), a);
        ASSERT_TRUE(r.created()) << r.message;
        const TUserRec rec = LoadBack(dir, r.lastUser);
        EXPECT_EQ(rec.name, c.loaded);
        EXPECT_EQ(rec.weight, 180);
        EXPECT_EQ(rec.style, 3);
        // The user list shows the same name that LoadUser returns.
        const std::vector<UserListEntry> list = BuildUserList(dir.path());
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, c.loaded);
    }
}

TEST(NewUser, CreatesOnlyWhereNothingExists) {
    TempFolder dir;
    // A directory at user002 and a dangling symlink at user003 both hold their names. USER004 in
    // capitals counts too, so the new profile is user005. The link's target is never created, and
    // user001 and USER004 keep their bytes.
    dir.write("user001._zk", "[profile]\r\nname=First\r\n");
    std::filesystem::create_directory(dir.file("user002._zk"));                     // not listed, but there
    std::filesystem::create_symlink(dir.file("missing"), dir.file("user003._zk"));  // dangling link
    dir.write("USER004._ZK", "[profile]\r\nname=Fourth\r\n");
    NewUserResult r = CreateNewUser(dir.path(), Answers());
    ASSERT_TRUE(r.created()) << r.message;
    EXPECT_EQ(r.lastUser, "user005");
    EXPECT_EQ(dir.read("user001._zk"), "[profile]\r\nname=First\r\n");
    EXPECT_EQ(dir.read("USER004._ZK"), "[profile]\r\nname=Fourth\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    // Another program creates the chosen file between the listing and the write: it is kept,
    // and the next number is taken.
    bool raced = false;
    // The hook runs at each create step, and returning 0 lets the step go ahead. At the first Link
    // step it creates user006 itself, so the create must keep that file and move on to 007.
    SetCreateFaultHookForTesting([&dir, &raced](CreateStep step) {
        if (step == CreateStep::Link && !raced) {
            raced = true;
            dir.write("user006._zk", "theirs");
        }
        return 0;
    });
    r = CreateNewUser(dir.path(), Answers());
    SetCreateFaultHookForTesting(nullptr);
    ASSERT_TRUE(raced);
    EXPECT_EQ(r.lastUser, "user007");
    EXPECT_EQ(dir.read("user006._zk"), "theirs");
    EXPECT_EQ(LoadBack(dir, "user007").name, "Ann Smith");

    // Choices out of range count as the preselected ones.
    WizardAnswers odd = Answers();
    // activity 7 and dietType −1 fall back to activity 1 and style 0, which loads as the calorie
    // counter. This run takes user008.
    odd.activity = 7;
    odd.dietType = -1;
    const TUserRec oddBack = LoadBack(dir, CreateNewUser(dir.path(), odd).lastUser);
    EXPECT_EQ(oddBack.activity, 1);
    EXPECT_EQ(oddBack.style, 0);
    EXPECT_EQ(oddBack.summarytype, "calorie counter");
    EXPECT_TRUE(dir.exists("user008._zk"));

    // A file that appears under the chosen name is never replaced.
    EXPECT_EQ(CreateFileIfAbsent(dir.file("user001._zk"), "new").outcome, CreateOutcome::Exists);
    // Called directly on an existing name, CreateFileIfAbsent reports Exists and keeps the file's
    // content.
    EXPECT_EQ(dir.read("user001._zk"), "[profile]\r\nname=First\r\n");
    const std::size_t entries = dir.entryCount();

    // Every number taken: nothing written.
    for (int n = 9; n <= 999; ++n) dir.write(ProfileBaseName(n) + "._zk", "");
    // Files 009..999 add 991 entries. With no number left, CreateNewUser reports AllNumbersTaken,
    // leaves lastUser empty and writes no file.
    r = CreateNewUser(dir.path(), Answers());
    EXPECT_EQ(r.status, NewUserStatus::AllNumbersTaken);
    EXPECT_EQ(r.message, kAllNumbersTakenMessage);
    EXPECT_TRUE(r.lastUser.empty());
    EXPECT_EQ(dir.entryCount(), entries + 991);

    // A folder whose only profile file carries no user number: the first user is 001.
    TempFolder other;
    // other._zk alone is enough for New mode, yet numbering still starts at 001 because that file
    // carries no number.
    other.write("other._zk", "[profile]\r\nname=Other\r\n");
    EXPECT_EQ(WizardModeFor(other.path()), WizardMode::New);
    EXPECT_EQ(CreateNewUser(other.path(), Answers()).lastUser, "user001");
}

TEST(NewUser, RefusesInvalidAnswersAndFailedWritesLeaveNothing) {
    TempFolder dir;
    WizardAnswers bad = Answers();
    bad.weight = ".";
    bad.target = "7..";
    // Checks run before any write. The messages from all pages come back in page order, so weight
    // on page 1 comes before target on page 4, and the folder stays empty.
    NewUserResult r = CreateNewUser(dir.path(), bad);
    EXPECT_EQ(r.status, NewUserStatus::InvalidAnswers);
    EXPECT_EQ(r.message, std::string(kWeightMessage) + "\n" + std::string(kTargetMessage) + "\n");
    EXPECT_EQ(dir.entryCount(), 0u);

    // For each step and each errno value the result is WriteFailed. The message names user001._zk
    // and includes strerror's text, and the folder is left empty.
    for (const CreateStep failing :
         {CreateStep::CreateTemp, CreateStep::Write, CreateStep::Sync, CreateStep::Link}) {
        for (const int err : {ENOSPC, EIO, EACCES}) {
            SetCreateFaultHookForTesting(
                [failing, err](CreateStep step) { return step == failing ? err : 0; });
            r = CreateNewUser(dir.path(), Answers());
            SetCreateFaultHookForTesting(nullptr);
            EXPECT_EQ(r.status, NewUserStatus::WriteFailed);
            EXPECT_NE(r.message.find("user001._zk"), std::string::npos) << r.message;
            EXPECT_NE(r.message.find(std::strerror(err)), std::string::npos) << r.message;
            EXPECT_EQ(dir.entryCount(), 0u) << r.message;
        }
    }

    // Without hard links the file is made in place, and removed again when writing it fails.
    SetCreateFaultHookForTesting([](CreateStep step) { return step == CreateStep::Link ? EPERM : 0; });
    // EPERM at Link still yields a complete user001 that loads back.
    r = CreateNewUser(dir.path(), Answers());
    EXPECT_TRUE(r.created()) << r.message;
    EXPECT_EQ(LoadBack(dir, "user001").name, "Ann Smith");
    int writes = 0;
    // Link fails again, and the second Write step of this run fails with ENOSPC. Only the earlier
    // user001 remains afterwards, so the partly written file is gone.
    SetCreateFaultHookForTesting([&writes](CreateStep step) {
        if (step == CreateStep::Link) return EPERM;
        return step == CreateStep::Write && ++writes == 2 ? ENOSPC : 0;
    });
    r = CreateNewUser(dir.path(), Answers());
    SetCreateFaultHookForTesting(nullptr);
    EXPECT_EQ(r.status, NewUserStatus::WriteFailed);
    EXPECT_EQ(dir.entryCount(), 1u);

    // A folder that is gone, and a "folder" that is a file.
    r = CreateNewUser(dir.file("gone"), Answers());
    // Both a missing folder and a plain file used as the folder give WriteFailed, and the plain
    // file keeps its content.
    EXPECT_EQ(r.status, NewUserStatus::WriteFailed);
    EXPECT_FALSE(r.message.empty());
    dir.write("plain", "x");
    EXPECT_EQ(CreateNewUser(dir.file("plain"), Answers()).status, NewUserStatus::WriteFailed);
    EXPECT_EQ(dir.read("plain"), "x");
}

}  // namespace
}  // namespace zelko::profile

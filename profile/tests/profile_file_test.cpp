// Reading a profile record from its INI text and writing it back.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/ini_file.h"
#include "profile/profile_file.h"
#include "profile/scramble.h"

namespace zelko::profile {
namespace {

using platform::IniFile;
using namespace std::chrono;

// A fixed date passed to every ReadProfile call, so that the defaults which depend on today are
// predictable: a missing or empty graph date reads back as "3/7/2005", with month and day
// unpadded.
constexpr year_month_day kToday{year{2005}, month{3}, day{7}};

// The returned prompt gives the same answer each time it is called. std::nullopt plays a user who
// gives no password, which ReadProfile reports as PasswordNotGiven.
PasswordPrompt Typed(std::optional<std::string> text) {
    return [text] { return text; };
}

// The name is preset to "unread" so that the empty-file test proves ReadProfile sets every field,
// name included, instead of leaving what was there. EXPECT_EQ rather than ASSERT lets the test go
// on checking whatever was read, and the INI text is printed on failure. A null prompt is meant
// for unprotected files; with a protected file it gives PasswordNotGiven.
TUserRec Read(std::string_view text, const PasswordPrompt& prompt = nullptr) {
    TUserRec rec;
    rec.name = "unread";
    EXPECT_EQ(ReadProfile(IniFile::Parse(text), prompt, kToday, &rec), LoadStatus::Loaded) << text;
    return rec;
}

// Empty names at the end are unused slots of GoalList and are dropped, so an empty file counts 21
// goals. An empty name between two goals is a gap and stays.
std::vector<std::string> GoalNames(const TUserRec& rec) {
    std::vector<std::string> names;
    for (const auto& g : rec.GoalList) names.push_back(g.name);
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

TEST(ReadProfile, AnEmptyFileGivesEveryDefault) {
    const TUserRec rec = Read("");
    // A default-constructed record, used only for the width arrays, whose expected defaults the
    // test takes from the constructor rather than spelling them out.
    const TUserRec d;
    EXPECT_EQ(rec.name, "");
    EXPECT_EQ(rec.password, "");
    EXPECT_EQ(rec.weight, 180);
    EXPECT_EQ(rec.waist, 45);
    EXPECT_EQ(rec.age, -1);
    EXPECT_EQ(rec.height, 60);
    EXPECT_EQ(rec.sex, "F");
    EXPECT_EQ(rec.measure, "English");
    EXPECT_EQ(rec.activity, 2);
    EXPECT_EQ(rec.showdaytotals, "true");
    EXPECT_EQ(rec.summarytype, "basic");
    EXPECT_EQ(rec.dailymeals, "five");
    EXPECT_EQ(rec.menumode, "off");
    EXPECT_EQ(rec.lastmenu, 1);
    EXPECT_EQ(rec.lastday, 1);
    EXPECT_EQ(rec.target, 0);
    EXPECT_EQ(rec.exercise, 2);
    EXPECT_EQ(rec.style, 0);
    EXPECT_EQ(rec.gainlose, 0);
    EXPECT_EQ(rec.weekly, 2);
    EXPECT_EQ(rec.calorietarget, -1);
    // The goal list is completed even from nothing: 21 names, with values such as gramcarb 180.
    EXPECT_EQ(GoalNames(rec).size(), 21u);
    EXPECT_EQ(rec.GetValue("gramcarb"), 180);
    // Not every value slot gets a name: index 19 stays unnamed in a fresh record.
    EXPECT_EQ(rec.ValueList[19].name, "");
    // With no display entries in the file, the display list falls back to 8 entries.
    EXPECT_EQ(rec.DisplayCount(), 8);
    EXPECT_EQ(rec.dailywidth, d.dailywidth);
    EXPECT_EQ(rec.exwidth, d.exwidth);
    EXPECT_EQ(rec.foodselwidth, d.foodselwidth);
    EXPECT_EQ(rec.recipewidth, d.recipewidth);
    EXPECT_EQ(rec.gr_date_from, "3/7/2005");
    EXPECT_EQ(rec.gr_date_to, "3/7/2005");
    EXPECT_EQ(rec.gr_type2, "Detail:  Personal");
    EXPECT_EQ(rec.gr_color2, "Red");
}

// Section and key names match in any case ([PROFILE], NAME, Weight). Some values do too: SIX and
// ON are stored lowered, though sex is not, as the garbage test shows with sex=m.
TEST(ReadProfile, ReadsAFullFileWhateverTheCaseOfNames) {
    const TUserRec rec = Read(
        "[PROFILE]\r\nNAME=Ann\r\nWeight=150.5\r\nwaist=32.25\r\nage=44\r\nheight=64\r\nsex=M\r\n"
        "measure=Metric\r\nactivity=4\r\nshowdaytotals=false\r\nsummarytype=zone\r\ndailymeals=SIX\r\n"
        "menumode=ON\r\nlastmenu=3\r\nlastday=9\r\n"
        "[Goal]\r\ntarget=140\r\nexercise=0\r\nstyle=4\r\ngainlose=1\r\nweekly=13\r\n"
        "[display]\r\ndisp_1=cal#45\r\ndisp_3=fat#50\r\ndailywidth_1=210\r\nfoodselwidth_2=3\r\nrecipewidth_1=-5\r\n"
        "[graph]\r\ngr_date_from=1/1/2005\r\ngr_date_to=\r\ngr_graph2=Yes\r\n");
    EXPECT_EQ(rec.name, "Ann");
    EXPECT_EQ(rec.weight, 150.5f);
    EXPECT_EQ(rec.waist, 32.25f);
    EXPECT_EQ(rec.age, 44);
    EXPECT_EQ(rec.sex, "M");
    EXPECT_EQ(rec.measure, "Metric");
    EXPECT_EQ(rec.activity, 4);
    EXPECT_EQ(rec.showdaytotals, "false");
    EXPECT_EQ(rec.summarytype, "zone");
    EXPECT_EQ(rec.dailymeals, "six");
    EXPECT_EQ(rec.menumode, "on");
    EXPECT_EQ(rec.lastmenu, 3);
    EXPECT_EQ(rec.lastday, 9);
    EXPECT_EQ(rec.target, 140);
    EXPECT_EQ(rec.exercise, 0);
    EXPECT_EQ(rec.style, 4);
    EXPECT_EQ(rec.gainlose, 1);
    EXPECT_EQ(rec.weekly, 13);
    // disp_1 and disp_3 land at indexes 0 and 1, so the list is filled in key order, not by key
    // number.
    EXPECT_EQ(rec.DisplayCount(), 2);  // gaps in the numbering close up
    EXPECT_EQ(rec.DisplayList[1], "fat#50");
    // Width keys are numbered from 1: dailywidth_1 sets index 0.
    EXPECT_EQ(rec.dailywidth[0], 210);
    EXPECT_EQ(rec.foodselwidth[1], 10);  // raised to 10
    // A negative width is raised to 10 as well.
    EXPECT_EQ(rec.recipewidth[0], 10);
    EXPECT_EQ(rec.gr_date_from, "1/1/2005");
    EXPECT_EQ(rec.gr_date_to, "3/7/2005");  // empty means today
    EXPECT_EQ(rec.gr_graph2, "Yes");
}

// Garbage and out-of-range values fall back to the key's default, one key at a time.
TEST(ReadProfile, GarbageValuesLoadAsDefaults) {
    // Each case is one INI line and a predicate on the loaded record, so a failure names the line
    // that caused it. Some ranges depend on other keys: weekly=14 is refused under the default
    // English measure, while under Metric 20 is kept and 24 refused.
    struct Case {
        const char* line;  // in [profile] unless it starts with "[goal]"
        std::function<bool(const TUserRec&)> check;
    } const cases[] = {
        {"weight=heavy", [](const TUserRec& r) { return r.weight == 180; }},
        {"weight=1e999", [](const TUserRec& r) { return r.weight == 180; }},
        {"waist=nan", [](const TUserRec& r) { return r.waist == 45; }},
        {"age=", [](const TUserRec& r) { return r.age == -1; }},
        {"height=6 ft", [](const TUserRec& r) { return r.height == 60; }},
        {"measure=", [](const TUserRec& r) { return r.measure == "English"; }},
        {"sex=m", [](const TUserRec& r) { return r.sex == "F"; }},
        {"sex=Male", [](const TUserRec& r) { return r.sex == "F"; }},
        {"activity=7", [](const TUserRec& r) { return r.activity == 2; }},
        {"activity=-1", [](const TUserRec& r) { return r.activity == 2; }},
        {"activity=3x", [](const TUserRec& r) { return r.activity == 2; }},
        {"dailymeals=seven", [](const TUserRec& r) { return r.dailymeals == "five"; }},
        {"dailymeals=Three", [](const TUserRec& r) { return r.dailymeals == "three"; }},
        {"lastmenu=99999999999", [](const TUserRec& r) { return r.lastmenu == 1; }},
        {"[goal]\ntarget=150.5", [](const TUserRec& r) { return r.target == 0; }},  // a whole number only
        {"[goal]\ntarget=", [](const TUserRec& r) { return r.target == 0; }},
        {"[goal]\nweekly=14", [](const TUserRec& r) { return r.weekly == 2; }},
        {"measure=Metric\n[goal]\nweekly=20", [](const TUserRec& r) { return r.weekly == 20; }},
        {"measure=Metric\n[goal]\nweekly=24", [](const TUserRec& r) { return r.weekly == 2; }},
        {"[goal]\nstyle=5", [](const TUserRec& r) { return r.style == 0; }},
        {"[goal]\nexercise=4", [](const TUserRec& r) { return r.exercise == 2; }},
        {"[goal]\ngainlose=2", [](const TUserRec& r) { return r.gainlose == 0; }},
    };
    for (const auto& c : cases) {
        const std::string line = c.line;
        // rfind(..., 0) == 0 is a prefix test. A case starting with [goal] is used as written; any
        // other case is put under a [profile] header. These lines end in "\n" alone, not CRLF.
        const std::string text = line.rfind("[goal]", 0) == 0 ? line : "[profile]\n" + line;
        EXPECT_TRUE(c.check(Read(text))) << c.line;
    }
}

// A fixed seed (5) makes the 100 rounds the same on every run. Each round puts 0 to 2999 random
// bytes after the name and before a [Diet Details] section whose goal_1 is either 3 or 100000
// 'g's. The name, which is read before the junk, must survive. Fiber must be present whatever
// goal_1 held, and the display list must fit kDisplaySlots.
TEST(ReadProfile, BinaryJunkAndHugeLinesStillLoad) {
    std::mt19937 random(5);
    for (int round = 0; round < 100; ++round) {
        std::string text = "[profile]\r\nname=Ann\r\n";
        for (int i = static_cast<int>(random() % 3000); i > 0; --i) text += static_cast<char>(random() % 256);
        text += "\r\n[Diet Details]\r\ngoal_1=" + std::string(random() % 2 ? 100000 : 3, 'g') + "\r\n";
        TUserRec rec;
        // ASSERT ends the test at the first round that fails to load, since the checks below would
        // mean nothing then.
        ASSERT_EQ(ReadProfile(IniFile::Parse(text), nullptr, kToday, &rec), LoadStatus::Loaded);
        EXPECT_EQ(rec.name, "Ann");
        EXPECT_TRUE(rec.GoalExists("fiber"));
        EXPECT_LE(rec.DisplayCount(), kDisplaySlots);
    }
}

TEST(ReadProfile, GoalListsAreCompletedAndKeptConsistent) {
    // A duplicate goal is skipped but its value is still read; missing later goals are added.
    TUserRec rec = Read(
        "[Diet Details]\r\n"
        "goal_1=calbased\r\ngoal_1active=Y\r\nval_1=calin\r\nval_1number=2000\r\n"
        "goal_2=CALBASED\r\ngoal_2active=N\r\nval_2=calprot\r\nval_2number=x\r\n"
        "goal_3=calin\r\ngoal_3active=junk\r\n"
        "goal_4=calmeals\r\ngoal_4active=Y\r\ngoal_5=satfat\r\ngoal_6=countprot\r\ngoal_7=countfat\r\n"
        "goal_8=countcarb\r\ngoal_9=fiber\r\ngoal_9active=Y\r\n"
        "goal_10=points\r\ngoal_10active=Y\r\ngoal_11=pointsnorm\r\ngoal_11active=Y\r\n"
        "goal_12=points100\r\ngoal_12active=Y\r\ngoal_13=pointsmanual\r\ngoal_13active=Y\r\n"
        "goal_14=calzelk\r\ngoal_15=caloveride\r\n");
    // goal_2=CALBASED is the duplicate, because names compare without regard to case. goal_1 keeps
    // its active Y.
    EXPECT_TRUE(rec.GetGoal("calbased"));
    EXPECT_EQ(rec.GoalList[1].name, "calin");  // the duplicate did not take a slot
    // goal_3active=junk loads as off rather than failing the load.
    EXPECT_FALSE(rec.GetGoal("calin"));
    EXPECT_EQ(rec.GetValue("calin"), 2000);
    EXPECT_EQ(rec.GetValue("calprot"), 0);  // unreadable number
    // val_2 is kept in slot 1 although goal_2 was skipped, so values keep their own numbering.
    EXPECT_EQ(rec.ValueList[1].name, "calprot");
    // All three points switches on: only the standard one stays on.
    EXPECT_TRUE(rec.GetGoal("pointsnorm"));
    EXPECT_FALSE(rec.GetGoal("points100"));
    EXPECT_FALSE(rec.GetGoal("pointsmanual"));
    // calzelk and caloveride both off: calzelk on.
    EXPECT_TRUE(rec.GetGoal("calzelk"));
    EXPECT_FALSE(rec.GetGoal("caloveride"));
    // Added with their values: usrda, cholesterol, gramdiet; pointsmanual existed, so no pointsvalue.
    for (const char* goal : {"usrda", "cholesterol", "gramdiet"}) EXPECT_TRUE(rec.GoalExists(goal)) << goal;
    EXPECT_FALSE(rec.GetGoal("gramdiet"));
    EXPECT_EQ(rec.GetValue("cholvalue"), 300);
    EXPECT_EQ(rec.GetValue("gramprot"), 135);
    EXPECT_EQ(rec.GetValue("pointsvalue"), -1);
    EXPECT_EQ(rec.GetValue("caloverideval"), -1);  // caloveride existed

    // Goals that lack pointsmanual gain it (off) with its value 24.
    rec = Read("[Diet Details]\r\ngoal_1=calbased\r\ngoal_9=fiber\r\n");
    EXPECT_TRUE(rec.GoalExists("pointsmanual"));
    EXPECT_FALSE(rec.GetGoal("pointsmanual"));
    EXPECT_EQ(rec.GetValue("pointsvalue"), 24);
}

TEST(ReadProfile, OlderLayoutGetsFiberWithoutLosingAGoal) {
    // The layout before "fiber": usrda, sodium, exercise, glycemic from slot 9.
    std::string text = "[Diet Details]\r\n";
    const char* old[] = {"calbased", "calin", "calbreak", "calmeals", "satfat", "countprot", "countfat",
                         "countcarb", "usrda", "sodium", "exercise", "glycemic"};
    for (int i = 0; i < 12; ++i) text += "goal_" + std::to_string(i + 1) + "=" + old[i] + "\r\n";
    // val_N is given the number N-1, so a value's number shows which key it came from after the
    // shift: x13 from val_13 holds 12.
    const char* values[] = {"calin", "calprot", "calfat", "calcarb", "mealbr", "meallu", "mealdi", "meals1",
                            "meals2", "satfat", "sodium", "glycemic", "x13", "x14", "x15"};
    for (int i = 0; i < 15; ++i) {
        text += "val_" + std::to_string(i + 1) + "=" + values[i] + "\r\nval_" + std::to_string(i + 1) + "number=" +
                std::to_string(i) + "\r\n";
    }
    const TUserRec rec = Read(text);
    const std::vector<std::string> expected = {
        "calbased", "calin",   "calbreak", "calmeals", "satfat",     "countprot",  "countfat", "countcarb",
        "fiber",    "usrda",   "sodium",   "exercise", "glycemic",   "calzelk",    "caloveride", "cholesterol",
        "points",   "pointsnorm", "points100", "pointsmanual", "gramdiet"};
    // fiber enters at index 8, usrda to glycemic move down one, and the goals absent from the
    // older layout follow in a fixed order.
    EXPECT_EQ(GoalNames(rec), expected);
    EXPECT_TRUE(rec.GetGoal("fiber"));
    // Fiber's value, 25, takes index 13, where x14 was read; x13 at index 12 does not move.
    EXPECT_EQ(rec.ValueList[13].name, "fiber");
    EXPECT_EQ(rec.ValueList[13].value, 25);
    EXPECT_EQ(rec.ValueList[14].name, "x14");  // moved up one slot
    EXPECT_EQ(rec.ValueList[15].name, "x15");
    EXPECT_EQ(rec.GetValue("x13"), 12);
    // caloveride is among the added goals, so its value is added with 1800.
    EXPECT_EQ(rec.GetValue("caloverideval"), 1800);

    // Fiber elsewhere in an odd file moves to slot 9 and keeps its switch; no duplicate.
    const TUserRec odd = Read("[Diet Details]\r\ngoal_1=calbased\r\ngoal_2=fiber\r\ngoal_2active=N\r\n");
    EXPECT_EQ(odd.GoalList[8].name, "fiber");
    EXPECT_FALSE(odd.GetGoal("fiber"));
    int fibers = 0;
    for (const auto& g : odd.GoalList) fibers += g.name == "fiber";
    EXPECT_EQ(fibers, 1);
}

TEST(ReadProfile, DisplayListNeedsTwoEntries) {
    EXPECT_EQ(Read("[Display]\r\ndisp_1=cal#45\r\n").DisplayCount(), 8);  // one is not enough
    std::string many = "[Display]\r\n";
    for (int n = 1; n <= 70; ++n) many += "disp_" + std::to_string(n) + "=c" + std::to_string(n) + "#45\r\n";
    const TUserRec rec = Read(many);
    EXPECT_EQ(rec.DisplayCount(), 60);  // keys 1 to 60 only
    // Entry 60 is at index 59: the kept keys fill the list from its start.
    EXPECT_EQ(rec.DisplayList[59], "c60#45");
}

// Lays out a file the way a password-protected save looks. The password is scrambled with
// kPasswordKey, and the plain weight and waist hold -1. The real numbers, each with an "xxx"
// suffix, sit in var1 and var2, scrambled with the password itself.
std::string ProtectedProfile(std::string_view password, std::string_view weight, std::string_view waist) {
    const std::string pw(password);
    return "[profile]\r\npassword=" + ScrambleText(pw, kPasswordKey) + "\r\nweight=-1\r\nwaist=-1\r\nvar1=" +
           ScrambleText(std::string(weight) + "xxx", pw) + "\r\nvar2=" + ScrambleText(std::string(waist) + "xxx", pw) +
           "\r\nname=Ann\r\n";
}

// The stored password is matched against the prompt's answer without regard to case. A prompt that
// returns nothing and a missing prompt both give PasswordNotGiven with kNoPasswordMessage. A wrong
// answer gives PasswordWrong with kWrongPasswordMessage.
TEST(ReadProfile, PasswordIsCheckedWithoutRegardToCase) {
    const std::string text = ProtectedProfile("Secret1", "180.4", "32.5");
    TUserRec rec;
    rec.name = "previous";
    std::string message;
    EXPECT_EQ(ReadProfile(IniFile::Parse(text), Typed(std::nullopt), kToday, &rec, &message),
              LoadStatus::PasswordNotGiven);
    EXPECT_EQ(message, kNoPasswordMessage);
    EXPECT_EQ(ReadProfile(IniFile::Parse(text), Typed("secret2"), kToday, &rec, &message), LoadStatus::PasswordWrong);
    EXPECT_EQ(message, kWrongPasswordMessage);
    EXPECT_EQ(ReadProfile(IniFile::Parse(text), nullptr, kToday, &rec, &message), LoadStatus::PasswordNotGiven);
    EXPECT_EQ(rec.name, "previous");  // a refused load changes nothing

    ASSERT_EQ(ReadProfile(IniFile::Parse(text), Typed("SECRET1"), kToday, &rec), LoadStatus::Loaded);
    EXPECT_EQ(rec.password, "Secret1");  // as stored, not as typed
    // The weight comes from var1, not from the plain weight=-1.
    EXPECT_EQ(rec.weight, 180.4f);
    EXPECT_EQ(rec.waist, 32.5f);          // the fraction is kept
    EXPECT_EQ(rec.name, "Ann");
}

TEST(ReadProfile, DamagedScrambledNumbersGiveZero) {
    // Each damaged weight text is scrambled whole, so after unscrambling the reader sees it
    // exactly. An empty or short text, letters, a misplaced minus, two points and a leading blank
    // each give 0.
    const char* damaged[] = {"", "xx", "abcxxx", "1-2xxx", "--1xxx", "1.2.3xxx", " 12xxx"};
    for (const char* weight : damaged) {
        const TUserRec rec = Read(ProtectedProfile("pw", weight, "-7.5"), Typed("pw"));
        EXPECT_EQ(rec.weight, 0) << weight;
        // A damaged weight does not spoil the waist, which keeps its negative fraction.
        EXPECT_EQ(rec.waist, -7.5f);
    }
}

TEST(WriteProfile, KeepsForeignContentAndRebuildsTheLists) {
    // WriteProfile updates the parsed file in place. The hand-written comment, the unknown keys
    // wrist_or_hips and fat, and the [Other] section must survive. Keys the writer owns are
    // rewritten from the record: the stale goal_25 goes, the display entries at indexes 4 and 9
    // are written as disp_1 and disp_2, and the old disp_60 is removed.
    IniFile ini = IniFile::Parse(
        "; written by hand\r\n[profile]\r\nname=Old\r\nwrist_or_hips= 7.0\r\nvar1=stale\r\n"
        "[goal]\r\nfat=40\r\n[Diet Details]\r\ngoal_25=stale\r\nval_25=stale\r\n"
        "[Display]\r\ndisp_1=a#1\r\ndisp_2=b#2\r\ndisp_3=c#3\r\ndisp_60=z#9\r\n[Other]\r\nkeep=1\r\n");
    TUserRec rec = Read(ini.text());
    rec.name = "New";
    rec.DisplayList.fill({});
    rec.DisplayList[4] = "cal#45";
    rec.DisplayList[9] = "fat#30";
    rec.GoalList[2] = {};  // a gap stays a gap
    WriteProfile(rec, &ini);

    const IniFile out = IniFile::Parse(ini.text());
    EXPECT_EQ(ini.text().rfind("; written by hand\r\n", 0), 0u);
    // The blank after the = is gone on reading back.
    EXPECT_EQ(out.readString("profile", "wrist_or_hips", ""), "7.0");
    EXPECT_EQ(out.readString("goal", "fat", ""), "40");
    EXPECT_EQ(out.readString("Other", "keep", ""), "1");
    EXPECT_FALSE(out.hasKey("profile", "var1"));  // no password: no scrambled copies
    EXPECT_EQ(out.readString("profile", "name", ""), "New");
    EXPECT_FALSE(out.hasKey("Diet Details", "goal_25"));
    // GoalList[2] was emptied, so goal_3 is not written and goal_4 keeps its number.
    EXPECT_FALSE(out.hasKey("Diet Details", "goal_3"));
    EXPECT_EQ(out.readString("Diet Details", "goal_4", ""), rec.GoalList[3].name);
    EXPECT_EQ(out.readString("Diet Details", "goal_1active", ""), "Y");
    // Besides the two entries, the rewritten [Display] section holds eleven other keys.
    EXPECT_EQ(out.keyNames("Display").size(), 2u + 11u);
    EXPECT_EQ(out.readString("Display", "disp_1", ""), "cal#45");
    EXPECT_EQ(out.readString("Display", "disp_2", ""), "fat#30");
    EXPECT_FALSE(out.hasKey("Display", "disp_60"));
    // [Graph] is written from the record's date default, so a file without that section gains it.
    EXPECT_EQ(out.readString("Graph", "gr_date_from", ""), "3/7/2005");
}

// A record changed in many fields goes through WriteProfile into an empty IniFile and back through
// ReadProfile, once without a password and once with one, each time answering the prompt with the
// password used. The name with outer blanks and quotes must come back, as must the -1 age and the
// 7 display entries left after clearing one of the default 8.
TEST(WriteProfile, RoundTripsTheRecord) {
    TUserRec rec = Read("");
    rec.name = "  Ann \"Q\" ";
    rec.weight = 150.5f;
    rec.waist = 32.25f;
    rec.age = -1;
    rec.height = 170.5f;
    rec.sex = "M";
    rec.measure = "Metric";
    rec.activity = 0;
    rec.target = 140;
    rec.weekly = 13;
    rec.style = 3;
    rec.lastmenu = 12;
    rec.SetGoal("calmeals", true);
    rec.SetValue("calin", 2100);
    rec.DisplayList[2] = {};
    rec.exwidth[3] = 99;
    rec.gr_color1 = "Green";

    for (const std::string password : {"", "Secret!1"}) {
        rec.password = password;
        IniFile ini;
        WriteProfile(rec, &ini);
        const TUserRec back = Read(ini.text(), Typed(password));
        EXPECT_EQ(back.name, rec.name);
        EXPECT_EQ(back.password, password);
        EXPECT_EQ(back.weight, rec.weight);
        EXPECT_EQ(back.waist, rec.waist) << "password: " << password;
        EXPECT_EQ(back.age, -1);
        EXPECT_EQ(back.height, rec.height);
        EXPECT_EQ(back.sex, "M");
        EXPECT_EQ(back.measure, "Metric");
        EXPECT_EQ(back.activity, 0);
        EXPECT_EQ(back.target, 140);
        EXPECT_EQ(back.weekly, 13);
        EXPECT_EQ(back.style, 3);
        EXPECT_EQ(back.lastmenu, 12);
        EXPECT_EQ(GoalNames(back), GoalNames(rec));
        EXPECT_TRUE(back.GetGoal("calmeals"));
        EXPECT_EQ(back.GetValue("calin"), 2100);
        EXPECT_EQ(back.DisplayCount(), 7);
        EXPECT_EQ(back.exwidth[3], 99);
        EXPECT_EQ(back.gr_color1, "Green");
        if (!password.empty()) {
            const IniFile out = IniFile::Parse(ini.text());
            EXPECT_EQ(out.readString("profile", "weight", ""), "-1");  // only scrambled on disk
            EXPECT_EQ(out.readString("profile", "waist", ""), "-1");
            // The password is stored only in scrambled form: its readable part appears nowhere in
            // the text.
            EXPECT_EQ(ini.text().find("Secret"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zelko::profile

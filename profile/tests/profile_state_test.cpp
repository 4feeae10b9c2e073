// The loaded user: ProfileDirty, the loading mark and menu mode.
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "profile/profile_state.h"
#include "tests/support/temp_folder.h"

namespace zelko::profile {
namespace {

using zelko::testing::TempFolder;
using namespace std::chrono;

constexpr year_month_day kToday{year{2005}, month{3}, day{7}};

TEST(ProfileState, DirtyOnlyForEditsOutsideLoading) {
    TempFolder dir;
    dir.write("User012._zk", "[profile]\r\nname=Ann\r\n");
    ProfileState state(dir.path());
    EXPECT_FALSE(state.loaded());
    EXPECT_FALSE(state.SaveUser().saved);  // nothing loaded, nothing written

    ASSERT_TRUE(state.LoadUser("12", nullptr, kToday).loaded());
    EXPECT_EQ(state.CurrentUser(), "User012");
    EXPECT_EQ(state.PersonNumber(), 12);
    EXPECT_FALSE(state.ProfileDirty());
    {
        auto scope = state.loadingScope();  // the page fills its fields
        state.user().name = "Ann";
        state.profileEdited();
        EXPECT_TRUE(state.loading());
    }
    EXPECT_FALSE(state.ProfileDirty());
    state.user().name = "Ann B";
    state.profileEdited();
    EXPECT_TRUE(state.ProfileDirty());

    ASSERT_TRUE(state.SaveUser().saved);
    EXPECT_FALSE(state.ProfileDirty());
    EXPECT_EQ(dir.entryCount(), 1u);  // saved into User012._zk, not a new user012._zk
    EXPECT_EQ(platform::ReadIniString(dir.file("User012._zk"), "profile", "name", ""), "Ann B");

    // A failed save keeps the flag; a refused load keeps the user.
    state.user().password = "has blank";
    state.profileEdited();
    EXPECT_FALSE(state.SaveUser().saved);
    EXPECT_TRUE(state.ProfileDirty());
    EXPECT_FALSE(state.LoadUser("44", nullptr, kToday).loaded());
    EXPECT_EQ(state.CurrentUser(), "User012");
    EXPECT_TRUE(state.ProfileDirty());

    TUserRec copy = state.user();
    copy.password.clear();
    ASSERT_TRUE(state.LoadUser("12", nullptr, kToday).loaded());
    EXPECT_FALSE(state.ProfileDirty());
    state.replaceUser(copy);  // handed back by another window
    EXPECT_TRUE(state.ProfileDirty());
}

// Two copies of the program with one profile: each notices the other's save, not its own.
TEST(ProfileState, NoticesAProfileAnotherCopySaved) {
    TempFolder dir;
    dir.write("User012._zk", "[profile]\r\nname=Ann\r\n");
    ProfileState mine(dir.path());
    ProfileState theirs(dir.path());
    EXPECT_FALSE(mine.ChangedByAnother());  // nothing loaded
    ASSERT_TRUE(mine.LoadUser("12", nullptr, kToday).loaded());
    ASSERT_TRUE(theirs.LoadUser("12", nullptr, kToday).loaded());
    EXPECT_FALSE(mine.ChangedByAnother());

    theirs.user().name = "Ann T";
    ASSERT_TRUE(theirs.SaveUser().saved);
    EXPECT_FALSE(theirs.ChangedByAnother());  // its own save
    EXPECT_TRUE(mine.ChangedByAnother());

    // Taking theirs: loading again makes the file mine to save.
    ASSERT_TRUE(mine.LoadUser("12", nullptr, kToday).loaded());
    EXPECT_EQ(mine.user().name, "Ann T");
    EXPECT_FALSE(mine.ChangedByAnother());
    mine.user().name = "Ann M";
    ASSERT_TRUE(mine.SaveUser().saved);
    EXPECT_TRUE(theirs.ChangedByAnother());

    dir.remove("User012._zk");
    EXPECT_TRUE(mine.ChangedByAnother());
}

TEST(ProfileState, MenuModeSavesTheKeptUser) {
    TempFolder dir;
    dir.write("user005._zk", "[profile]\r\nname=Ann\r\n");
    ProfileState state(dir.path());
    ASSERT_TRUE(state.LoadUser("5", nullptr, kToday).loaded());
    state.EnterMenuMode();
    state.EnterMenuMode();  // twice keeps the first user
    EXPECT_EQ(state.CurrentUser(), "999");
    EXPECT_EQ(state.PersonNumber(), 999);
    EXPECT_EQ(state.UserToSave(), "user005");
    state.user().name = "In menu mode";
    ASSERT_TRUE(state.SaveUser().saved);
    EXPECT_EQ(platform::ReadIniString(dir.file("user005._zk"), "profile", "name", ""), "In menu mode");
    EXPECT_FALSE(dir.exists("999._zk"));
    state.LeaveMenuMode();
    EXPECT_EQ(state.CurrentUser(), "user005");
    EXPECT_EQ(state.PersonNumber(), 5);
}

}  // namespace
}  // namespace zelko::profile

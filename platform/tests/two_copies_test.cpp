// Two copies on one data folder: the running copy's lock, and noticing a file another copy
// changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_stamp.h"
#include "platform/instance_lock.h"
#include "tests/support/temp_folder.h"

namespace zelko::platform {
namespace {

using zelko::testing::TempFolder;

TEST(InstanceLock, ASecondCopySeesTheFirstUntilItEnds) {
    TempFolder folder;
    {
        InstanceLock first(folder.path());
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(first.otherCopyRunning());

        // The locks are per open, so a second open in this process stands for a second copy.
        InstanceLock second(folder.path());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.otherCopyRunning());

        // Another process sees it too.
        const pid_t child = ::fork();
        if (child == 0) {
            InstanceLock third(folder.path());
            ::_exit(third.otherCopyRunning() ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The first copy ended (its lock went with it); the file it leaves behind means nothing.
    EXPECT_TRUE(folder.exists(kInstanceLockName));
    InstanceLock later(folder.path());
    EXPECT_TRUE(later.held());
    EXPECT_FALSE(later.otherCopyRunning());
}

TEST(InstanceLock, AFolderWithoutRoomForTheFileIsNoOtherCopy) {
    InstanceLock lock("/nonexistent/zelko-folder");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.otherCopyRunning());
}

TEST(FileStamp, NoticesOtherBytesButNotTheSameOnesWrittenAgain) {
    TempFolder folder;
    const std::string path = folder.file("user001._zk");
    folder.write("user001._zk", "[profile]\nname=Anna\n");
    const FileStamp loaded = StampOf(path);
    ASSERT_TRUE(loaded.exists);
    EXPECT_FALSE(ChangedSince(loaded, path));

    // Written again with the same bytes, through a new file (as a save does): unchanged.
    folder.write("tmp", "[profile]\nname=Anna\n");
    std::filesystem::rename(folder.file("tmp"), path);
    EXPECT_FALSE(ChangedSince(loaded, path));

    // Same size, other bytes, and even the old time stamp put back: the bytes tell.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    folder.write("user001._zk", "[profile]\nname=Bert\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_TRUE(ChangedSince(loaded, path));

    const FileStamp bert = StampOf(path);
    folder.remove("user001._zk");
    EXPECT_TRUE(ChangedSince(bert, path));       // gone
    EXPECT_FALSE(ChangedSince(StampOf(path), path));  // was missing, still missing
    const FileStamp missing = StampOf(path);
    folder.write("user001._zk", "x");
    EXPECT_TRUE(ChangedSince(missing, path));    // come
}

}  // namespace
}  // namespace zelko::platform

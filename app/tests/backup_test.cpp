// Backing up and restoring the data folder: an archive restores byte for byte (tar.gz and zip),
// other dBase readers read the restored tables, an archive that would write outside its folder
// is refused whole, and a backup taken while another program appends holds whole records.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/backup.h"
#include "datasets/UCommon.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace zelko::app {
namespace {
namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempFolder;

// A table "foods.dbf" of count records (NAME C 20) made through the engine.
void MakeTable(const std::string& file, int count) {
    engine::HaltOffGuard quiet;
    // The table has two fields, but only NAME (field 1) is filled. CAL keeps whatever ClearRecord
    // leaves in it.
    ASSERT_TRUE(engine::CreateDbf(file, {{"NAME", 'C', 20, 0}, {"CAL", 'N', 6, 1}}));
    engine::Select(0);
    engine::Use(file);
    ASSERT_EQ(engine::EngineStatus, 0);
    for (int i = 0; i < count; ++i) {
        engine::ClearRecord();
        std::uint8_t* p = engine::FieldAddress(1);
        const std::string name = "food " + std::to_string(i);
        // The field buffer is written as a length byte followed by the text. For example, "food 7"
        // goes in as 6 and then its six characters.
        p[0] = std::uint8_t(name.size());
        std::memcpy(p + 1, name.data(), name.size());
        // Each append is made under the append lock, the same way the forked writer below makes
        // its appends.
        ASSERT_TRUE(engine::ALock());
        engine::Append();
        engine::Unlock();
    }
    engine::CloseArea();
}

class Backup : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResetEngine();
        datasets::EnsureEngineLayers();
    }
    void TearDown() override { engine::ResetEngine(); }

    // A data folder with a table, a profile, the settings store, a help page and a semaphore.
    void fillDataFolder() {
        // The table gets 25 records, which is the count the dbfread check at the end of the first
        // test expects.
        MakeTable(data.file("foods.dbf"), 25);
        data.write("user001._zk", "[profile]\r\nname=Anna\r\n");
        data.write("LocalReg.ini", "[settings]\r\nLastUser=user001\r\n");
        fs::create_directories(data.file("HelpFiles"));
        data.write("HelpFiles/help_index.html", "<html>help</html>");
        // The semaphore is the one file a backup must skip. The four other files are what
        // made.files and back.files count.
        data.write("foods.@S@", "a running program's semaphore");
    }

    TempFolder data, elsewhere;
};

TEST_F(Backup, RestoresEveryFileByteForByteInBothFormats) {
    fillDataFolder();
    // The same data folder is archived once per name. The upper-case name checks that the format
    // still follows the extension when it is written in capitals.
    for (const char* archiveName : {"backup.tar.gz", "backup.zip", "BACKUP.ZIP"}) {
        SCOPED_TRACE(archiveName);
        const std::string archive = elsewhere.file(archiveName);
        const BackupResult made = BackUpDataFolder(data.path(), archive);
        ASSERT_TRUE(made.ok) << made.error;
        EXPECT_EQ(made.files, 4);
        // After a successful backup, no ".part" file is left next to the archive.
        EXPECT_FALSE(fs::exists(archive + ".part"));

        const std::string restored = elsewhere.file(std::string("restored-") + archiveName);
        const BackupResult back = RestoreDataFolder(archive, restored);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.files, 4);
        for (const char* file : {"foods.dbf", "user001._zk", "LocalReg.ini", "HelpFiles/help_index.html"}) {
            EXPECT_EQ(ReadFileBytes(restored + "/" + file), ReadFileBytes(data.file(file))) << file;
        }
        EXPECT_FALSE(fs::exists(restored + "/foods.@S@"));
    }
    // Python's dbfread reads the restored table's records.
    const std::string script = "import dbfread,sys; print(len(list(dbfread.DBF(sys.argv[1]))))";
    // The command runs an outside reader: python3 with the dbfread package must be installed. It
    // reads the table restored from the tar.gz archive and prints how many records it found.
    const std::string command =
        "/usr/bin/python3 -c '" + script + "' " + elsewhere.file("restored-backup.tar.gz/foods.dbf");
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    // Only the first line of the script's output is read, so a success looks like "25\n".
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    ASSERT_TRUE(read);
    EXPECT_STREQ(line, "25\n");
}

TEST_F(Backup, IsTakenWhileTheProgramHasItsTablesOpen) {
    fillDataFolder();
    // The program keeps its tables open (shared) under their own names the whole time.
    engine::Select(0);
    engine::Use(data.file("foods.dbf"));
    ASSERT_EQ(engine::EngineStatus, 0);
    // The area the "program" uses is remembered, so the test can check that the backup selects it
    // again afterwards.
    const int programArea = engine::CurrentWorkArea();
    const BackupResult made = BackUpDataFolder(data.path(), elsewhere.file("open.tar.gz"));
    EXPECT_TRUE(made.ok) << made.error;
    EXPECT_EQ(made.files, 4);
    EXPECT_EQ(engine::CurrentWorkArea(), programArea);  // the program's area is current again
    EXPECT_EQ(engine::RecCount(), 25u);
    engine::CloseArea();
}

TEST_F(Backup, RestoreRefusesUnsafeArchivesAndFullFoldersWithoutWritingAnything) {
    fillDataFolder();
    const std::string good = elsewhere.file("good.tar.gz");
    ASSERT_TRUE(BackUpDataFolder(data.path(), good).ok);
    // A target folder that already holds a file must be refused. The archive itself is good, so
    // the only reason for the refusal is the folder.
    fs::create_directories(elsewhere.file("full"));
    elsewhere.write("full/something", "the user's");
    const BackupResult full = RestoreDataFolder(good, elsewhere.file("full"));
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.error.find("not empty"), std::string::npos) << full.error;

    // Each case builds an archive with one hostile entry. Three entries name paths that leave the
    // target folder, and the fourth is a symbolic link.
    struct Case {
        const char* entry;
        int type;
    } const cases[] = {{"../escaped.txt", AE_IFREG},
                       {"sub/../../escaped.txt", AE_IFREG},
                       {"/tmp/zelko-absolute.txt", AE_IFREG},
                       {"link", AE_IFLNK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string archivePath = elsewhere.file("hostile.tar");
        // The archive is written by hand with libarchive. A harmless "foods.dbf" entry comes
        // first, so a restore that stopped only at the bad entry would already have written
        // something and fail the checks below.
        archive* a = archive_write_new();
        archive_write_set_format_pax_restricted(a);
        ASSERT_EQ(archive_write_open_filename(a, archivePath.c_str()), ARCHIVE_OK);
        for (const char* name : {"foods.dbf", c.entry}) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, name);
            // The pointers are compared, not the text. This works because the loop's list holds
            // c.entry itself, so the comparison picks out the second entry.
            archive_entry_set_filetype(entry, name == c.entry ? c.type : AE_IFREG);
            if (c.type == AE_IFLNK && name == c.entry) archive_entry_set_symlink(entry, "/etc/passwd");
            archive_entry_set_perm(entry, 0644);
            // A symbolic link carries no data, so its size is 0. Every other entry holds the three
            // bytes "abc".
            archive_entry_set_size(entry, c.type == AE_IFLNK && name == c.entry ? 0 : 3);
            archive_write_header(a, entry);
            if (!(c.type == AE_IFLNK && name == c.entry)) archive_write_data(a, "abc", 3);
            archive_entry_free(entry);
        }
        archive_write_close(a);
        archive_write_free(a);

        const std::string target = elsewhere.file("hostile-target");
        const BackupResult result = RestoreDataFolder(archivePath, target);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("is not a Zelko! backup"), std::string::npos) << result.error;
        // A refused archive must not even create the target folder.
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(fs::exists(elsewhere.file("escaped.txt")));
        EXPECT_FALSE(fs::exists("/tmp/zelko-absolute.txt"));
    }
    // The comma expression writes the junk file first and then restores from it. The junk is not
    // an archive at all, so no target may appear.
    const BackupResult junk =
        (elsewhere.write("junk.tar.gz", "not an archive at all"),
         RestoreDataFolder(elsewhere.file("junk.tar.gz"), elsewhere.file("junk-target")));
    EXPECT_FALSE(junk.ok);
    EXPECT_FALSE(fs::exists(elsewhere.file("junk-target")));
}

TEST_F(Backup, AFailedBackupKeepsTheOlderArchiveAndLeavesNothingBehind) {
    fillDataFolder();
    elsewhere.write("old.tar.gz", "the older backup");
    // The archive's folder does not exist, so the backup cannot be written.
    const BackupResult refused = BackUpDataFolder(data.path(), elsewhere.file("missing-folder/new.tar.gz"));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("cannot be written"), std::string::npos) << refused.error;
    EXPECT_EQ(elsewhere.read("old.tar.gz"), "the older backup");
    // The older archive is named as the target here. A missing data folder must leave that
    // archive's contents as they were.
    const BackupResult noFolder = BackUpDataFolder(data.file("no-such-folder"), elsewhere.file("old.tar.gz"));
    EXPECT_FALSE(noFolder.ok);
    EXPECT_NE(noFolder.error.find("There is no data folder"), std::string::npos) << noFolder.error;
    EXPECT_EQ(elsewhere.read("old.tar.gz"), "the older backup");
}

TEST_F(Backup, TakenWhileAnotherProgramAppendsHoldsWholeRecordsOnly) {
    MakeTable(data.file("foods.dbf"), 10);
    // The child process appends for about 1.5 seconds. Meanwhile the parent takes eight backups
    // about 100 ms apart, so most of them fall while appends are still going on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: appends one record per append lock for a while.
        engine::HaltOffGuard quiet;
        engine::Select(0);
        engine::Use(data.file("foods.dbf"));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < until) {
            // The loop retries at once when the append lock is busy, without waiting.
            if (!engine::ALock()) continue;
            engine::ClearRecord();
            std::uint8_t* p = engine::FieldAddress(1);
            // The length byte 5 is followed by the five characters of "added".
            p[0] = 5;
            std::memcpy(p + 1, "added", 5);
            engine::Append();
            engine::Unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        engine::CloseArea();
        ::_exit(0);
    }
    int whole = 0;
    for (int round = 0; round < 8; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string archive = elsewhere.file("b" + std::to_string(round) + ".tar.gz");
        const BackupResult made = BackUpDataFolder(data.path(), archive);
        ASSERT_TRUE(made.ok) << made.error;
        const std::string restored = elsewhere.file("r" + std::to_string(round));
        ASSERT_TRUE(RestoreDataFolder(archive, restored).ok);
        const std::vector<std::uint8_t> bytes = ReadFileBytes(restored + "/foods.dbf");
        ASSERT_GE(bytes.size(), 32u);
        // These are dBase header fields, all little-endian: the record count is in bytes 4 to 7,
        // the header length in bytes 8 and 9, and the record length in bytes 10 and 11.
        const std::uint32_t count = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint32_t(bytes[7]) << 24;
        const std::uint32_t headerLength = bytes[8] | bytes[9] << 8;
        const std::uint32_t recordLength = bytes[10] | bytes[11] << 8;
        std::size_t body = bytes.size() - headerLength;
        // A single byte over whole records is accepted only if it is the 0x1A end mark. It is
        // dropped before the check for torn records.
        if (body % recordLength == 1 && bytes.back() == 0x1A) --body;  // the end mark
        EXPECT_EQ(body % recordLength, 0u) << "a torn record in backup " << round;
        // The header's count may lag behind appends another program has not closed yet (it is
        // written when that program closes the table); the records themselves are whole.
        EXPECT_LE(count, body / recordLength) << "header counts records the file lacks in backup " << round;
        for (std::size_t r = 0; r < body / recordLength; ++r) {
            // The first byte of each record is its deletion flag, which must be ' ' or '*'. Any
            // other value means the record boundaries in the copy are off.
            const std::uint8_t flag = bytes[headerLength + r * recordLength];
            EXPECT_TRUE(flag == ' ' || flag == '*') << "record " << r + 1 << " of backup " << round;
        }
        ++whole;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A status of 0 means the child reached _exit(0) normally.
    EXPECT_EQ(status, 0);
    EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace zelko::app

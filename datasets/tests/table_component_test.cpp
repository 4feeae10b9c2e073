// The table component: declaring and creating a table (schema corrections and their message),
// file names, read-only use, the lock-taking writes with their retry events against a second
// process, and memo access.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "datasets/UTzFDS.h"
#include "datasets_fixture.h"
#include "lock_holder.h"
#include "engine/Memo.h"
#include "engine/navigation.h"

namespace zelko::datasets::test {
namespace {

// Fixture helpers: table() only configures a component, filled() builds names.dbf with rows, and
// names() reads back the name column in navigation order.
class TableComponentTest : public DatasetsTest {
protected:
    // Configures a component without opening it, so a test can still change flags such as
    // ReadOnly, CreateIfNotFound or the exclusive mode before open(). The file name goes through
    // path(), which puts it in the fixture's folder, and the schema lines are moved into
    // DbfFields.
    std::unique_ptr<TTzDbf> table(const std::string& file, std::vector<std::string> fields,
                                  const std::string& component = "dbTable") {
        auto t = std::make_unique<TTzDbf>(component);
        t->setDbfFileName(path(file));
        t->DbfFields = std::move(fields);
        return t;
    }
    // Opens names.dbf, creating it when absent, with a character name field and a memo field. It
    // appends one row per given name and ends at the top, so the caller starts from the first
    // record.
    std::unique_ptr<TTzDbf> filled(const std::vector<std::string>& names) {
        auto t = table("names.dbf", {"name, C, 10, 0", "memo, M, 10, 0"});
        t->open();
        for (const std::string& n : names) {
            t->ClearRecord();
            t->SetCField("name", n);
            // Each AppendRec is made only while the append lock is held and is released at once.
            // With no other process involved, the lock is expected to be granted.
            EXPECT_TRUE(t->ALock());
            t->AppendRec();
            t->UnLock();
        }
        t->GoTop();
        return t;
    }
    // Walks from first() to eof(), so the list follows whatever the component's navigation shows.
    // With HideDeletedRecs set, the row removed in the delete case below is left out.
    static std::vector<std::string> names(TTzDbf& t) {
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.fieldByName("name").asString());
        return out;
    }
};

TEST_F(TableComponentTest, SchemaLinesAreCorrectedWithAMessage) {
    struct Case {
        const char* line;
        char type;
        int length;
        int decimals;
        const char* message;  // empty: no correction
    };
    // Each row holds the raw line, the corrected type, length and decimals, and the expected
    // message. Traced: 'food, C, 255, 0' is cut to length 254; 'x, N, 25, 20' becomes 20 long with
    // 18 decimals; 'y, N, 4, 3' keeps length 4 but drops to 2 decimals; the unknown type Q becomes
    // C. Extra spaces, a lower-case type or a long name parse with no message.
    const Case cases[] = {
        {"food, C, 255, 0", 'C', 254, 0,
         "Invalid field definition for dbTable: food,C,255,0. Will use corrected definition: food,C,254,0"},
        {"x, N, 25, 20", 'N', 20, 18,
         "Invalid field definition for dbTable: x,N,25,20. Will use corrected definition: x,N,20,18"},
        {"y, N, 4, 3", 'N', 4, 2, "Invalid field definition for dbTable: y,N,4,3. Will use corrected definition: y,N,4,2"},
        {"z, Q, 12, 0", 'C', 12, 0,
         "Invalid field definition for dbTable: z,Q,12,0. Will use corrected definition: z,C,12,0"},
        {"  amount ,  n , 9 , 2 ", 'N', 9, 2, ""},
        {"longfieldname, C, 5, 0", 'C', 5, 0, ""},
        {"when, D, 8, 0", 'D', 8, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Messages are cleared per case, so each case is judged only on its own correction.
        m_display.messages.clear();
        // The 'skip, X, 1, 0' line goes with every case and is expected to leave no definition and
        // no message. Type Q, by contrast, is kept and turned into C.
        auto defs = ParseDbfFields({c.line, "skip, X, 1, 0"}, "dbTable", false);
        ASSERT_TRUE(defs);
        ASSERT_EQ(defs->size(), 1u);
        EXPECT_EQ((*defs)[0].type, c.type);
        EXPECT_EQ((*defs)[0].length, c.length);
        EXPECT_EQ((*defs)[0].decimals, c.decimals);
        // An empty message in the table means the line must produce no message at all.
        if (*c.message)
            EXPECT_EQ(m_display.messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(m_display.messages.empty());
    }
    // A name longer than ten characters keeps only its first ten, with no message.
    EXPECT_EQ((*ParseDbfFields({"longfieldname, C, 5, 0"}, "t", false))[0].name, "longfieldn");
    // With the last argument true, a memo line comes back as a numeric field of the same length
    // 10. This is the form the in-memory tables give their memo lines.
    auto memo = ParseDbfFields({"comments, M, 10, 0"}, "t", true);
    EXPECT_EQ((*memo)[0].type, 'N');
    EXPECT_EQ((*memo)[0].length, 10);
    // Three items or five items make the whole parse return a false result, not just drop that
    // line.
    EXPECT_FALSE(ParseDbfFields({"person, N, 3"}, "t", false));
    EXPECT_FALSE(ParseDbfFields({"person, N, 3, 0, 1"}, "t", false));

    // The corrected definition reaches the file.
    m_display.messages.clear();
    // Two bad lines give two messages on open, and the file's fields (numbered from 1) carry the
    // corrected lengths and decimals.
    auto t = table("corrected.dbf", {"food, C, 255, 0", "x, N, 25, 20"});
    t->open();
    EXPECT_EQ(m_display.messages.size(), 2u);
    EXPECT_EQ(t->FieldLen(1), 254);
    EXPECT_EQ(t->FieldLen(2), 20);
    EXPECT_EQ(t->FieldDec(2), 18);
}

TEST_F(TableComponentTest, ALineWithThreeItemsPreventsCreationAndTheOpenFailsInTheEngine) {
    // The second line has only three items, so the schema is rejected and no file is made. The
    // open then fails in the engine as a missing file.
    auto t = table("missing.dbf", {"person, N, 3, 0", "date, C, 8"});
    try {
        t->open();
        FAIL() << "opened";
    } catch (const engine::EVovuzError& e) {
        // rfind with position 0 returns 0 only when the text starts with the expected prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Error # 2 (File not found)", 0), 0u) << e.what();
    }
    // After the failed open the component is inactive and holds no work area, which is number 0.
    EXPECT_FALSE(t->active());
    EXPECT_EQ(t->workArea(), 0);
    EXPECT_FALSE(std::filesystem::exists(path("missing.dbf")));
    // Only the creation failure is shown; the rejected three-item line adds no message of its own.
    EXPECT_EQ(m_display.messages, std::vector<std::string>{"Could not create '" + path("missing.dbf") + "'"});

    // An empty schema adds two more messages after the earlier one, hence indexes 1 and 2.
    auto empty = table("empty.dbf", {});
    EXPECT_THROW(empty->open(), engine::EVovuzError);
    EXPECT_EQ(m_display.messages[1], "FieldList.Count is <= 0 trying to create a database");
    EXPECT_EQ(m_display.messages[2], "Could not create '" + path("empty.dbf") + "'");

    auto notCreated = table("absent.dbf", {"a, C, 1, 0"});
    // With CreateIfNotFound off, a missing file is not created and the open throws.
    notCreated->CreateIfNotFound = false;
    EXPECT_THROW(notCreated->open(), engine::EVovuzError);
    EXPECT_FALSE(std::filesystem::exists(path("absent.dbf")));
}

TEST_F(TableComponentTest, FileNamesKeepTheirLetterCase) {
    struct Case {
        const char* given;
        const char* normalized;
        const char* index;
    };
    // Traced cases: surrounding spaces are trimmed. A name without an extension gets '.DBF' while
    // the given part keeps its case. A dot in a folder name does not count as an extension. A
    // trailing dot counts as an empty extension and is kept. In each case the index name takes
    // '.MDX' in place of the extension.
    const Case cases[] = {
        {"foods30.dbf", "foods30.dbf", "foods30.MDX"},
        {"  Diary  ", "Diary.DBF", "Diary.MDX"},
        {"dir.v2/Table", "dir.v2/Table.DBF", "dir.v2/Table.MDX"},
        {"plain.", "plain.", "plain.MDX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TTzDbf t("dbName");
        t.setDbfFileName(c.given);
        EXPECT_EQ(t.DbfFileName(), c.normalized);
        EXPECT_EQ(t.IndexFileName(), c.index);
    }
    // The companion name swaps only the extension and keeps the given text and case.
    EXPECT_EQ(CompanionFileName("/data/diary.dbf", ".@S@"), "/data/diary.@S@");

    // An open component is reopened on its new file.
    auto t = table("First.dbf", {"a, C, 3, 0"});
    t->open();
    // Giving an open component a new name reopens it on that file. The file is created as
    // 'Second.DBF', and no lower-case 'second.dbf' is expected.
    t->setDbfFileName(path("Second"));
    EXPECT_TRUE(t->active());
    EXPECT_TRUE(std::filesystem::exists(path("Second.DBF")));
    EXPECT_FALSE(std::filesystem::exists(path("second.dbf")));
}

TEST_F(TableComponentTest, ReadOnlyAndExclusiveUse) {
    // Creates names.dbf with one row and closes it. The components below can then open the
    // existing file with an empty schema, which would only matter if the file had to be created.
    filled({"a"})->close();
    auto t = table("names.dbf", {});
    t->ReadOnly = true;
    t->open();
    EXPECT_FALSE(t->canModify());
    // A read-only open refuses edit() with EDatabaseError.
    EXPECT_THROW(t->edit(), EDatabaseError);
    EXPECT_FALSE(engine::Settings.OpenModeOverride.has_value());  // restored after the open
    t->close();

    t->ReadOnly = false;
    t->setExclusive(true);
    t->open();
    auto other = table("names.dbf", {}, "dbOther");
    // While the first component holds the file exclusively, a second open of the same file throws.
    EXPECT_THROW(other->open(), engine::EVovuzError);  // sharing violation
    // Switching an open component back to shared reopens it; it stays active, and the second
    // component can then open the file and see its one row.
    t->setExclusive(false);  // reopened shared
    EXPECT_TRUE(t->active());
    other->open();
    EXPECT_EQ(other->RecCount(), 1u);
}

TEST_F(TableComponentTest, RefusedLocksAskTheirEventOrShowTheDefaultMessage) {
    struct Case {
        const char* name;
        const char* held;  // what the other process locks
        std::function<void(TTzDbf&)> write;
        std::function<void(TTzDbf&, std::function<void(TTzFileDataSet&, bool&)>)> setEvent;
        const char* message;
        std::vector<std::string> written;  // the names after a successful write
    };
    // Delete and post need the record lock on record 2, so the other process holds that record.
    // Insert needs the append lock, so it holds that instead.
    const Case cases[] = {
        {"delete", "2", [](TTzDbf& t) { t.Go(2); t.remove(); },
         [](TTzDbf& t, auto e) { t.OnRLockFailedOnDelete = e; }, "Lock failed [Delete]", {"a", "c"}},
        {"post", "2",
         [](TTzDbf& t) {
             t.Go(2);
             t.edit();
             t.fieldByName("name").setAsString("bee");
             t.post();
         },
         [](TTzDbf& t, auto e) { t.OnRLockFailedOnPost = e; }, "Lock failed [Post]", {"a", "bee", "c"}},
        {"insert", "append",
         [](TTzDbf& t) {
             t.append();
             t.fieldByName("name").setAsString("d");
             t.post();
         },
         [](TTzDbf& t, auto e) { t.OnALockFailedOnInsert = e; }, "Lock failed [Insert]", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table and its memo file are both removed, so filled() starts each case from a fresh
        // three-row table.
        std::filesystem::remove(path("names.dbf"));
        std::filesystem::remove(path("names.DBT"));
        auto t = filled({"a", "b", "c"});
        // With deleted rows hidden, names() shows the delete case's result as a, c.
        t->HideDeletedRecs = true;
        // The current area after filled() is this component's, and its engine file name is what
        // the other process locks.
        const std::string file = engine::CurrentArea()->fileName;

        // Without a handler: the message once, nothing written.
        {
            LockHolder other(file, c.held);
            // Waiting for the 'locked' reply ensures the lock is in place before any write is
            // tried.
            ASSERT_EQ(other.line(), "locked");
            m_display.messages.clear();
            // With no handler set, the refused lock shows the default message exactly once.
            // Nothing is written, and the dataset is back in Browse, so no edit or insert is left
            // pending.
            c.write(*t);
            EXPECT_EQ(m_display.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(names(*t), (std::vector<std::string>{"a", "b", "c"}));
            EXPECT_EQ(t->state(), DataSetState::Browse);

            // A handler asked again and again while it sets retry, then given up.
            int asked = 0;
            // The handler gets retry as false on each call, and setting it true makes the
            // component try the lock again. Traced: asked becomes 1 (retry), 2 (retry), then 3
            // (stop), so there are three calls. Giving up through a handler shows no message.
            c.setEvent(*t, [&](TTzFileDataSet& sender, bool& retry) {
                EXPECT_EQ(&sender, t.get());
                EXPECT_FALSE(retry);
                retry = ++asked < 3;
            });
            m_display.messages.clear();
            c.write(*t);
            EXPECT_EQ(asked, 3);
            EXPECT_TRUE(m_display.messages.empty());
            EXPECT_EQ(names(*t), (std::vector<std::string>{"a", "b", "c"}));

            // A handler that gets the other program to let go: the retry writes.
            asked = 0;
            // This handler makes the other process release its lock on the first call and asks for
            // a retry. The second try gets the lock and the write goes through after one call.
            c.setEvent(*t, [&](TTzFileDataSet&, bool& retry) {
                ++asked;
                EXPECT_EQ(other.release(), "released");
                retry = true;
            });
            c.write(*t);
            EXPECT_EQ(asked, 1);
        }
        // The rows are read after the LockHolder's block has ended.
        EXPECT_EQ(names(*t), c.written);
    }
}

TEST_F(TableComponentTest, MemosAsLinesBlobsAndStreams) {
    auto t = filled({"a", "b"});
    t->first();
    // SetMField moves the component into Edit. The change reaches the file only through ReplaceRec
    // under the record lock.
    t->SetMField("memo", {"a", "b"});
    EXPECT_EQ(t->state(), DataSetState::Edit);
    ASSERT_TRUE(t->RLock());
    t->ReplaceRec();
    t->UnLock();
    std::int32_t block = 0;
    {
        // Reads the memo field (field 2) straight from the record buffer. Its four bytes hold the
        // number GetMemoText looks up, and the stored text joins the lines with CR LF.
        engine::Select(t->workArea());
        std::memcpy(&block, engine::FieldAddress(2), 4);
        EXPECT_EQ(engine::GetMemoText(block), "a\r\nb");
    }
    std::vector<std::string> lines;
    t->GetMField("memo", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->fieldByName("memo").asString(), "a\r\nb");

    // OEM tables keep memos in the OEM code page: an e-acute is 0x82 in the file.
    t->SetMField("memo", {"caf\xE9"});
    ASSERT_TRUE(t->RLock());
    t->ReplaceRec();
    t->UnLock();
    engine::Select(t->workArea());
    std::memcpy(&block, engine::FieldAddress(2), 4);
    // The file holds the converted byte, yet GetMField and asString give back the original
    // character, so the text is converted on both write and read.
    EXPECT_EQ(engine::GetMemoText(block), "caf\x82");
    t->GetMField("memo", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"caf\xE9"});
    EXPECT_EQ(t->fieldByName("memo").asString(), "caf\xE9");

    // Blobs are stored as given.
    t->next();
    // The bytes include a zero, and GetBlobField reports all 3 stored bytes into the larger
    // buffer, so storage does not stop at the zero.
    const char bytes[] = {'x', 0, 'y'};
    t->SetBlobField("memo", bytes, sizeof bytes);
    ASSERT_TRUE(t->RLock());
    t->ReplaceRec();
    t->UnLock();
    char back[8] = {};
    EXPECT_EQ(t->GetBlobField("memo", back, sizeof back), 3u);
    EXPECT_EQ(std::string(back, 3), std::string(bytes, 3));

    // Through the field object's stream, posted like any field.
    t->edit();
    t->fieldByName("memo").setAsString("written through the stream");
    t->post();
    EXPECT_EQ(t->fieldByName("memo").asString(), "written through the stream");
    t->close();
    t->open();
    t->last();
    EXPECT_EQ(t->fieldByName("memo").asString(), "written through the stream");
    t->first();
    EXPECT_EQ(t->fieldByName("memo").asString(), "caf\xE9");

    // With the guard in scope the call returns, and the type error for GetMField on a character
    // field is read back through LastErrorText.
    engine::HaltOffGuard quiet;
    t->GetMField("name", lines);
    EXPECT_EQ(engine::LastErrorText(),
              "Error # 220 (Invalid parameter)\r\n'GetMField()' expects field 'name' to be of type:\r\n'memo'.'name' "
              "actually is: 'Character'");
}

}  // namespace
}  // namespace zelko::datasets::test

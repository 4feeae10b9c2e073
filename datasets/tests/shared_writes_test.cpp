// Two programs writing one table through the table component: a memo reaches the file only with
// its record, under the record's lock; waits for another program's memo write or index readers
// go through the lock-failure events; an open racing another program's login works for both,
// and a failed open says why.
#include <chrono>
#include <memory>
#include <thread>

#include "datasets/UTzFDS.h"
#include "datasets_fixture.h"
#include "engine/Memo.h"
#include "engine/TzNdx.h"
#include "engine/mdx_semaphore.h"
#include "engine/navigation.h"
#include "engine/os_fault.h"
#include "lock_holder.h"

namespace zelko::datasets::test {
namespace {

class SharedWritesTest : public DatasetsTest {
protected:
    void TearDown() override {
        engine::fault::ClearFaultRules();
        engine::mdx::SetSemaphoreLimitsForTesting(-1, -1);
        TTzFileDataSet::SharedLockWaitMs = 2000;
        DatasetsTest::TearDown();
    }

    std::unique_ptr<TTzDbf> table() {
        auto t = std::make_unique<TTzDbf>("dbShared");
        t->setDbfFileName(path("shared.dbf"));
        t->DbfFields = {"name, C, 30, 0", "num, N, 10, 0", "memo, M, 10, 0"};
        t->IndexList = {"NAME,F,F,name", "", "NUM,F,F,Str(num, 10)", ""};
        t->ShowProgress = false;
        return t;
    }
    // The table with records a, b, c, each with the memo "memo of <name>" and a long one on a.
    std::unique_ptr<TTzDbf> filled() {
        auto t = table();
        t->open();
        int num = 1;
        for (const char* name : {"a", "b", "c"}) add(*t, name, num++, "memo of " + std::string(name));
        t->first();
        return t;
    }
    static void add(TTzDbf& t, const std::string& name, int num, const std::string& memo) {
        t.append();
        t.fieldByName("name").setAsString(name);
        t.fieldByName("num").setAsString(std::to_string(num));
        t.SetMField("memo", {memo});
        t.post();
    }
    static std::string memoOf(TTzDbf& t, const std::string& name) {
        EXPECT_TRUE(t.FindExact(name)) << name;
        return currentMemo(t);
    }
    static std::string currentMemo(TTzDbf& t) {
        std::vector<std::string> lines;
        t.GetMField("memo", lines);
        std::string text;  // one line of text: long lines come back in pieces
        for (const std::string& line : lines) text += line;
        return text;
    }
    // The memo write of a refused or cancelled edit: longer than the old memo's block, so that
    // writing it in place could not happen.
    static std::string longText(char c) { return std::string(700, c); }
};

TEST_F(SharedWritesTest, AMemoEditThatIsNotWrittenLeavesTheRecordsMemoAsItWas) {
    auto t = filled();
    const std::string file = engine::CurrentArea()->fileName;
    {
        // Another program holds record a's lock: the post is refused.
        LockHolder other(file, "1");
        ASSERT_EQ(other.line(), "locked");
        ASSERT_TRUE(t->FindExact("a"));
        t->edit();
        t->SetMField("memo", {longText('x')});
        m_display.messages.clear();
        t->post();
        EXPECT_EQ(m_display.messages, std::vector<std::string>{"Lock failed [Post]"});
    }
    // A cancelled edit writes nothing either.
    ASSERT_TRUE(t->FindExact("b"));
    t->edit();
    t->SetMField("memo", {longText('y')});
    t->cancel();
    // New memos that would reuse blocks freed by those edits.
    add(*t, "d", 4, longText('d'));
    add(*t, "e", 5, "memo of e");
    EXPECT_EQ(memoOf(*t, "a"), "memo of a");
    EXPECT_EQ(memoOf(*t, "b"), "memo of b");
    EXPECT_EQ(memoOf(*t, "d"), longText('d'));

    // Once the lock is free the edit is written, and its memo with it.
    ASSERT_TRUE(t->FindExact("a"));
    t->edit();
    t->SetMField("memo", {longText('x')});
    EXPECT_EQ(currentMemo(*t), longText('x')) << "an edit reads back its own memo before it is written";
    t->post();
    t->close();
    t->open();
    EXPECT_EQ(memoOf(*t, "a"), longText('x'));
    EXPECT_EQ(memoOf(*t, "e"), "memo of e");

    // Deleting in the middle of an edit abandons the edit's memo; the deleted record keeps its own.
    ASSERT_TRUE(t->FindExact("b"));
    t->edit();
    t->SetMField("memo", {longText('z')});
    t->remove();
    add(*t, "f", 6, longText('f'));
    EXPECT_EQ(memoOf(*t, "b"), "memo of b");
}

TEST_F(SharedWritesTest, AMemoWriteWaitsForAnotherProgramsMemoWrite) {
    auto t = filled();
    const std::string file = engine::CurrentArea()->fileName;
    {
        // Another program writes a memo for a moment: this one waits without asking anybody
        // (given room for a busy machine).
        TTzFileDataSet::SharedLockWaitMs = 10000;
        LockHolder other(file, "memo");
        ASSERT_EQ(other.line(), "locked");
        std::thread releaser([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(other.release(), "released");
        });
        int asked = 0;
        t->OnRLockFailedOnPost = [&](TTzFileDataSet&, bool&) { ++asked; };
        ASSERT_TRUE(t->FindExact("b"));
        t->edit();
        t->SetMField("memo", {"after a short wait"});
        t->post();
        releaser.join();
        EXPECT_EQ(asked, 0);
    }
    EXPECT_EQ(memoOf(*t, "b"), "after a short wait");

    // A memo lock held for longer goes to the event, which may retry.
    TTzFileDataSet::SharedLockWaitMs = 100;
    LockHolder other(file, "memo");
    ASSERT_EQ(other.line(), "locked");
    int asked = 0;
    t->OnRLockFailedOnPost = [&](TTzFileDataSet&, bool& retry) {
        if (++asked == 2) EXPECT_EQ(other.release(), "released");
        retry = true;
    };
    ASSERT_TRUE(t->FindExact("c"));
    t->edit();
    t->SetMField("memo", {"after two events"});
    t->post();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(memoOf(*t, "c"), "after two events");
}

TEST_F(SharedWritesTest, AWriterWaitingForIndexReadersAsksTheEvent) {
    auto t = filled();
    const std::string file = engine::CurrentArea()->fileName;
    engine::mdx::SetSemaphoreLimitsForTesting(-1, 3000);
    TTzFileDataSet::SharedLockWaitMs = 100;
    LockHolder other(file, "reader");
    ASSERT_EQ(other.line(), "locked");
    int asked = 0;
    t->OnRLockFailedOnPost = [&](TTzFileDataSet&, bool& retry) {
        ++asked;
        EXPECT_EQ(other.release(), "released");
        retry = true;
    };
    ASSERT_TRUE(t->FindExact("a"));
    t->edit();
    t->fieldByName("name").setAsString("aa");
    t->post();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(t->FindExact("aa"));
}

TEST_F(SharedWritesTest, AnOpenWhileAnotherProgramLogsInWorksForBoth) {
    {
        auto t = filled();
        t->close();
    }
    const std::string file = path("shared.dbf");
    const std::string semaphore = engine::IndexSemaphoreFile(file);
    // The other program is slowed just before it opens the semaphore file it found or made;
    // this program's open meanwhile must not take the file away from under it.
    auto other = std::make_unique<LockHolder>(file, "index", std::vector<std::string>{"ZELKO_FAULT=open:2:delay=500:.@S@"});
    ASSERT_EQ(other->line(), "opened");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto t = table();
    t->open();
    EXPECT_EQ(other->line(), "locked") << "the other program logged in";
    EXPECT_EQ(readBytes(semaphore).at(0), 2) << "both logins counted in one file";
    EXPECT_EQ(other->release(), "released");
    other.reset();  // waits until it has ended
    t->close();
    EXPECT_FALSE(std::filesystem::exists(semaphore));

    // Many opens at once, here and there: every one succeeds.
    LockHolder many(file, "opens:60");
    for (int i = 0; i < 60; ++i) {
        t->open();
        t->close();
    }
    EXPECT_EQ(many.line(), "opened 60");
}

TEST_F(SharedWritesTest, AnOpenThatFailsInItsIndexSaysWhy) {
    {
        auto t = filled();
        t->close();
    }
    engine::fault::Rule denied;
    denied.op = engine::fault::Op::Open;
    denied.pathPart = ".@S@";
    denied.andLater = true;
    denied.action = engine::fault::Rule::Action::Fail;
    denied.error = 13;  // EACCES
    engine::fault::SetFaultRules({denied});
    auto t = table();
    try {
        t->open();
        ADD_FAILURE() << "the open succeeded";
    } catch (const engine::EVovuzError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Error # 1202"), std::string::npos) << text;
        EXPECT_NE(text.find("Cannot open/create: " + engine::IndexSemaphoreFile(path("shared.dbf"))), std::string::npos)
            << text;
    }
    EXPECT_FALSE(t->active());
}

}  // namespace
}  // namespace zelko::datasets::test

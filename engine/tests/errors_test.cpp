// Engine error reporting: code texts, the composed text, the switches and the last error.
#include <gtest/gtest.h>

#include "engine/errors.h"

namespace zelko::engine {
namespace {

class ErrorsTest : public ::testing::Test {
protected:
    // Error state is reset on both sides so that switches and the last error from one test never
    // reach the next.
    void SetUp() override { ResetErrorState(); }
    void TearDown() override { ResetErrorState(); }
};

TEST_F(ErrorsTest, CodeTexts) {
    // Several codes share a text, such as 32 and 162. Codes with no text, including negative ones,
    // give "Undefined error". Some texts end in a blank, and the exact comparison keeps it.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {2, "File not found"},
        {18, "Too many open files"},
        {32, "File sharing violation"},
        {162, "File sharing violation"},
        {52, "Duplicate name on network"},
        {60, "Remote adapter incompatible"},
        {101, "Disk write error (probable cause: Disk Full)."},
        {106, "Invalid numeric format"},
        {209, "Overlay file read error"},
        {210, "Not a dBASE data file"},
        {227, "Insufficient disk space "},
        {228, "Unbalanced Push/Pop operation "},
        {231, "Screen library not open"},
        {232, "Undefined error"},
        {243, "TimeDiff result negative"},
        {266, "Invalid size"},
        {1103, "Invalid Operation "},
        {1200, "Record not locked"},
        {1250, "Network Error"},
        {1299, "Network Error"},
        {1300, "File format not supported"},
        {5000, "Undefined error"},
        {-1, "Undefined error"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(CodeText(code), text) << code;
    // The composed form is "Error # <code> (<code text>)".
    EXPECT_EQ(ErrorText(5000), "Error # 5000 (Undefined error)");
}

TEST_F(ErrorsTest, RaisedExceptionCarriesCodeTextAndMessage) {
    SetRaiseExceptions(true);
    try {
        // With exceptions raised, the exception text is the composed text, CRLF, then the caller's
        // detail. EngineStatus still takes the code although the call never returns.
        ReportError(1200, "Record #3 in X [REPLACE]");
        FAIL() << "no exception";
    } catch (const EVovuzError& e) {
        EXPECT_STREQ(e.what(), "Error # 1200 (Record not locked)\r\nRecord #3 in X [REPLACE]");
    }
    EXPECT_EQ(EngineStatus, 1200);
}

TEST_F(ErrorsTest, HaltOffKeepsTheLastErrorUntilFetchedOnce) {
    SetRaiseExceptions(true);
    // After the reset, halt is on, so the first switch returns true.
    bool previous = SetHaltOnError(false);
    EXPECT_TRUE(previous);
    ReportError(212, "Invalid record number = 9 [GO]");
    EXPECT_EQ(EngineStatus, 212);
    // LastErrorText hands out the full text once. The second call gets an empty text.
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nInvalid record number = 9 [GO]");
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_FALSE(SetHaltOnError(previous));
    EXPECT_TRUE(HaltOnError());
}

TEST_F(ErrorsTest, SwitchesReturnThePreviousSetting) {
    EXPECT_TRUE(SetHaltOnError(false));
    EXPECT_FALSE(SetHaltOnError(false));
    EXPECT_FALSE(SetHaltOnError(true));
    {
        // The guard turns halt off for its scope and puts back the setting it found. An inner
        // guard therefore leaves the outer off in place, and only the outer one brings back on.
        HaltOffGuard guard;
        EXPECT_FALSE(HaltOnError());
        {
            HaltOffGuard inner;
        }
        EXPECT_FALSE(HaltOnError()) << "an inner guard restores the off it found";
    }
    EXPECT_TRUE(HaltOnError());
    // Raising exceptions is off after the reset, so switching it on returns false.
    EXPECT_FALSE(SetRaiseExceptions(true));
    EXPECT_TRUE(SetRaiseExceptions(false));
}

TEST_F(ErrorsTest, NotedErrorsNeverRaise) {
    SetRaiseExceptions(true);
    // NoteError sets the status and the last error text but does not throw, even with exceptions
    // on.
    NoteError(220, "Record not locked. [UnlockRec(7)]");
    EXPECT_EQ(EngineStatus, 220);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nRecord not locked. [UnlockRec(7)]");
}

TEST_F(ErrorsTest, FatalReportEndsTheProgramWithTheCode) {
    // With halt on and exceptions off, as after the reset, ReportError ends the process with the
    // code as exit status. It writes "Program halted.: " and the composed text, and the regex
    // escapes the parentheses.
    EXPECT_EXIT(ReportError(213, "File:  x  [GetDbfRecord]"), ::testing::ExitedWithCode(213),
                "Program halted.: Error # 213 \\(End of file found unexpectedly\\)");
}

TEST_F(ErrorsTest, ComponentMessagesFollowTheMessageLevel) {
    ::testing::internal::CaptureStderr();
    // At the message level left by the reset, component messages go to stderr. Level 0 drops them.
    ShowComponentMessage("shown");
    MessageLevel = 0;
    ShowComponentMessage("dropped");
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("shown"), std::string::npos);
    EXPECT_EQ(out.find("dropped"), std::string::npos);
}

}  // namespace
}  // namespace zelko::engine

// Wrapped text: breaks, carriage returns, the bottom limit and the rest, narrow room, odd bytes.
#include <gtest/gtest.h>

#include <string>

#include "reports/wrap_text.h"

namespace zelko::reports {
namespace {

// One unit per character at size 10: the room is right - x - 1 characters.
const FixedWidthMeasure kMeasure(0.1);

std::string Joined(const Wrapped& w) {
    std::string all;
    for (const auto& line : w.lines) all += line.text + (line.endsWithCr ? "\r" : "");
    return all + w.rest;
}

std::string WithoutLf(std::string s) {
    std::erase(s, '\n');
    return s;
}

TEST(WrapText, BreaksAfterTheLastBlankBeforeTheBreakPoint) {
    const Wrapped w = WrapText("aaaa bbbb cccc", 0, 0, 10, 1000, 11, kMeasure);  // room 10
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[0].text, "aaaa bbbb ");
    EXPECT_EQ(w.lines[1].text, "cccc");
    EXPECT_EQ(w.lines[1].y, kWrapLineStep);
    EXPECT_TRUE(w.rest.empty());
}

TEST(WrapText, AWordLongerThanTheLineIsCutAtTheBreakPoint) {
    const Wrapped w = WrapText(std::string(25, 'W'), 0, 0, 10, 1000, 11, kMeasure);
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0].text, std::string(10, 'W'));
    EXPECT_EQ(w.lines[2].text, std::string(5, 'W'));
}

TEST(WrapText, CarriageReturnsStartLinesAndLineFeedsAreIgnored) {
    const Wrapped w = WrapText("one\r\ntwo\r\r\nthree", 0, 0, 10, 1000, 100, kMeasure);
    ASSERT_EQ(w.lines.size(), 4u);
    EXPECT_EQ(w.lines[0].text, "one");
    EXPECT_TRUE(w.lines[0].endsWithCr);
    EXPECT_EQ(w.lines[2].text, "");
    EXPECT_EQ(w.lines[3].text, "three");
}

TEST(WrapText, StopsAtTheBottomAndReturnsTheRest) {
    const Wrapped w = WrapText("a\rb\rc\rd", 0, 10, 10, 10 + kWrapLineStep, 100, kMeasure);
    ASSERT_EQ(w.lines.size(), 2u);  // tops 10 and 24; 38 is below the limit
    EXPECT_EQ(w.rest, "c\rd");
}

TEST(WrapText, NoRoomForACharacterStillTakesOneALine) {
    const Wrapped w = WrapText("abc", 50, 0, 10, 1000, 40, kMeasure);  // right limit left of x
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0].text, "a");
}

// Hostile comments: every character ends up on a line or in the rest, and the call ends.
TEST(WrapText, HostileTextsLoseNoCharacter) {
    std::string controls;
    for (int c = 1; c < 256; ++c) controls.push_back(char(c));
    const std::string cases[] = {std::string(4000, 'W'), std::string(4000, '\r'), std::string(4000, ' '),
                                 controls + controls, std::string(3, '\n') + "x\n\ry"};
    for (const std::string& text : cases) {
        for (int right : {0, 12, 100, 580}) {
            const Wrapped w = WrapText(text, 10, 30, 8, 745, right, FixedWidthMeasure());
            EXPECT_EQ(Joined(w), WithoutLf(text)) << "right " << right;
            for (const auto& line : w.lines) EXPECT_LE(line.y, 745);
        }
    }
}

}  // namespace
}  // namespace zelko::reports

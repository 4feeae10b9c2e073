// The summary picture, the Cal-Meter and the summary box's menu, checked on drawn pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <climits>
#include <optional>

#include "diary/ui/f_summary.h"
#include "gui/testing/test_application.h"
#include "profile/user_rec.h"

namespace zelko::diary::ui {
namespace {

using gui::testing::SaveScreenshot;
using gui::testing::TestApplication;

// The profile's goal values; every one set to a given value, or none at all.
diet::GoalSettings Plan(std::optional<int> valueOfEveryTarget = {}, bool withValues = true) {
    // Only the goals "calbased" (off) and "pointsnorm" (on) are set; with withValues false the
    // values list stays empty, which the "absent" targets case below relies on.
    diet::GoalSettings s;
    s.goals = {{"calbased", false}, {"pointsnorm", true}};
    if (!withValues) return s;
    s.values = {{"calfat", 30},    {"calcarb", 40},     {"calprot", 30},  {"gramfat", 60},
                {"gramcarb", 180}, {"gramprot", 135},   {"sodium", 1400}, {"cholvalue", 300},
                {"fiber", 25},     {"pointsvalue", 24}, {"caloverideval", 1500}};
    // Overwrites every listed value, the calorie override included, so targets of 0, -1 or INT_MAX
    // reach every gauge at once.
    if (valueOfEveryTarget) {
        for (diet::GoalValue& v : s.values) v.value = *valueOfEveryTarget;
    }
    return s;
}

// A day that meets some goals and misses others: too much fat and sodium, enough fiber.
SummaryInputs MixedDay() {
    // Against Plan() and a calorie target of 1800: calories 2100, fat 100 g over 60, sodium 2400
    // over 1400, cholesterol 120 under 300 and fiber 30 over 25, which the colour test reads gauge
    // by gauge.
    SummaryInputs in;
    DayValues& d = in.day;
    d.calories = 2100;
    d.fatcal = 900, d.carbcal = 800, d.protcal = 400;
    d.fatgram = 100, d.carbgram = 200, d.protgram = 100;
    d.sodium = 2400, d.cholesterol = 120, d.fiber = 30, d.points = 41.6, d.netCarbs = 170;
    in.balance = 300;
    in.exerciseCalories = 150;
    in.calorieTarget = 1800;
    return in;
}

// The grab is converted to RGB32 so each pixel compares exactly against an opaque QColor.
QImage Drawn(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

const QColor kWhite(255, 255, 255);

// Every gauge and bar is drawn with the model's fill and colour: the fill's top pixel has the
// colour and the pixel above it (if any) is empty.
void ExpectDrawnAsModel(const SummaryPictureView& view, const QImage& image) {
    const SummaryPicture& p = view.picture();
    for (int i = 0; i < int(p.gauges.size()); ++i) {
        const Gauge& g = p.gauges[std::size_t(i)];
        const QRect f = view.gaugeFrame(i);
        const QColor colour = SummaryPictureView::FillColourOf(g.colour);
        // Gauges fill upward from the frame's bottom row: with fill 40 the rows bottom - 39
        // through bottom carry the colour and row bottom - 40 is white.
        const int x = f.left() + f.width() / 2;
        SCOPED_TRACE(g.caption);
        EXPECT_EQ(At(image, x, f.bottom()), colour);
        EXPECT_EQ(At(image, x, f.bottom() + 1 - g.fill), colour);
        // The white check is skipped for the tallest fills, which the bounds test allows up to
        // kGaugeHeight - 1.
        if (g.fill < kGaugeHeight - 1) {
            EXPECT_EQ(At(image, x, f.bottom() - g.fill), kWhite);
        }
    }
    for (int i = 0; i < int(p.bars.size()); ++i) {
        const Bar& b = p.bars[std::size_t(i)];
        const QRect f = view.barFrame(i);
        const QColor colour = SummaryPictureView::FillColourOf(b.colour);
        // Bars fill rightward from the frame's left edge: with fill 10, columns left through left
        // + 9 are coloured and left + 10 is white unless the fill reaches kBarWidth.
        const int y = f.top() + f.height() / 2;
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(At(image, f.left(), y), colour);
        EXPECT_EQ(At(image, f.left() + b.fill - 1, y), colour);
        if (b.fill < kBarWidth) {
            EXPECT_EQ(At(image, f.left() + b.fill, y), kWhite);
        }
    }
    // The "Today" panel is white inside only when the type has one.
    const QRect today = view.todayPanel();
    // The probe sits two pixels inside the panel's bottom-right corner, and a probe outside the
    // image counts as not white instead of being read.
    const QPoint inside(today.right() - 2, today.bottom() - 2);
    const bool panelWhite = image.rect().contains(inside) && At(image, inside.x(), inside.y()) == kWhite;
    EXPECT_EQ(panelWhite, p.todayColumn);
}

TEST(SummaryPicture, EachSummaryTypeIsDrawnAsItsModel) {
    TestApplication();
    struct Case {
        const char* type;
        std::size_t gauges, bars;
        bool today;
    };
    // Expected gauge and bar counts and whether a "Today" column is drawn, for each summary type.
    const Case cases[] = {
        {"basic", 3, 3, false},          {"calorie counter", 2, 3, true}, {"healthy heart", 5, 0, false},
        {"points", 4, 0, false},         {"zone", 2, 3, true},            {"gram counter", 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A null profile record is enough here because the picture is set straight on the box's
        // view.
        SummaryBox box(nullptr);
        box.view()->setPicture(BuildSummaryPicture(c.type, MixedDay(), Plan()));
        box.show();
        ASSERT_EQ(box.view()->picture().gauges.size(), c.gauges);
        ASSERT_EQ(box.view()->picture().bars.size(), c.bars);
        EXPECT_EQ(box.view()->picture().todayColumn, c.today);
        ExpectDrawnAsModel(*box.view(), Drawn(*box.view()));
        // Spaces in the type become underscores, e.g. "summary_calorie_counter".
        std::string name = std::string("summary_") + c.type;
        std::replace(name.begin(), name.end(), ' ', '_');
        SaveScreenshot(box, name);
    }
}

TEST(SummaryPicture, ColoursFollowTheTargetsAndFiberIsReversed) {
    TestApplication();
    SummaryPictureView view;
    view.setPicture(BuildSummaryPicture("healthy heart", MixedDay(), Plan()));
    const QImage image = Drawn(view);
    // Reads the centre of a gauge's bottom row, which is filled whenever the fill is at least 1.
    const auto bottom = [&](int i) {
        const QRect f = view.gaugeFrame(i);
        return At(image, f.center().x(), f.bottom());
    };
    const QColor green(0, 128, 0), red(255, 0, 0);
    EXPECT_EQ(bottom(0), red);    // calories 2100 over 1800
    EXPECT_EQ(bottom(1), red);    // fat 100 g over 60
    EXPECT_EQ(bottom(2), red);    // sodium 2400 over 1400
    EXPECT_EQ(bottom(3), green);  // cholesterol 120 under 300
    EXPECT_EQ(bottom(4), green);  // fiber 30 over 25: more is better

    // The energy balance's fill stands at its place on the -1500 ... 1000 scale: 300 is 99 of 55.
    view.setPicture(BuildSummaryPicture("zone", MixedDay(), Plan()));
    // In the zone picture, gauge 0 is the energy balance; a fill of 40 makes row bottom - 39 the
    // top coloured row and row bottom - 40 white.
    EXPECT_EQ(view.picture().gauges[0].fill, 40);
    const QImage zone = Drawn(view);
    const QRect balance = view.gaugeFrame(0);
    EXPECT_EQ(At(zone, balance.center().x(), balance.bottom() - 39), red);
    EXPECT_EQ(At(zone, balance.center().x(), balance.bottom() - 40), kWhite);
}

TEST(SummaryPicture, UnknownTypeDrawsBasic) {
    TestApplication();
    SummaryPictureView view;
    view.setPicture(BuildSummaryPicture("pie chart", MixedDay(), Plan()));
    // A type name that is not known falls back to "basic" and its three gauges.
    EXPECT_EQ(view.picture().type, "basic");
    EXPECT_EQ(view.picture().gauges.size(), 3u);
    ExpectDrawnAsModel(view, Drawn(view));
}

// Targets and values of 0, -1, absent and huge: nothing divides by them, every fill stays in
// its frame, a target not above 0 draws the minimum in grey, and no text reads "nan" or "inf".
TEST(SummaryPicture, BadTargetsAndValuesDrawTheMinimumWithoutNanOrInf) {
    TestApplication();
    struct Targets {
        const char* name;
        int value;
        bool present;
        int calorieTarget;
    };
    // Each set pairs the goal values with the day's calorie target; "absent" gives no goal values
    // at all, and its value 0 still puts it under the grey rule below.
    const Targets targets[] = {{"zero", 0, true, 0},
                               {"minus one", -1, true, -1},
                               {"absent", 0, false, -1},
                               {"huge", INT_MAX, true, INT_MAX}};
    const int values[] = {0, -1, INT_MAX};
    for (const char* type : {"basic", "calorie counter", "healthy heart", "points", "zone", "gram counter"}) {
        for (const Targets& t : targets) {
            for (const int v : values) {
                SCOPED_TRACE(std::string(type) + ", targets " + t.name + ", values " + std::to_string(v));
                SummaryInputs in;
                DayValues& d = in.day;
                d.calories = d.sodium = d.cholesterol = d.fiber = v;
                d.fatcal = d.carbcal = d.protcal = d.fatgram = d.carbgram = d.protgram = v;
                d.points = d.netCarbs = v;
                // The balance field takes INT64_MAX, so the "huge" case pushes it to the extreme
                // of its own, wider type.
                in.balance = v == INT_MAX ? INT64_MAX : v;
                in.exerciseCalories = v;
                in.calorieTarget = t.calorieTarget;
                const SummaryPicture p =
                    BuildSummaryPicture(type, in, t.present ? Plan(t.value) : Plan({}, false));
                // Gathers every text of the picture, starting with the net-carbs text, so one
                // search finds "nan" or "inf" anywhere.
                std::string texts = p.netCarbs;
                for (const Gauge& g : p.gauges) {
                    EXPECT_GE(g.fill, 1);
                    EXPECT_LE(g.fill, kGaugeHeight - 1);
                    // Only Target gauges are held to grey when the targets are 0 or below; the
                    // other gauge kinds may keep their colour.
                    if (g.kind == GaugeKind::Target && t.value <= 0) {
                        EXPECT_EQ(g.colour, FillColour::Grey) << g.caption;
                    }
                    texts += g.caption + g.targetText + g.pointer;
                    // Even with INT_MAX values, the pointer text stays within 5 characters and a
                    // bar's today text within 4.
                    EXPECT_LE(g.pointer.size(), 5u);
                }
                for (const Bar& b : p.bars) {
                    EXPECT_GE(b.fill, 1);
                    EXPECT_LE(b.fill, kBarWidth);
                    texts += b.caption + b.targetText + b.today;
                    EXPECT_LE(b.today.size(), 4u);
                }
                EXPECT_EQ(texts.find("nan"), std::string::npos) << texts;
                EXPECT_EQ(texts.find("inf"), std::string::npos) << texts;
                SummaryPictureView view;
                view.setPicture(p);
                ExpectDrawnAsModel(view, Drawn(view));
            }
        }
    }
}

TEST(CalMeter, NeedleStandsAtTheBalance) {
    TestApplication();
    struct Case {
        int calories, metabolism, exercise;
        int needleTop, shapeTop;
    };
    // needleTop and shapeTop are pixel rows in the meter that the drawing checks below are
    // measured from.
    const Case cases[] = {
        {2000, 2000, 0, 55, 45},   // even
        {1000, 2000, 0, 87, 65},   // -1000: two pounds lost a week, the limit
        {5000, 2000, 0, 26, 26},   // far over: the top
        {2000, 2000, 500, 71, 61}, // exercise takes 500 off: -1 pound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calories);
        CalMeterView meter;
        meter.setMeter(CalMeterFor(c.calories, c.metabolism, c.exercise));
        EXPECT_EQ(meter.meter().needleTop, c.needleTop);
        EXPECT_EQ(meter.meter().shapeTop, c.shapeTop);
        const QImage image = Drawn(meter);
        // The needle's middle row, just left of the scale, is red; well above it is not.
        EXPECT_EQ(At(image, CalMeterView::kScaleX - 5, c.needleTop + 3), CalMeterView::NeedleColour());
        EXPECT_NE(At(image, CalMeterView::kScaleX - 5, c.needleTop - 5), CalMeterView::NeedleColour());
        EXPECT_EQ(At(image, 4, c.shapeTop + 1), CalMeterView::ShapeColour());
        if (c.calories == 1000) SaveScreenshot(meter, "cal_meter_losing");
    }
}

TEST(SummaryBox, MenuSetsTheProfilesSummaryTypeAndAsksForARedraw) {
    TestApplication();
    profile::TUserRec rec;
    // Giving the box a profile record lets each menu choice write rec.summarytype.
    SummaryBox box(&rec);
    QSignalSpy changed(&box, &SummaryBox::summaryTypeChanged);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    QStringList captions;
    // Separators are skipped so only the captions are compared.
    for (QAction* a : box.menu()->actions()) {
        if (!a->isSeparator()) captions << a->text();
    }
    EXPECT_EQ(captions, QStringList({"Basic", "Calorie Counter", "Healthy Heart", "Points", "Zone", "Gram Counter",
                                     "More Info..."}));
    EXPECT_FALSE(box.menu()->actions().back()->isEnabled());  // until the information window joins

    // Each trigger in turn must write its type to the record and add exactly one
    // summaryTypeChanged signal.
    const std::pair<const char*, const char*> choices[] = {
        {"Zone", "zone"}, {"Gram Counter", "gram counter"}, {"Healthy Heart", "healthy heart"},
        {"Points", "points"}, {"Calorie Counter", "calorie counter"}, {"Basic", "basic"}};
    int expectedSignals = 0;
    for (const auto& [caption, type] : choices) {
        for (QAction* a : box.menu()->actions()) {
            if (a->text() == caption) a->trigger();
        }
        EXPECT_EQ(rec.summarytype, type);
        EXPECT_EQ(changed.count(), ++expectedSignals);
    }

    // A click anywhere on the box, the picture included, opens the menu.
    QTest::mouseClick(box.view(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box.menu()->isVisible());
    box.menu()->close();
}

}  // namespace
}  // namespace zelko::diary::ui

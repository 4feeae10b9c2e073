// The engine's start: the date and number settings a locale gives it.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/engine_start.h"
#include "app/system_locale.h"
#include "engine/dates.h"
#include "engine/settings.h"

namespace zelko::app::testing {
namespace {

TEST(EngineStart, LocaleGivesTheEngineItsDateFormatCenturyAndDecimalSeparator) {
    // Settings is global engine state; the copy is put back at the end so later tests see it
    // unchanged.
    const engine::TEngineSettings saved = engine::Settings;
    using F = engine::TDateFormat;
    // Per locale: the date and decimal separators taken from it, and the format, century flag and
    // short date pattern the engine must end up with.
    const struct {
        const char* locale;
        char separator;
        F format;
        bool century;
        char decimal;
        const char* pattern;  // the engine's date texts
    } cases[] = {
        {"C", '/', F::American, true, '.', "MM/dd/yyyy"},  // no locale chosen: the engine's own form
        {"en_US", '/', F::American, false, '.', "MM/dd/yy"},
        {"en_GB", '/', F::British, true, '.', "dd/MM/yyyy"},
        {"de_DE", '.', F::German, false, ',', "dd.MM.yy"},
        {"nl_NL", '-', F::Italian, true, ',', "dd-MM-yyyy"},
        {"ja_JP", '/', F::ANSI, true, '.', "yyyy.MM.dd"},
        {"hu_HU", '.', F::ANSI, true, ',', "yyyy.MM.dd"},
        {"ar_EG", '/', F::British, true, '.', "dd/MM/yyyy"},  // direction marks and an Arabic decimal sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The separators are read from the locale first, then StartEngine turns them into engine
        // settings.
        const EngineLocale locale = EngineLocaleOf(QLocale(c.locale));
        EXPECT_EQ(locale.dateSeparator, c.separator);
        EXPECT_EQ(locale.decimalSeparator, c.decimal);
        // The year is fixed at 2024 so the century window is the same for every locale.
        StartEngine(locale, 2024);
        EXPECT_EQ(engine::Settings.DateFormat, c.format);
        EXPECT_EQ(engine::Settings.Century, c.century);
        EXPECT_EQ(engine::Settings.DecimalChar, c.decimal);
        // The window start depends only on the year given, never on the locale.
        EXPECT_EQ(engine::Settings.CenturyWindowStart, 1954);
        EXPECT_EQ(engine::ShortDatePattern(), c.pattern);
    }
    engine::Settings = saved;
}

}  // namespace
}  // namespace zelko::app::testing

// A second program for the kill test: saves the new version of the test day over the diary in
// the folder given (or of the date given second). The OS layer's fault hook (ZELKO_FAULT) may
// end it at any write or sync.
// Exit status 0 when the day was saved, 1 when the save reported a failure.
#include <cstdio>
#include <string>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/diary_tables.h"
#include "diary/save_journal.h"
#include "diary/tests/kill_days.h"
#include "engine/errors.h"

int main(int argc, char** argv) {
    using namespace zelko;
    if (argc < 2) return 2;
    engine::SetRaiseExceptions(true);
    datasets::EnsureEngineLayers();
    auto diary = datasets::tables::MakeDiaryTable(argv[1]);
    auto day = datasets::tables::MakeDayTable();
    diary->open();
    day->open();
    const std::string date = argc > 2 ? argv[2] : diary::test::kKillDate;
    diary::LoadDay({*diary, *day}, diary::test::kKillPerson, date, 0);
    const diary::DayInputs in = diary::test::FillKillDay(*day, true, date);
    diary::SaveJournal journal(diary->DbfFileName());
    const diary::SaveResult saved = diary::SaveDay({*diary, *day}, journal, in);
    if (!saved.saved) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.saved ? 0 : 1;
}

/*
 * Runs the command-line CSV export. It checks the date range, picks the user (named, last used, or
 * user001), loads the profile with an optional password prompt, refuses the menu person, and then
 * reads the person's diary rows into DailyLogCsv. The nutrient heads come from the nutrient table
 * when one is found. Any failure returns an outcome built by Fail with a message. The CSV is
 * either handed back for the file "-" or written atomically to the given file.
 */
#include "reports/csv_export_command.h"

#include <chrono>
#include <exception>
#include <memory>

#include "catalogue/value_list.h"
#include "datasets/UCommon.h"
#include "datasets/tables/diary_tables.h"
#include "datasets/tables/other_tables.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/entry_kinds.h"
#include "platform/atomic_file.h"
#include "platform/file_patterns.h"
#include "platform/settings_store.h"
#include "profile/open_user.h"
#include "profile/profile_state.h"
#include "reports/csv_export.h"

namespace zelko::reports {
namespace {

namespace chr = std::chrono;

// "yyyy-mm-dd" as "yyyymmdd"; nothing when it is no valid date.
std::optional<std::string> StoredDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Every character except the two dashes must be a digit before stoi runs, so stoi always
    // parses plain digits here.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const chr::year_month_day date{chr::year(std::stoi(text.substr(0, 4))),
                                   chr::month(unsigned(std::stoi(text.substr(5, 2)))),
                                   chr::day(unsigned(std::stoi(text.substr(8, 2))))};
    // ok() rejects impossible days and months, such as a 30th of February or month 13.
    if (!date.ok()) return std::nullopt;
    // A fixed-width yyyymmdd string, so comparing the strings orders the dates.
    return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
}

CsvExportOutcome Fail(std::string message) {
    // Each failure carries 2 and its message, with no CSV.
    return {2, std::move(message), {}};
}

// The heads from the nutrient table: description and unit; the short name where it has none.
NutrientHeads HeadsFrom(const std::string& folder) {
    NutrientHeads heads = ShortNameHeads();
    // With no nutrient table, every head stays its short name.
    if (!platform::FindFileNoCase(folder, "zelknutr.dbf")) return heads;
    try {
        diary::RaiseEngineErrors raise;
        auto table = datasets::tables::MakeNutrientTable(folder);
        table->ReadOnly = true;
        table->open();
        for (table->GoTop(); !table->dEOF(); table->Skip(1)) {
            const std::string tag = catalogue::LowerAscii(diary::Trimmed(table->GetCField("tagname")));
            for (std::size_t i = 0; i < heads.size(); ++i) {
                if (catalogue::kNutrientNames[i] != tag) continue;
                const std::string desc = diary::Trimmed(table->GetCField("nutrdesc"));
                const std::string unit = diary::Trimmed(table->GetCField("units"));
                if (!desc.empty()) heads[i] = unit.empty() ? desc : desc + " (" + unit + ")";
            }
        }
        table->close();
    } catch (...) {
    }
    return heads;
}

}  // namespace

CsvExportOutcome RunCsvExport(const CsvExportArgs& args) {
    const auto from = StoredDate(args.from), to = StoredDate(args.to);
    if (!from || !to) return Fail("bad date: dates are written yyyy-mm-dd");
    if (*from > *to) return Fail("FROM is after TO");

    std::string name = args.user.value_or("");
    if (!args.user) {
        name = platform::AppSettingsStore(args.dataFolder).read(platform::kLastUserKey);
        // With no user given, the last user is used; an empty entry or the menu user falls back to
        // user001.
        if (name.empty() || name == profile::kMenuUser) name = "user001";
    }
    const auto path = profile::ResolveProfilePath(name, args.dataFolder);
    if (!path) return Fail("no such user: " + name);
    profile::TUserRec user;
    const auto ask = [&]() -> std::optional<std::string> {
        // Without a readPassword callback, the prompt answers nothing.
        return args.readPassword ? args.readPassword() : std::nullopt;
    };
    const profile::LoadResult loaded = profile::LoadUser(*path, args.dataFolder, ask,
                                                         chr::year_month_day(chr::floor<chr::days>(chr::system_clock::now())),
                                                         &user);
    if (loaded.status == profile::LoadStatus::PasswordWrong || loaded.status == profile::LoadStatus::PasswordNotGiven)
        return Fail("wrong password for " + name);
    if (!loaded.loaded()) return Fail("no such user: " + name + (loaded.message.empty() ? "" : " (" + loaded.message + ")"));
    // The menu person's records hold menus, not a daily log, so they are refused.
    if (loaded.personNumber == diary::kMenuPerson) return Fail("menus are not exported");

    // Checked before opening, so a missing diary gets its own message instead of a thrown error.
    if (!platform::FindFileNoCase(args.dataFolder, "diary.dbf")) return Fail("unreadable diary: no diary.dbf");
    std::string csv;
    try {
        datasets::EnsureEngineLayers();
        auto diaryTable = datasets::tables::MakeDiaryTable(args.dataFolder);
        diaryTable->ReadOnly = true;
        diary::RaiseEngineErrors raise;
        diaryTable->open();
        csv = DailyLogCsv(ReadDiaryRows(*diaryTable, loaded.personNumber, *from, *to), HeadsFrom(args.dataFolder),
                          user.dailymeals);
        diaryTable->close();
    } catch (const std::exception& e) {
        return Fail(std::string("unreadable diary: ") + e.what());
    } catch (...) {
        return Fail("unreadable diary");
    }
    // For the file "-", the text is returned in the outcome with 0 and nothing is written.
    if (args.file == "-") return {0, {}, std::move(csv)};
    const platform::IoResult written = platform::WriteFileAtomically(args.file, csv);
    if (!written.ok()) return Fail(written.message);
    return {};
}

}  // namespace zelko::reports

/*
 * Loads one person's day from the diary into the day table and the window's values, and saves it
 * back. A load reads the day's records in key order through the TAG1 index and renumbers food
 * lines per meal. When the engine reports one of two index failures, it retries once after
 * rebuilding the index. A save first builds a day image from the day table and the inputs without
 * touching the diary. Under the diary's file lock it then replays journals, writes its own
 * journal, writes the image and syncs, clearing the journal only after a successful sync. The
 * remaining functions edit, prune and read single lines of the day table by meal and subindex.
 */
#include "diary/day_log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>

#include "catalogue/value_list.h"
#include "datasets/UTzFDS.h"
#include "datasets/UTzMDS.h"
#include "diary/diary_fields.h"
#include "diary/engine_scope.h"
#include "diary/field_limits.h"
#include "diary/save_journal.h"
#include "diet/formats.h"
#include "engine/Memo.h"
#include "engine/codepage.h"
#include "engine/navigation.h"
#include "engine/workarea.h"
#include "recipes/number_readers.h"

namespace zelko::diary {

using datasets::TTzDbf;
using datasets::TTzVFile;

namespace {

constexpr int kTagTAG1 = 1;
constexpr int kMaxSubindex = 99;  // subindex is N 2
constexpr const char* kCommentReadFailure = "Could not read comments; there is a problem with your Diary.DBT file.";
constexpr const char* kDiaryLocked =
    "The diary is in use by another program and could not be locked.\nThe day was not saved; please try again.";
// How long a save keeps retrying the file lock before telling the user the diary is busy.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr const char* kTablesClosed = "The diary is not open.";
constexpr const char* kTooManyLines = "A meal can hold at most 99 foods.";

// Key fields and the memo: BuildDayImage sets them itself and cell edits may not change them.
bool IsDescriptive(const std::string& name) {
    return name == "person" || name == "date" || name == "index" || name == "subindex" || name == "comments";
}

// Control bytes in a text field would make the record look damaged to the repair.
std::string CleanText(std::string_view text, int length) {
    // A negative length keeps nothing; the text is cut to the field's width before control bytes
    // become spaces.
    std::string out(text.substr(0, std::size_t(std::max(length, 0))));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return out;
}

bool IsSkippedLine(std::string_view desc, double cal) {
    const std::string d = catalogue::LowerAscii(Trimmed(desc));
    return (d == "d" || d.empty()) && cal == 0;
}

// Rounds to the nearest whole number for the exercise columns, so 30.6 minutes shows as "31".
std::string WholeText(double x) { return std::to_string(std::int64_t(std::nearbyint(x))); }

// Text that does not read as a decimal is taken as 0.
double Decimal(std::string_view text) { return recipes::ReadDecimal(text).value_or(0.0); }

// Field numbers of the diary and the day table for what a load reads and copies.
struct LoadFields {
    struct Pair {
        // Diary field number, day table field number, and whether both are character fields; field
        // numbers are 1-based.
        int from, to;
        bool text;
    };
    std::vector<Pair> copied;  // food-line fields copied by name (not the memo, not subindex)
    // Diary field numbers, except subindex, which is the day table's; 0 where the table has no
    // such field.
    int person, date, index, subindex, desc, size, count, cal, sodium, comments;
    int countDecimals, calDecimals;
};

LoadFields FieldsForLoad(const ValueRecord& d, const ValueRecord& t) {
    LoadFields f{};
    for (std::size_t i = 0; i < t.fields().size(); ++i) {
        const FieldInfo& to = t.fields()[i];
        // The memo is not copied, and subindex is given afresh by each load, so neither is paired.
        if (to.name == "comments" || to.name == "subindex") continue;
        const int from = d.find(to.name);
        if (!from) continue;
        const FieldInfo& fi = d.fields()[std::size_t(from - 1)];
        // Only same-kind pairs are copied; a field that is text in one table and numeric in the
        // other stays blank.
        const bool text = to.type == 'C' && fi.type == 'C';
        const bool number = (to.type == 'N' || to.type == 'F') && (fi.type == 'N' || fi.type == 'F');
        if (text || number) f.copied.push_back({from, int(i) + 1, text});
    }
    f.person = d.find("person");
    f.date = d.find("date");
    f.index = d.find("index");
    f.desc = d.find("desc");
    f.size = d.find("size");
    f.count = d.find("count");
    f.cal = d.find("cal");
    f.sodium = d.find("sodium");
    f.comments = d.find("comments");
    f.subindex = t.find("subindex");
    // The decimals of count and cal decide how weight and waist are shown.
    f.countDecimals = f.count ? d.fields()[std::size_t(f.count - 1)].decimals : 0;
    f.calDecimals = f.cal ? d.fields()[std::size_t(f.cal - 1)].decimals : 0;
    return f;
}

// Appends the diary's current record to the day table as a food line.
void CopyFoodLine(const ValueRecord& d, const ValueRecord& t, const LoadFields& f, int subindex) {
    // Every value is read from the diary record before the day table is selected and its buffer
    // cleared, so reads and writes on the two areas never interleave.
    std::vector<std::string> texts;
    std::vector<double> numbers;
    texts.reserve(f.copied.size());
    numbers.reserve(f.copied.size());
    for (const auto& p : f.copied) {
        if (p.text)
            texts.push_back(d.text(p.from));
        else
            numbers.push_back(d.number(p.from));
    }
    t.select();
    engine::ClearRecord();
    std::size_t ti = 0, ni = 0;
    for (const auto& p : f.copied) {
        if (p.text)
            t.setText(p.to, texts[ti++]);
        else
            t.setNumber(p.to, numbers[ni++]);
    }
    t.setNumber(f.subindex, subindex);
    t.select();
    engine::Append();
}

// The personal record reuses the food fields: count holds weight, cal holds waist and sodium holds
// metabolism.
void ReadPersonal(const ValueRecord& d, const LoadFields& f, double planMetabolism, LoadedDay& out) {
    const double weight = d.number(f.count);
    const double waist = d.number(f.cal);
    const double metabolism = d.number(f.sodium);
    // The decimals the fields hold are shown (68.4 kg stays 68.4), trailing zeros dropped.
    out.weight = weight == 0 ? "" : ShortNumber(weight, f.countDecimals);
    out.waist = waist > 0 ? ShortNumber(waist, f.calDecimals) : "";
    // A metabolism of 0 in the diary falls back to the plan's value.
    out.metabolism = diet::FormatWholeFrom10(metabolism != 0 ? metabolism : planMetabolism);
}

std::string ReadCommentOf(const TTzDbf& diary, const ValueRecord& d, int field) {
    // Block 0 means the record has no memo. The text is read into a buffer the size of the longest
    // comment allowed, then cut to the length read.
    const std::int32_t block = field ? d.block(field) : 0;
    if (block == 0) return {};
    std::string text(kMaxCommentLength, '\0');
    d.select();
    text.resize(engine::GetBlobField(block, text.data(), text.size()));
    if (diary.TableLanguage == datasets::tlOem)
        engine::OemToAnsiBuffer(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    return text;
}

// Reads the day's records; raises on engine failures.
void ReadDay(TTzDbf& diary, TTzVFile& day, int person, std::string_view date, double planMetabolism,
             LoadedDay& out) {
    // The TAG1 key order lets the range stop at the first record of another day. The day table is
    // emptied first, so only this day's lines remain in it.
    diary.SetOrderTo(kTagTAG1);
    day.Zap();
    const ValueRecord d(diary), t(day);
    const LoadFields f = FieldsForLoad(d, t);
    std::array<int, 8> counters{};
    // Returning false ends the range at the first record of another person or date; returning true
    // goes on.
    diary.ReadRange(DayKey(person, date), [&](const datasets::TRangeRow&) {
        if (d.whole(f.person) != person || d.text(f.date) != date) return false;
        const int index = d.whole(f.index);
        const std::string desc = d.text(f.desc);
        // Skipped placeholder lines do not count as a record of the day.
        if (IsSkippedLine(desc, d.number(f.cal))) return true;
        out.anyRecord = true;
        if (IsMealIndex(index)) {
            // Each meal's lines are renumbered 1, 2, 3 in key order, so gaps left by deleted lines
            // close on load.
            CopyFoodLine(d, t, f, ++counters[std::size_t(index)]);
        } else if (index == kExercise) {
            // Exercise rows keep activity in desc, calories per hour in size, minutes in count and
            // calories used in cal, the same places BuildDayImage writes them.
            out.exercise.push_back({Trimmed(desc), Trimmed(d.text(f.size)), WholeText(d.number(f.count)),
                                    WholeText(d.number(f.cal))});
        } else if (index == kPersonal && person == kMenuPerson) {
            out.menuTitle = Trimmed(desc);
        } else if (index == kPersonal) {
            ReadPersonal(d, f, planMetabolism, out);
        } else if (index == kComment) {
            // An unreadable comment is reported but does not end the load.
            try {
                out.comment = ReadCommentOf(diary, d, f.comments);
            } catch (const engine::EVovuzError&) {
                out.messages.push_back(kCommentReadFailure);
            }
        }
        return true;
    });
    // Both components' rows in step with their tables again.
    day.GoTop();
    diary.GoTop();
}

// Another program's save holds the file lock for milliseconds: wait for it a little rather than
// trouble the user at once.
bool LockForSave(TTzDbf& diary) {
    // Polls the lock every 5 ms until kLockWait has passed.
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    while (!diary.FLock()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool IsIndexOutsideTable(const std::string& text) {
    // Either engine error number in the failure text is the case a rebuild of the index is tried
    // for.
    return text.find("Error # 212") != std::string::npos || text.find("Error # 222") != std::string::npos;
}

// Closes the diary, deletes its index file and opens it again, which builds a new index.
void RebuildIndex(TTzDbf& diary) {
    const std::string index = diary.IndexFileName();
    diary.close();
    std::error_code ec;
    // A failure to remove the index file is ignored; open runs either way.
    std::filesystem::remove(index, ec);
    diary.open();
}

}  // namespace

LoadedDay LoadDay(DayTables tables, int person, std::string_view date, double planMetabolism) {
    LoadedDay out;
    if (!tables.diary.active() || !tables.day.active()) {
        out.failure = kTablesClosed;
        return out;
    }
    RaiseEngineErrors raise;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // Each attempt starts from an empty result, so nothing from a failed read carries
            // over; the second attempt is marked as run on a rebuilt index.
            out = LoadedDay{};
            out.indexRebuilt = attempt > 0;
            ReadDay(tables.diary, tables.day, person, date, planMetabolism, out);
            return out;
        } catch (...) {
            const std::string text = CurrentFailureText();
            // Only the first failure can lead to a rebuild; a second failure, or a failed rebuild,
            // ends the load with its text.
            if (attempt == 0 && IsIndexOutsideTable(text)) {
                try {
                    RebuildIndex(tables.diary);
                    continue;
                } catch (...) {
                    out.failure = CurrentFailureText();
                }
            } else {
                out.failure = text;
            }
            // The day table is emptied after a failure so no half-read day is shown; a failure
            // here is ignored so the first one is the one reported.
            try {
                tables.day.Zap();
            } catch (...) {
            }
            return out;
        }
    }
    return out;
}

ImageOrRefusal BuildDayImage(TTzVFile& day, const DayInputs& in) {
    ImageOrRefusal result;
    DayImage image;
    image.person = in.person;
    image.date = in.date;
    const std::vector<FieldInfo> fields = FieldsOf(day);
    // Every record starts with its key: person, date, index and subindex.
    auto start = [&](int index, int subindex) {
        ImageRecord r;
        r.numbers = {{"person", in.person}, {"index", index}, {"subindex", subindex}};
        r.texts = {{"date", in.date}};
        return r;
    };
    auto field = [&](std::string_view name) {
        auto f = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& x) { return x.name == name; });
        // A field the day table lacks stands in as a character field of length 0, so text written
        // through it is cut to nothing.
        return f == fields.end() ? FieldInfo{std::string(name), 'C', 0, 0} : *f;
    };
    // A number for the record, unless it is too wide for its field.
    auto number = [&](ImageRecord& r, const FieldInfo& f, double value, std::string_view what) {
        // On a refusal the message names the line (food name, activity or personal value), and the
        // caller returns result without an image.
        if (auto refusal = TooWideMessage(f.name, value, f.length, f.decimals)) {
            result.refusal = std::string(what) + ": " + *refusal;
            return false;
        }
        r.numbers.emplace_back(f.name, value);
        return true;
    };

    // Food lines, numbered per kind over the whole day so that each keeps its place on reload.
    std::array<int, 8> counters{};
    const ValueRecord t(day);
    const int indexField = t.find("index"), descField = t.find("desc");
    bool refused = false;
    // Deleted records are passed over, because they stay in the table until it is packed.
    for (t.select(), engine::GoTop(); !engine::dEOF(); t.select(), engine::Skip(1)) {
        if (t.deleted()) continue;
        const int index = t.whole(indexField);
        if (!IsMealIndex(index)) continue;
        // Counting is per kind over the whole day: the 100th line of any meal refuses the whole
        // save.
        const int subindex = ++counters[std::size_t(index)];
        if (subindex > kMaxSubindex) {
            result.refusal = kTooManyLines;
            refused = true;
            break;
        }
        const std::string name = Trimmed(t.text(descField));
        ImageRecord r = start(index, subindex);
        for (std::size_t i = 0; i < t.fields().size() && !refused; ++i) {
            const FieldInfo& f = t.fields()[i];
            // Key fields come from start. Every other character field is cleaned and every numeric
            // field checked for width; fields of other types are not written.
            if (IsDescriptive(f.name)) continue;
            if (f.type == 'C')
                r.texts.emplace_back(f.name, CleanText(t.text(int(i) + 1), f.length));
            else if ((f.type == 'N' || f.type == 'F') && !number(r, f, t.number(int(i) + 1), name))
                refused = true;
        }
        if (refused) break;
        image.records.push_back(std::move(r));
    }
    day.GoTop();  // the component's rows in step again
    if (refused) return result;

    int exerciseNumber = 0;
    for (const ExerciseRow& row : in.exercise) {
        // Rows with no activity are dropped without taking a number, so saved exercises are
        // numbered 1, 2, 3 with no gaps.
        if (Trimmed(row.activity).empty()) continue;
        ImageRecord r = start(kExercise, ++exerciseNumber);
        const FieldInfo desc = field("desc"), size = field("size");
        r.texts.emplace_back("desc", CleanText(row.activity, desc.length));
        r.texts.emplace_back("size", CleanText(row.calsPerHour, size.length));
        if (!number(r, field("count"), Decimal(row.minutes), row.activity)) return result;
        if (!number(r, field("cal"), Decimal(row.calsUsed), row.activity)) return result;
        image.records.push_back(std::move(r));
    }

    if (!in.comment.empty()) {
        ImageRecord r = start(kComment, 0);
        r.texts.emplace_back("desc", "Comment");
        // The comment record has subindex 0, and its text is cut to kMaxCommentLength.
        r.memo = in.comment.substr(0, kMaxCommentLength);
        image.records.push_back(std::move(r));
    }

    // A menu title takes the place of the personal values: the record holds only the title.
    if (in.menuTitle) {
        ImageRecord r = start(kPersonal, 0);
        r.texts.emplace_back("desc", CleanText(*in.menuTitle, field("desc").length));
        image.records.push_back(std::move(r));
    } else {
        const double weight = Decimal(in.weight);
        const double waist = recipes::QuantityValue(in.waist);
        const double metabolism = Decimal(in.metabolism);
        // A personal record is written only when some value was typed and at least one reads above
        // 0; a weight of "0" alone writes none.
        const bool anyText = !in.weight.empty() || !in.waist.empty() || !in.metabolism.empty();
        if (anyText && (weight > 0 || waist > 0 || metabolism > 0)) {
            ImageRecord r = start(kPersonal, 0);
            r.texts.emplace_back("desc", "Personal Record");
            if (!number(r, field("count"), weight, "Weight") || !number(r, field("cal"), waist, "Waist") ||
                !number(r, field("sodium"), metabolism, "Metabolism"))
                return result;
            image.records.push_back(std::move(r));
        }
    }
    result.image = std::move(image);
    return result;
}

SaveResult SaveDay(DayTables tables, SaveJournal& journal, const DayInputs& inputs) {
    SaveResult result;
    if (!tables.diary.active() || !tables.day.active()) {
        result.message = kTablesClosed;
        return result;
    }
    RaiseEngineErrors raise;
    TTzDbf& diary = tables.diary;
    ImageOrRefusal built;
    // The image is built before the lock is taken, so a refusal or a read failure leaves the diary
    // untouched.
    try {
        built = BuildDayImage(tables.day, inputs);
    } catch (...) {
        result.message = "The day could not be saved:\n" + CurrentFailureText();
        return result;
    }
    if (!built.image) {
        result.message = built.refusal + "\nThe day was not saved.";
        return result;
    }
    bool locked = false;
    try {
        if (!LockForSave(diary)) {
            result.message = kDiaryLocked;
            return result;
        }
        locked = true;
        // ReplayJournals runs under the same lock, before this save's journal and image are
        // written.
        result.journalsReplayed = ReplayJournals(diary).replayed;
        // The journal is written before the diary; when it cannot be written, the diary is not
        // touched.
        if (int code = journal.Write(*built.image); code != 0) {
            diary.UnLock();
            result.message = "The day could not be saved: the save journal \"" + journal.path() +
                             "\" could not be written (" + engine::ErrorText(code) + ").";
            return result;
        }
        const bool memo = WriteDayImage(diary, *built.image);
        if (int code = SyncDiaryFiles(diary, memo); code != 0) {
            // The journal stays: it completes the day if the program ends before a later save.
            diary.UnLock();
            result.message = "The day could not be saved to disk (" + engine::ErrorText(code) + ").";
            return result;
        }
        // The journal is cleared only once the diary files are synced.
        journal.Clear();
        diary.UnLock();
        result.saved = true;
    } catch (...) {
        result.message = "The day could not be saved:\n" + CurrentFailureText();
        // The lock is released only when this call took it; an unlock failure is ignored so the
        // first failure's text is the one reported.
        if (locked) {
            try {
                diary.UnLock();
            } catch (...) {
            }
        }
    }
    return result;
}

std::string PackDiary(TTzDbf& diary) {
    if (!diary.active()) return kTablesClosed;
    RaiseEngineErrors raise;
    try {
        if (!diary.FLock()) return "The diary is in use by another program; it was not packed.";
        // An empty diary counts as packed even when Pack reports false; an empty string means
        // success.
        const bool packed = diary.Pack() || diary.RecCount() == 0;
        diary.UnLock();
        return packed ? std::string() : std::string("The diary could not be packed; it is open in another program.");
    } catch (...) {
        const std::string text = CurrentFailureText();
        try {
            diary.UnLock();
        } catch (...) {
        }
        return "The diary could not be packed:\n" + text;
    }
}

// Deletes the meal's lines whose subindex is not among the shown ones. Other meals are not
// touched, and the table is packed only when something was deleted.
void VSave(TTzVFile& day, int mealIndex, const std::vector<int>& shown) {
    RaiseEngineErrors raise;
    bool deleted = false;
    for (day.GoTop(); !day.dEOF(); day.Skip(1)) {
        if (day.GetLongField("index") != mealIndex) continue;
        if (std::find(shown.begin(), shown.end(), day.GetLongField("subindex")) != shown.end()) continue;
        day.DeleteRec();
        deleted = true;
    }
    if (deleted) day.Pack();
}

namespace {
// Stands the day table on the meal's line; false when there is none.
bool FindLine(TTzVFile& day, int mealIndex, int subindex) {
    // A linear scan from the top; without a match the cursor is left past the last record.
    for (day.GoTop(); !day.dEOF(); day.Skip(1))
        if (day.GetLongField("index") == mealIndex && day.GetLongField("subindex") == subindex) return true;
    return false;
}
}  // namespace

int LargestSubindex(TTzVFile& day, int mealIndex) {
    RaiseEngineErrors raise;
    // 0 for a meal with no lines, so its first new line gets subindex 1.
    int largest = 0;
    for (day.GoTop(); !day.dEOF(); day.Skip(1))
        if (day.GetLongField("index") == mealIndex) largest = std::max(largest, int(day.GetLongField("subindex")));
    return largest;
}

CellUpdate f_UpdateVFile(TTzVFile& day, int mealIndex, int subindex, std::string_view text, std::string_view field,
                         double servings, int person, std::string_view date) {
    CellUpdate out;
    out.subindex = subindex;
    if (!day.active()) return out;
    RaiseEngineErrors raise;
    const std::vector<FieldInfo> fields = FieldsOf(day);
    auto info = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    if (info == fields.end() || IsDescriptive(info->name)) return out;
    const bool isText = info->type == 'C';
    // A servings count of 0 is taken as 1, so the division below is never by zero.
    if (servings == 0) servings = 1;
    double number = 0;
    if (!isText) {
        number = recipes::QuantityValue(text);
        // With 300 typed and 2 servings, 150 is stored; count is kept as typed. The width check is
        // made on the stored value.
        if (field != "count") number /= servings;  // lines keep their values per serving
        if (auto refusal = TooWideMessage(info->name, number, info->length, info->decimals)) {
            out.refusal = *refusal;
            return out;
        }
    }
    // Subindex 0 asks for a new line: it is appended with count 1, an empty name and the next
    // subindex, and out.subindex tells the caller which line it became. Refusals come before the
    // append, so a refused edit adds nothing.
    if (subindex == 0) {
        const int next = LargestSubindex(day, mealIndex) + 1;
        if (next > kMaxSubindex) {
            out.refusal = kTooManyLines;
            return out;
        }
        day.ClearRecord();
        day.SetLongField("person", person);
        day.SetCField("date", date);
        day.SetLongField("index", mealIndex);
        day.SetLongField("subindex", next);
        day.SetRealField("count", 1);
        day.SetCField("desc", "");
        day.AppendRec();
        out.subindex = next;
    }
    // The line is looked up again, the new one too, before the cell is set; a subindex the meal
    // does not have changes nothing.
    if (!FindLine(day, mealIndex, out.subindex)) return out;
    if (isText)
        day.SetCField(info->name, CleanText(text, info->length));
    else
        SetNumber(day, *info, number);
    day.ReplaceRec();
    return out;
}

// Returns 0 when the table is closed, the line is missing or the field is unknown.
double f_GetVFileValue(TTzVFile& day, int mealIndex, int subindex, std::string_view field) {
    if (!day.active()) return 0;
    RaiseEngineErrors raise;
    if (!FindLine(day, mealIndex, subindex)) return 0;
    for (const FieldInfo& f : FieldsOf(day))
        if (f.name == field) return NumberOf(day, f);
    return 0;
}

}  // namespace zelko::diary

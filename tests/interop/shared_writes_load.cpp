// Programs writing and reading one shared table at once, as the diary program writes: through the
// table component, appends under the append lock and replaces of both keys and the memo under the
// record lock, retrying refused locks from the lock-failure events. Roles:
//   create <dir>                               makes <dir>/shared.dbf with its index and memo file
//   writer <dir> <id> <appends> <replaces> <log>  appends, and every so often replaces one of its
//                                              own earlier records; logs each write once done
//   reader <dir>                               walks the name tag until <dir>/stop exists
//   check <dir> <log>...                       compares the table (records, memos, both tags, the
//                                              header) with what the writers logged
// Writers and the reader print one summary line each: operations, lock waits (events asked),
// p50 / p99 / worst milliseconds per operation, seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datasets/UTzFDS.h"
#include "engine/TzNdx.h"
#include "engine/errors.h"
#include "engine/navigation.h"
#include "engine/workarea.h"

using namespace zelko;

namespace {

using Clock = std::chrono::steady_clock;

// Every role builds the table from this one description, so writers, reader and check agree on
// fields, tags and file names. check relies on tag 1 ordering by name and tag 2 by num. Str(num,
// 10) gives fixed-width keys, so for non-negative numbers the tag's string order follows numeric
// order.
std::unique_ptr<datasets::TTzDbf> sharedTable(const std::string& dir) {
    auto t = std::make_unique<datasets::TTzDbf>("dbShared");
    t->setDbfFileName(dir + "/shared.dbf");
    t->DbfFields = {"name, C, 30, 0", "num, N, 10, 0", "memo, M, 10, 0"};
    t->IndexList = {"NAME,F,F,name", "", "NUM,F,F,Str(num, 10)", ""};
    t->ShowProgress = false;
    return t;
}

// Collects one duration per operation in milliseconds. summary sorts ms in place, so it belongs
// after the last add.
struct Latencies {
    std::vector<double> ms;
    void add(Clock::time_point start) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::string summary(const char* what) {
        if (ms.empty()) return std::string(what) + " 0";
        std::sort(ms.begin(), ms.end());
        // Takes the sample at floor(q * n), capped at n - 1. With 200 samples, p99 is index 198
        // and p50 index 100. With one sample, both give index 0.
        auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %zu p50 %.2f p99 %.2f max %.1f ms", what, ms.size(), at(0.5), at(0.99),
                      ms.back());
        return buf;
    }
};

// Writers log this text and check compares the memo against the logged copy, so both sides see the
// same string.
std::string memoText(const std::string& name, int version) {
    return "memo of " + name + " version " + std::to_string(version);
}

// Only opens and closes the table described by sharedTable, leaving its files in dir for the other
// roles.
int create(const std::string& dir) {
    auto t = sharedTable(dir);
    t->open();
    t->close();
    return 0;
}

// Returns 2 when the log cannot be opened, 1 when one of its own logged records cannot be found,
// else 0. Only writes that finished without giving up are logged, so check expects exactly those.
int writer(const std::string& dir, int id, int appends, int replaces, const std::string& logFile) {
    auto t = sharedTable(dir);
    std::FILE* log = std::fopen(logFile.c_str(), "w");
    if (!log) return 2;
    long waits = 0;
    bool gaveUp = false;
    // A refused lock is tried again after a moment, up to half a minute, as a patient user would.
    Clock::time_point firstRefusal{};
    // One handler serves both lock events. Each call counts a wait and sleeps 1 ms. Because
    // firstRefusal is reset to zero before every operation, the 30-second limit applies per
    // operation. gaveUp records whether the last refusal ended the retries.
    auto again = [&](datasets::TTzFileDataSet&, bool& retry) {
        if (firstRefusal == Clock::time_point{}) firstRefusal = Clock::now();
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        retry = Clock::now() - firstRefusal < std::chrono::seconds(30);
        gaveUp = !retry;
    };
    t->OnALockFailedOnInsert = again;
    t->OnRLockFailedOnPost = again;
    t->open();
    // Seeding with the id makes each writer's choice of records to replace repeat from run to run.
    std::mt19937 random(std::uint32_t(id) * 7919u);
    std::vector<std::string> mine;           // own records by name
    std::map<std::string, int> versions;     // name -> memo version
    Latencies appendTimes, replaceTimes;
    // A replace follows every `every`-th append. With 1000 appends and 30 replaces, every is 33,
    // and the 30th replace comes at i = 989. With more replaces than appends, every is 1. Zero
    // replaces gives 0, which turns replacing off.
    const int every = replaces > 0 ? std::max(1, appends / replaces) : 0;
    int replaced = 0;
    const auto start = Clock::now();
    for (int i = 0; i < appends; ++i) {
        const std::string name = "w" + std::to_string(id) + "-" + std::to_string(i);
        // Writer ids times 1000000 keep the writers' numbers apart, and appends below 500000 stay
        // clear of the replace numbers.
        const int num = id * 1000000 + i;
        firstRefusal = {};
        gaveUp = false;
        auto opStart = Clock::now();
        t->append();
        t->fieldByName("name").setAsString(name);
        t->fieldByName("num").setAsString(std::to_string(num));
        t->SetMField("memo", {memoText(name, 0)});
        t->post();
        appendTimes.add(opStart);
        // A given-up append is neither logged nor added to mine, and continue also skips this
        // step's replace.
        if (gaveUp) {
            std::fprintf(stderr, "writer %d: gave up appending %s\n", id, name.c_str());
            continue;
        }
        // The line holds name, num and memo, separated by tabs. Flushing at once keeps every
        // finished write in the log even if the process stops early.
        std::fprintf(log, "A\t%s\t%d\t%s\n", name.c_str(), num, memoText(name, 0).c_str());
        std::fflush(log);
        mine.push_back(name);
        versions[name] = 0;
        if (every && (i + 1) % every == 0 && replaced < replaces) {
            // Both keys and the memo of one of this writer's earlier records.
            const std::size_t pick = random() % mine.size();
            const std::string old = mine[pick];
            // The edit below acts on the record found here. Failing to find a record this writer
            // logged ends the writer.
            if (!t->FindExact(old)) {
                std::fprintf(stderr, "writer %d: own record %s not found\n", id, old.c_str());
                return 1;
            }
            // Names of the form w<id>-r<n> cannot collide with appended names w<id>-<i> or with
            // other writers' names.
            const std::string renamed = "w" + std::to_string(id) + "-r" + std::to_string(replaced);
            const int version = versions[old] + 1;
            const int newNum = id * 1000000 + 500000 + replaced;
            firstRefusal = {};
            gaveUp = false;
            opStart = Clock::now();
            t->edit();
            t->fieldByName("name").setAsString(renamed);
            t->fieldByName("num").setAsString(std::to_string(newNum));
            t->SetMField("memo", {memoText(renamed, version)});
            t->post();
            replaceTimes.add(opStart);
            // After giving up, mine, versions and replaced stay as they were, so the next replace
            // reuses the same r number and num.
            if (gaveUp) {
                std::fprintf(stderr, "writer %d: gave up replacing %s\n", id, old.c_str());
                continue;
            }
            // check applies this line by dropping the old name and expecting the new one with this
            // num and memo.
            std::fprintf(log, "R\t%s\t%s\t%d\t%s\n", old.c_str(), renamed.c_str(), newNum,
                         memoText(renamed, version).c_str());
            std::fflush(log);
            versions.erase(old);
            versions[renamed] = version;
            mine[pick] = renamed;
            ++replaced;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    t->close();
    std::fclose(log);
    std::printf("writer %d: %s; %s; lock waits %ld; %.1f s\n", id, appendTimes.summary("appends").c_str(),
                replaceTimes.summary("replaces").c_str(), waits, seconds);
    return 0;
}

// Repeats full first-to-eof walks until the stop file appears. An exception counts as an error and
// the next walk starts over. Returns 1 when any error or out-of-order pair was seen.
int reader(const std::string& dir) {
    auto t = sharedTable(dir);
    t->open();
    long walks = 0, records = 0, bad = 0, errors = 0;
    const auto start = Clock::now();
    while (!std::filesystem::exists(dir + "/stop")) {
        try {
            std::string previous;
            for (t->first(); !t->eof(); t->next()) {
                const std::string name = t->fieldByName("name").asString();
                // The comparison is strict, so a repeated name also counts as out of order. The
                // first record of a walk has no predecessor.
                if (!previous.empty() && !(previous < name)) ++bad;
                previous = name;
                ++records;
            }
            ++walks;
        } catch (const std::exception& e) {
            ++errors;
            std::fprintf(stderr, "reader: %s\n", e.what());
        }
    }
    t->close();
    std::printf("reader: walks %ld, records read %ld, out of order %ld, errors %ld, %.1f s\n", walks, records, bad,
                errors, std::chrono::duration<double>(Clock::now() - start).count());
    return errors == 0 && bad == 0 ? 0 : 1;
}

struct Expected {
    int num = 0;
    std::string memo;
};

// Keeps empty fields: "a\t\tb" gives {"a", "", "b"}. A line without tabs gives one field, so f[0]
// in check always exists.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        out.push_back(line.substr(at, tab - at));
    out.push_back(line.substr(at));
    return out;
}

// Drops the trailing padding of character fields. An all-space value becomes empty, because npos +
// 1 wraps to 0.
std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Replays the logs into the set of records that should exist, keyed by name. Lines with the wrong
// field count are ignored. Each writer renames only its own records, so the order of the log files
// does not matter.
int check(const std::string& dir, const std::vector<std::string>& logs) {
    std::map<std::string, Expected> expected;  // by name
    for (const std::string& file : logs) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            auto f = split(line);
            if (f[0] == "A" && f.size() == 4) {
                expected[f[1]] = {std::stoi(f[2]), f[3]};
            } else if (f[0] == "R" && f.size() == 5) {
                expected.erase(f[1]);
                expected[f[2]] = {std::stoi(f[3]), f[4]};
            }
        }
    }
    int faults = 0;
    // Every fault counts toward the result, but only the first 20 are printed.
    auto fault = [&](const std::string& what) {
        if (++faults <= 20) std::printf("fault: %s\n", what.c_str());
    };
    // The header and the end of the file, as every other dBase reader sees them.
    {
        std::ifstream in(dir + "/shared.dbf", std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        // Reads the little-endian dBase header: the record count at bytes 4-7, the header length
        // at 8-9 and the record length at 10-11.
        const std::uint32_t headerCount = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (std::uint32_t(bytes[7]) << 24);
        const std::size_t headerLength = bytes[8] | (bytes[9] << 8), recordLength = bytes[10] | (bytes[11] << 8);
        // Integer division ignores the one end-mark byte. With header 129, record length 51 and a
        // file of 283 bytes, (283 - 129) / 51 = 3.
        const std::size_t records = (bytes.size() - headerLength) / recordLength;
        if (headerCount != records) fault("header counts " + std::to_string(headerCount) + ", file holds " + std::to_string(records));
        if (records != expected.size())
            fault("file holds " + std::to_string(records) + " records, writers logged " + std::to_string(expected.size()));
        if (bytes.size() != headerLength + records * recordLength + 1 || bytes.back() != 0x1A) fault("no end mark at the end");
        // The first byte of each record is its deletion flag, and a space marks a live record, so
        // a deleted record here is a fault.
        for (std::size_t r = 0; r < records; ++r)
            if (bytes[headerLength + r * recordLength] != ' ')
                fault("record " + std::to_string(r + 1) + " flag " + std::to_string(bytes[headerLength + r * recordLength]));
    }
    engine::SetRaiseExceptions(true);
    auto t = sharedTable(dir);
    t->open();
    std::set<std::string> seen;
    // Record order: every record, its number and memo.
    t->SetOrderTo(0);
    for (std::uint32_t r = 1; r <= engine::RecCount(); ++r) {
        t->Go(r);
        const std::string name = trimmed(t->GetCField("name"));
        auto it = expected.find(name);
        if (it == expected.end()) {
            fault("record " + std::to_string(r) + " holds " + name + ", which no writer left there");
            continue;
        }
        if (!seen.insert(name).second) fault("two records named " + name);
        if (t->GetLongField("num") != it->second.num) fault(name + ": num " + std::to_string(t->GetLongField("num")));
        std::vector<std::string> lines;
        t->GetMField("memo", lines);
        // The memo must read back as exactly one line equal to the logged text.
        if (lines.size() != 1 || lines[0] != it->second.memo)
            fault(name + ": memo \"" + (lines.empty() ? "" : lines[0]) + "\"");
    }
    // Both tags: every record once, in key order.
    for (int tag : {1, 2}) {
        t->SetOrderTo(tag);
        std::size_t entries = 0;
        std::string previousName;
        // Starting at -1 lets the first num pass, since every num a writer stores is non-negative.
        long previousNum = -1;
        for (t->first(); !t->eof(); t->next()) {
            ++entries;
            const std::string name = trimmed(t->GetCField("name"));
            const long num = t->GetLongField("num");
            if (tag == 1 && !previousName.empty() && !(previousName < name)) fault("name tag out of order at " + name);
            if (tag == 2 && num <= previousNum) fault("num tag out of order at " + name);
            previousName = name;
            previousNum = num;
        }
        // A tag with missing or extra entries shows up here even when its order is right.
        if (entries != expected.size())
            fault("tag " + std::to_string(tag) + " holds " + std::to_string(entries) + " entries for " +
                  std::to_string(expected.size()) + " records");
    }
    t->close();
    std::printf("check: %zu records, %d faults\n", expected.size(), faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace

// Usage errors and unknown roles return 2. A writer needs exactly seven arguments, otherwise it
// falls through to the unknown case. An exception from any role is printed and returns 1.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s create|writer|reader|check <dir> ...\n", argv[0]);
        return 2;
    }
    const std::string role = argv[1], dir = argv[2];
    try {
        engine::SetRaiseExceptions(true);
        if (role == "create") return create(dir);
        if (role == "writer" && argc == 7)
            return writer(dir, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
        if (role == "reader") return reader(dir);
        if (role == "check") return check(dir, std::vector<std::string>(argv + 3, argv + argc));
    } catch (const std::exception& e) {
        std::printf("%s failed: %s\n", role.c_str(), e.what());
        return 1;
    }
    std::fprintf(stderr, "unknown role or arguments\n");
    return 2;
}

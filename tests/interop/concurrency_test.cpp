// The bounded form of scripts/concurrency.sh: two writer programs and a reader on one shared
// table, then the table checked against what the writers logged as done (records, memos, both
// tags, the header's count and end mark) and read back by dbfread and XBase.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The build supplies the load program's path and the interop scripts folder.
const std::string kLoad = ZELKO_LOAD_PROGRAM;
const std::string kScripts = ZELKO_INTEROP_DIR;

// Starts a program with its output going to a file; the process id.
pid_t start(const std::vector<std::string>& args, const std::string& output) {
    // Pending stdio output is flushed before fork so the child cannot write it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, stdout and stderr both go to one truncated output file.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // execvp needs non-const char pointers, so the arguments are copied into mutable strings.
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Gives the exit code of a normal exit, or -1 when the process ended any other way, such as by
    // a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What another dBase reader sees: the header's record count and the records it reads.
struct Seen {
    // Stays -1 when no header line was read.
    long headerRecords = -1;
    long records = 0;
};

Seen readWith(const std::vector<std::string>& reader, const std::string& output) {
    // The reader must exit 0. On failure the first 2000 characters of its output go into the test
    // log.
    EXPECT_EQ(finish(start(reader, output)), 0) << contents(output).substr(0, 2000);
    Seen seen;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        // The number after "records=" in the header line is the header's count. Lines starting
        // "+\t" (active) and "*\t" (deleted) are both counted as records.
        if (line.rfind("header\t", 0) == 0) {
            auto at = line.find("records=");
            if (at != std::string::npos) seen.headerRecords = std::stol(line.substr(at + 8));
        } else if (line.rfind("+\t", 0) == 0 || line.rfind("*\t", 0) == 0) {
            ++seen.records;
        }
    }
    return seen;
}

TEST(ConcurrencyTest, TwoWritersAndAReaderLoseNothing) {
    const int appends = 300, replaces = 30;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelko-concurrency-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();

    // ASSERT stops the test here, because the reader and writers need the table to exist.
    ASSERT_EQ(finish(start({kLoad, "create", d}, d + "/create.out")), 0) << contents(d + "/create.out");
    // The reader starts before the writers so that it reads while they write.
    const pid_t reader = start({kLoad, "reader", d}, d + "/reader.out");
    const pid_t one = start({kLoad, "writer", d, "1", std::to_string(appends), std::to_string(replaces), d + "/w1.log"},
                            d + "/w1.out");
    const pid_t two = start({kLoad, "writer", d, "2", std::to_string(appends), std::to_string(replaces), d + "/w2.log"},
                            d + "/w2.out");
    EXPECT_EQ(finish(one), 0) << contents(d + "/w1.out");
    EXPECT_EQ(finish(two), 0) << contents(d + "/w2.out");
    // The stop file is written only after both writers have finished; the reader is then waited
    // for.
    std::ofstream(d + "/stop").put('\n');
    EXPECT_EQ(finish(reader), 0) << contents(d + "/reader.out");
    // Prints all three programs' outputs into the test log.
    std::printf("%s%s%s", contents(d + "/w1.out").c_str(), contents(d + "/w2.out").c_str(),
                contents(d + "/reader.out").c_str());

    // check compares the table against what the two writers logged as done.
    EXPECT_EQ(finish(start({kLoad, "check", d, d + "/w1.log", d + "/w2.log"}, d + "/check.out")), 0)
        << contents(d + "/check.out");
    for (const auto& reader : {std::vector<std::string>{"/usr/bin/python3", kScripts + "/read_dbfread.py", d + "/shared.dbf"},
                               std::vector<std::string>{"/usr/bin/perl", kScripts + "/read_xbase.pl", d + "/shared.dbf"}}) {
        SCOPED_TRACE(reader[0]);
        const Seen seen = readWith(reader, d + "/read.out");
        // Two writers each append 300 records, so 600 are expected both in the header count and as
        // records read.
        EXPECT_EQ(seen.headerRecords, 2 * appends);
        EXPECT_EQ(seen.records, 2 * appends);
    }
    // An ASSERT failure above returns before this line and leaves the folder behind.
    std::filesystem::remove_all(dir);
}

}  // namespace

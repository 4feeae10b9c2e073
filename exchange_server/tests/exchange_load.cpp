// A loopback load run of zelko-exchange: seeds a store with recipes, times one search on the
// idle server, then sends a mix of the program's requests over many keep-alive connections and
// prints the latency percentiles. Stops by itself; exits 1 on any error.
//   exchange_load --server PATH [--recipes N] [--requests N] [--connections N]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exchange_server/tests/test_client.h"
#include "exchange_server/tests/upload_forms.h"
#include "recipes/exchange_pages.h"
#include "recipes/exchange_text.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace zelko::exchange::testing;
using Clock = std::chrono::steady_clock;

// The same 16 words build the seeded recipe names and the random two-word searches, so the
// searches match stored titles.
const char* const kWords[] = {"Chicken", "Beef",  "Soup",  "Salad",  "Pie",  "Stew", "Curry", "Bread",
                              "Cake",    "Pasta", "Lemon", "Garlic", "Rice", "Bean", "Apple", "Tomato"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The first word comes from i mod 16 and the second from (i / 16) mod 16, so the names cycle
// through all 256 word pairs, and the number keeps each name unique. For example, i = 18 gives
// "Soup Beef 18".
std::string RecipeName(int i) {
    return std::string(kWords[i % kWordCount]) + " " + kWords[(i / kWordCount) % kWordCount] + " " +
           std::to_string(i);
}

// Picks the nearest rank of an already sorted vector by rounding p * (n - 1). With 101 values and
// p = 0.99 that is 99.5, truncated to index 99, and a single value gives index 0. The min keeps
// the index in range, and an empty vector gives 0.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t at =
        std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
    std::string server;
    int recipeCount = 5000, requests = 20000, connections = 50;
    // Options are read in pairs. A final option with no value and any unknown name are skipped
    // without a message. atoi turns text that is not a number into 0, which the check below
    // refuses.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--server"))
            server = argv[i + 1];
        else if (!std::strcmp(argv[i], "--recipes"))
            recipeCount = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--requests"))
            requests = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--connections"))
            connections = std::atoi(argv[i + 1]);
    }
    // Exit code 2 marks a usage error, set apart from the 1 that means the run failed.
    if (server.empty() || recipeCount < 1 || requests < 1 || connections < 1) {
        std::fprintf(stderr,
                     "usage: exchange_load --server PATH [--recipes N] [--requests N] [--connections N]\n");
        return 2;
    }
    // dir is declared before process, so it is destroyed after it.
    zelko::testing::TempFolder dir;
    ServerProcess process(server, dir.path());
    if (!process.running()) {
        std::fprintf(stderr, "%s\n", process.startError().c_str());
        return 1;
    }
    const int port = process.port();

    // Seed the store over a few connections.
    const auto seedStart = Clock::now();
    // next is the shared work counter. Each of the eight seeders takes the following index until
    // recipeCount is reached, so every index from 0 to recipeCount - 1 is uploaded exactly once.
    std::atomic<int> next{0}, seedErrors{0};
    std::vector<std::thread> seeders;
    for (int t = 0; t < 8; ++t) {
        seeders.emplace_back([&] {
            TestClient client(port);
            for (int i = next++; i < recipeCount; i = next++) {
                const auto reply =
                    client.post("/RecipeUpload.asp", UploadBody(SampleRecipe(RecipeName(i), 5)));
                // A missing or non-200 reply is counted, and seeding goes on.
                if (!reply || reply->status != 200) ++seedErrors;
            }
        });
    }
    for (auto& t : seeders) t.join();
    std::printf("seeded %d recipes in %.1f s (%d errors)\n", recipeCount, Ms(Clock::now() - seedStart) / 1000,
                seedErrors.load());
    std::fflush(stdout);

    // One search of the whole store on the idle server: the best of five.
    double idleSearch = 1e9;
    // idleRows comes from the last reply received. A reply whose page does not parse counts as 0
    // rows through value_or.
    std::size_t idleRows = 0;
    {
        TestClient client(port);
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            const auto reply =
                client.get("/RecipeList.asp?searchnow=yes&cat=all&searchtext=soup&searchtitle=yes");
            // The time covers the whole round trip, and keeping the minimum of five runs removes
            // warm-up noise.
            idleSearch = std::min(idleSearch, Ms(Clock::now() - start));
            if (reply)
                idleRows = zelko::recipes::ReadSearchResults(reply->body)
                               .value_or(zelko::recipes::TSearchResults{})
                               .rows.size();
        }
    }
    std::printf("idle search \"soup\" (%zu rows): %.1f ms\n", idleRows, idleSearch);
    std::fflush(stdout);

    // The mix: searches of two words, full recipes, previews, categories, and some uploads.
    std::atomic<int> sent{0}, errors{0};
    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(requests));
    const char* const kKinds[] = {"search", "full recipe", "preview", "categories", "upload"};
    std::vector<double> byKind[5];
    const auto loadStart = Clock::now();
    std::vector<std::thread> workers;
    for (int c = 0; c < connections; ++c) {
        workers.emplace_back([&, c] {
            // Each connection seeds its own generator from its index, so the request mix of each
            // connection is the same from run to run.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1);
            std::vector<double> mine;
            std::vector<double> mineByKind[5];
            auto client = std::make_unique<TestClient>(port);
            // This uses the same shared-counter scheme as the seeders. n is the global request
            // number, and uploads use it to make unique names.
            for (int n = sent++; n < requests; n = sent++) {
                // 0 to 99 splits the load as 50% searches, 30% full recipes, 10% previews, 5%
                // categories and 5% uploads.
                const int kind = static_cast<int>(random() % 100);
                // The id falls between 1 and recipeCount inclusive.
                const int id = 1 + static_cast<int>(random() % static_cast<unsigned>(recipeCount));
                const auto start = Clock::now();
                std::optional<HttpReply> reply;
                if (kind < 50) {
                    const std::string words =
                        std::string(kWords[random() % kWordCount]) + " " + kWords[random() % kWordCount];
                    reply = client->get("/RecipeList.asp?searchnow=yes&cat=all&searchtext=" +
                                        zelko::recipes::UrlEncode(words) + "&searchtitle=yes&searchdesc=yes");
                } else if (kind < 80) {
                    reply =
                        client->get("/RecipeDisplay.asp?recipeid=" + std::to_string(id) + "&display=full");
                } else if (kind < 90) {
                    reply = client->get("/RecipeDisplay.asp?recipeid=" + std::to_string(id));
                } else if (kind < 95) {
                    reply = client->get("/RecipeCats.asp");
                } else {
                    reply = client->post("/RecipeUpload.asp",
                                         UploadBody(SampleRecipe("Load " + std::to_string(n), 5)));
                }
                // The latency is recorded for failed requests too.
                mine.push_back(Ms(Clock::now() - start));
                // These thresholds are the same as the branches above and map each kind to its
                // slot in kKinds order.
                mineByKind[kind < 50   ? 0
                           : kind < 80 ? 1
                           : kind < 90 ? 2
                           : kind < 95 ? 3
                                       : 4]
                    .push_back(mine.back());
                if (!reply || reply->status != 200) {
                    ++errors;
                    // After any failure a new connection takes over, so the rest of this worker's
                    // requests do not go out on a connection the server may have closed.
                    client = std::make_unique<TestClient>(port);
                }
            }
            // Each worker keeps its own vectors and merges them once under the lock, so there is
            // no contention per request.
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (int k = 0; k < 5; ++k)
                byKind[k].insert(byKind[k].end(), mineByKind[k].begin(), mineByKind[k].end());
        });
    }
    for (auto& t : workers) t.join();
    const double seconds = Ms(Clock::now() - loadStart) / 1000;
    // Sorting makes Percentile valid and makes back() the maximum.
    std::sort(latencies.begin(), latencies.end());
    std::printf(
        "%zu requests over %d connections in %.1f s (%.0f/s): %d errors; p50 %.2f ms, p99 %.2f ms, max %.2f "
        "ms\n",
        latencies.size(), connections, seconds, latencies.size() / seconds, errors.load(),
        Percentile(latencies, 0.5), Percentile(latencies, 0.99), latencies.empty() ? 0 : latencies.back());

    for (int k = 0; k < 5; ++k) {
        std::sort(byKind[k].begin(), byKind[k].end());
        std::printf("  %-12s %6zu requests: p50 %.2f ms, p99 %.2f ms\n", kKinds[k], byKind[k].size(),
                    Percentile(byKind[k], 0.5), Percentile(byKind[k], 0.99));
    }
    std::fflush(stdout);
    long took = 0;
    // Waits up to 5000 ms for the server to stop. took receives the elapsed milliseconds and
    // status the exit status.
    const int status = process.terminate(5000, &took);
    std::printf("SIGTERM: exit %d after %ld ms\n", status, took);
    // The run passes only with no errors in either phase, a zero exit status and a best idle
    // search under 50 ms.
    const bool ok = seedErrors == 0 && errors == 0 && status == 0 && idleSearch < 50;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}

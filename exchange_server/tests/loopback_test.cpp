// zelko-exchange as a process on loopback: the program's requests round-trip, hostile input is
// refused without harm, idle connections are closed, and SIGTERM stops it cleanly. The database
// is SQLite in a temporary folder, or PostgreSQL when ZELKO_EXCHANGE_TEST_DB names one (the
// recipes of each test carry a word of their own, so tests sharing a database do not meet).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "exchange_server/tests/test_client.h"
#include "exchange_server/tests/upload_forms.h"
#include "recipes/exchange_pages.h"
#include "recipes/exchange_text.h"
#include "tests/support/temp_folder.h"

namespace zelko::exchange::testing {
namespace {

// A word no other test's recipes carry (at most 12 characters, names hold 28).
std::string Tag() {
    // The pid mod 10,000,000 has at most 7 digits and the counter mod 100 has at most 2, so a tag
    // is at most 11 characters. For example, pid 123456 on the first call gives "z123456x1". The
    // counter wraps after 100 calls in one process.
    static int n = 0;
    return "z" + std::to_string(::getpid() % 10000000) + "x" + std::to_string(++n % 100);
}

class LoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts its own server on its own temporary folder.
        m_server = std::make_unique<ServerProcess>(ZELKO_EXCHANGE_BIN, m_dir.path());
        ASSERT_TRUE(m_server->running()) << m_server->startError();
        const char* db = std::getenv("ZELKO_EXCHANGE_TEST_DB");
        // A variable that is unset and one that is empty both mean SQLite, and the banner has to
        // name the store that was chosen.
        EXPECT_NE(m_server->banner().find(db && *db ? "PostgreSQL" : "exchange.sqlite"), std::string::npos)
            << m_server->banner();
        m_client = std::make_unique<TestClient>(m_server->port());
        ASSERT_TRUE(m_client->connected());
    }

    // Returns 0 on a failed or non-200 reply, or if "recipeid=" is missing. Otherwise the id is
    // read from the digits after it.
    int Upload(const recipes::TRecipeRecord& recipe, const std::string& category = "0") {
        const auto reply = m_client->post("/RecipeUpload.asp", UploadBody(recipe, category));
        if (!reply || reply->status != 200) return 0;
        const auto at = reply->body.find("recipeid=");
        return at == std::string::npos ? 0 : std::stoi(reply->body.substr(at + 9));
    }

    // fields is added as it is, so it must begin with "&".
    std::optional<recipes::TSearchResults> Search(const std::string& words, const std::string& fields) {
        const auto reply = m_client->get(
            "/RecipeList.asp?searchnow=yes&cat=all&searchtext=" + recipes::UrlEncode(words) + fields);
        if (!reply || reply->status != 200) return std::nullopt;
        // A page that does not parse also gives nullopt.
        return recipes::ReadSearchResults(reply->body);
    }

    std::optional<recipes::TRecipeRecord> Full(int id) {
        const auto reply =
            m_client->get("/RecipeDisplay.asp?recipeid=" + std::to_string(id) + "&display=full");
        if (!reply || reply->status != 200) return std::nullopt;
        return recipes::ReadRecipePage(reply->body);
    }

    // m_dir is declared first, so it is destroyed after the server and the client.
    zelko::testing::TempFolder m_dir;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<TestClient> m_client;
};

TEST_F(LoopbackTest, TheProgramsRequestsRoundTrip) {
    const std::string tag = Tag();
    const auto location = m_client->get("/recipelocation.html");
    ASSERT_TRUE(location);
    const auto base = recipes::ReadLocationBase(location->body);
    EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(m_server->port()));
    const auto cats = m_client->get("/RecipeCats.asp");
    ASSERT_TRUE(cats);
    EXPECT_GE(recipes::ReadCategories(cats->body).size(), 10u);

    recipes::TRecipeRecord soup = SampleRecipe("Chicken soup " + tag, 3);
    soup.description = "Warming";
    const int soupId = Upload(soup, "Soups");
    recipes::TRecipeRecord pie = SampleRecipe("Pie " + tag, 1);
    pie.description = "Not a chicken soup at all";
    pie.lines[1].food = "Apples";
    const int pieId = Upload(pie);
    ASSERT_GT(soupId, 0);
    // A later upload must get a larger id.
    ASSERT_GT(pieId, soupId);

    const auto byTitle = Search("chicken soup " + tag, "&searchtitle=yes");
    ASSERT_TRUE(byTitle);
    // The pie's title lacks "chicken soup", and the tag keeps out recipes of other tests, so
    // exactly one row is expected.
    ASSERT_EQ(byTitle->rows.size(), 1u);
    EXPECT_EQ(byTitle->rows[0].recipe_id, soupId);
    EXPECT_EQ(byTitle->rows[0].name, soup.name);
    // The values the search shows are the uploaded recipe's per serving.
    EXPECT_EQ(recipes::CellFor(*byTitle, byTitle->rows[0], "cal"), "350");
    // There is no tag here, so a shared database may return other rows, and the test only checks
    // that the pie is among them.
    const auto byDesc = Search("chicken soup", "&searchdesc=yes");
    ASSERT_TRUE(byDesc);
    bool pieFound = false;
    for (const auto& row : byDesc->rows) pieFound |= row.recipe_id == pieId;
    EXPECT_TRUE(pieFound);
    const auto byIngredient = Search("apples " + tag, "&searchtitle=yes&searchingred=yes");
    ASSERT_TRUE(byIngredient);
    // The pie has the tag in its title and "Apples" in an ingredient, while the soup has only the
    // tag. One row therefore means every word must match, though each may match a different chosen
    // field.
    ASSERT_EQ(byIngredient->rows.size(), 1u);
    EXPECT_EQ(byIngredient->rows[0].recipe_id, pieId);

    // Without display=full the page is the preview.
    const auto preview = m_client->get("/RecipeDisplay.asp?recipeid=" + std::to_string(soupId));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->status, 200);
    EXPECT_NE(preview->body.find("Chicken soup"), std::string::npos);

    const auto got = Full(soupId);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, soup.name);
    EXPECT_EQ(got->directions, soup.directions);
    ASSERT_EQ(got->lines.size(), soup.lines.size());
    EXPECT_EQ(got->lines[0].sort_order, 0);
    EXPECT_DOUBLE_EQ(got->lines[0].nutrients[0], 350);
    // Every ingredient line after the first must come back with the same food text.
    for (std::size_t k = 1; k < got->lines.size(); ++k) EXPECT_EQ(got->lines[k].food, soup.lines[k].food);

    const auto health = m_client->get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// Each marker is placed in each of six text fields. The server must either store it exactly as
// sent or refuse the upload with 400.
TEST_F(LoopbackTest, EveryMarkerInEveryFieldRoundTripsOrIsRefused) {
    const std::string tag = Tag();
    const std::vector<std::string> markers = {"Name:",
                                              "Servings:",
                                              "Scale:",
                                              "Desc:",
                                              "Directions:",
                                              "Numingredients:",
                                              "ing_0:",
                                              "ing_1:",
                                              "<br>",
                                              "<font",
                                              "#!#",
                                              "###",
                                              "#13",
                                              "#",
                                              "[",
                                              "]",
                                              "<li>",
                                              "</a>",
                                              "<a href",
                                              "openRecipe(",
                                              ")",
                                              std::string(recipes::kRecipeListMarker),
                                              "</table>",
                                              "</tr>",
                                              "<td",
                                              "</td>",
                                              "<th>",
                                              "</u>",
                                              "~/~",
                                              "&",
                                              "=",
                                              "%",
                                              "+",
                                              "<",
                                              ">",
                                              "<#13><#10>",
                                              "'; DROP TABLE recipes; --",
                                              "\xC3\x28",
                                              "\xFF\xFE"};
    int stored = 0, refused = 0;
    for (const std::string& marker : markers) {
        for (int field = 0; field < 6; ++field) {
            recipes::TRecipeRecord r = SampleRecipe("M" + tag.substr(0, 10), 2);
            // The pointers pick the field under test in the record, and back below lists the same
            // fields in the same order.
            std::string* text[] = {&r.name,          &r.description,      &r.directions,
                                   &r.lines[1].food, &r.lines[1].serving, &r.lines[2].ing_serv};
            *text[field] = field == 0 ? marker.substr(0, 10) + " " + tag.substr(0, 10) : "a" + marker + "b";
            const auto reply = m_client->post("/RecipeUpload.asp", UploadBody(r));
            ASSERT_TRUE(reply) << marker << " in field " << field;
            // Only 400 counts as a refusal, and any other status except 200 fails the test.
            if (reply->status == 400) {
                ++refused;
                continue;
            }
            ASSERT_EQ(reply->status, 200) << marker << " in field " << field << ": " << reply->body;
            ++stored;
            const int id = std::stoi(reply->body.substr(reply->body.find("recipeid=") + 9));
            const auto got = Full(id);
            ASSERT_TRUE(got) << marker << " in field " << field;
            // The upload turns "<#13><#10>" in the directions into a line break, as it should.
            const std::string expected = field == 2 && marker == "<#13><#10>" ? "a\r\nb" : *text[field];
            const std::string* back[] = {
                &got->name,          &got->description,      &got->directions,
                &got->lines[1].food, &got->lines[1].serving, &got->lines[2].ing_serv};
            EXPECT_EQ(*back[field], expected) << marker << " in field " << field;
            if (field == 0) {
                // The name must also be found by a title search and come back byte for byte.
                const auto found = Search(tag.substr(0, 10), "&searchtitle=yes");
                ASSERT_TRUE(found) << marker;
                bool seen = false;
                for (const auto& row : found->rows) seen |= row.recipe_id == id && row.name == r.name;
                EXPECT_TRUE(seen) << marker;
            }
        }
    }
    // 39 markers in 6 fields make 234 uploads, split between stored and refused.
    EXPECT_GT(stored, 150);
    EXPECT_GT(refused, 10);  // "<" and ">" in short texts, "<br>" in long ones
}

TEST_F(LoopbackTest, HostileBytesAndBrokenFormsStoreNothing) {
    const std::string tag = Tag();
    const std::string good = UploadBody(SampleRecipe("Hostile " + tag, 2));
    // Replaces the first occurrence of from in the good form, so each body below differs from it
    // in one place.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string body = good;
        body.replace(body.find(from), from.size(), to);
        return body;
    };
    const std::string bodies[] = {
        with("recipename=Hostile", "recipename=Ho%00stile"),
        with("recipename=Hostile", "recipename=Ho%9Dstile"),
        with("&serves=4", ""),
        with("fieldnames=sort_order", "fieldnames=sort"),
        with("ingcount=3", "ingcount=9"),
        with("ingcount=3", "ingcount=1"),
        "recipename=x",
        "\xFF\xFE\x00junk",
    };
    for (const std::string& body : bodies) {
        const auto reply = m_client->post("/RecipeUpload.asp", body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << body.substr(0, 60);
        // A refusal body is exactly one line.
        EXPECT_EQ(std::count(reply->body.begin(), reply->body.end(), '\n'), 1);
    }
    // None of the refused bodies left a recipe behind, since their names would contain the tag.
    const auto found = Search(tag, "&searchtitle=yes");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rows.size(), 0u);
    // Bytes that are not UTF-8 are Windows-1252 characters like any others.
    recipes::TRecipeRecord odd = SampleRecipe("\xC3\x28\xE9 " + tag, 1);
    const int id = Upload(odd);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Full(id)->name, odd.name);
}

TEST_F(LoopbackTest, SearchTextIsMatchedLiterally) {
    const std::string tag = Tag();
    // The names hold SQL quoting, the LIKE wildcards "%" and "_", a backslash and a non-ASCII
    // byte.
    const std::vector<std::string> names = {"';DROP TABLE x " + tag, "100% juice " + tag, "a_b " + tag,
                                            "back\\slash " + tag,
                                            "\xC9"
                                            "clair " +
                                                tag};
    for (const std::string& name : names) ASSERT_GT(Upload(SampleRecipe(name, 1)), 0) << name;
    struct Case {
        std::string words;
        std::size_t expected;  // index into names
    } const cases[] = {{"';DROP", 0},
                       {"%", 1},
                       {"_", 2},
                       {"\\", 3},
                       {"\xE9"
                        "CLAIR",
                        4},
                       {"\xC9"
                        "clair",
                        4}};
    // Each search also carries the tag. Exactly one row means "%" and "_" are not wildcards and
    // "\" is not an escape. The last two cases differ from the stored name only in letter case,
    // byte for byte.
    for (const Case& c : cases) {
        const auto found = Search(c.words + " " + tag, "&searchtitle=yes");
        ASSERT_TRUE(found) << c.words;
        ASSERT_EQ(found->rows.size(), 1u) << c.words;
        EXPECT_EQ(found->rows[0].name, names[c.expected]);
    }
    const auto all = Search(tag, "&searchtitle=yes");
    ASSERT_TRUE(all);
    // All five names are still found after the quoted SQL search.
    EXPECT_EQ(all->rows.size(), names.size());  // and the table is still there
}

TEST_F(LoopbackTest, OversizedRequestsAreRefusedOnTheirHead) {
    // 1 GiB announced: the answer comes without a byte of the body sent.
    ASSERT_TRUE(m_client->send("POST /RecipeUpload.asp HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n"));
    auto reply = m_client->read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    // A 413 also closes the connection.
    EXPECT_FALSE(reply->keepAlive);
    EXPECT_TRUE(m_client->closedByServer(3000));

    // A client that sends a big body straight after the head still reads the refusal: the server
    // stops sending and drains what comes in for a moment before it closes.
    TestClient eager(m_server->port());
    // The 4 MiB body is sent from its own thread, so the read runs alongside it and a stalled send
    // cannot block the test.
    std::thread sender([&] {
        eager.send("POST /RecipeUpload.asp HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n" +
                   std::string(4194304, 'x'));
    });
    reply = eager.read();
    sender.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);

    // Chunked bodies: a good upload, then one growing past 1 MiB.
    const std::string tag = Tag();
    const std::string body = UploadBody(SampleRecipe("Chunked " + tag, 2));
    TestClient chunked(m_server->port());
    std::string request = "POST /RecipeUpload.asp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The body goes out in pieces of 1000 bytes, each headed by its size in hexadecimal, which is
    // "3e8" for 1000.
    for (std::size_t at = 0; at < body.size(); at += 1000) {
        const std::string part = body.substr(at, 1000);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        request += size + part + "\r\n";
    }
    request += "0\r\n\r\n";
    ASSERT_TRUE(chunked.send(request));
    reply = chunked.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << reply->body;
    ASSERT_TRUE(chunked.send("POST /RecipeUpload.asp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // 0x100000 is 1 MiB, so two of these chunks go over the limit.
    const std::string big = "100000\r\n" + std::string(0x100000, 'a') + "\r\n";
    // The results of these sends are not checked, because the server may close the connection
    // while they are going out.
    chunked.send(big);
    chunked.send(big);
    reply = chunked.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);

    TestClient longUrl(m_server->port());
    reply = longUrl.get("/RecipeList.asp?searchtext=" + std::string(9000, 'a'));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 414);

    // Expect: 100-continue, and two pipelined requests on one connection.
    TestClient polite(m_server->port());
    ASSERT_TRUE(
        polite.send("POST /RecipeUpload.asp HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n"));
    // The body is sent without waiting for a 100 Continue.
    ASSERT_TRUE(polite.send("x=1&y"));
    reply = polite.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);  // the form lacks every field, but it was read
    // Both pipelined requests must be answered, in order, on the same connection.
    ASSERT_TRUE(polite.send("GET /health HTTP/1.1\r\n\r\nGET /RecipeCats.asp HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(polite.read()->status, 200);
    EXPECT_EQ(polite.read()->status, 200);

    // The server still answers.
    EXPECT_EQ(m_client->connected() ? TestClient(m_server->port()).get("/health")->status : 0, 200);
}

TEST_F(LoopbackTest, IdleAndHalfSentConnectionsAreClosedAfterTenSeconds) {
    TestClient idle(m_server->port());
    TestClient halfSent(m_server->port());
    ASSERT_TRUE(halfSent.send("POST /RecipeUpload.asp HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly part"));
    const auto start = std::chrono::steady_clock::now();
    // Open at 8 s and closed by 12 s after the start.
    EXPECT_FALSE(idle.closedByServer(8000));  // still open well before the limit
    EXPECT_TRUE(idle.closedByServer(4000));
    const auto reply = halfSent.read();
    ASSERT_TRUE(reply);
    // The request that was only partly sent gets a 408 instead of a silent close.
    EXPECT_EQ(reply->status, 408);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 12.5);
    // The timeouts affect only those two connections.
    EXPECT_EQ(TestClient(m_server->port()).get("/health")->status, 200);
}

TEST_F(LoopbackTest, SigtermDuringUploadsKeepsEveryAcknowledgedUpload) {
    const std::string tag = Tag();
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> acknowledged;
    std::atomic<bool> go{true};
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 4; ++t) {
        uploaders.emplace_back([&, t] {
            TestClient client(m_server->port(), 8000);
            // Each thread uploads until go is cleared or its connection is gone.
            for (int i = 0; go && client.connected(); ++i) {
                const std::string name =
                    "S" + std::to_string(t) + "n" + std::to_string(i) + " " + tag.substr(0, 12);
                const auto reply = client.post("/RecipeUpload.asp", UploadBody(SampleRecipe(name, 3)));
                if (!reply) break;  // the server went away: this upload was never acknowledged
                if (reply->status != 200) break;
                const int id = std::stoi(reply->body.substr(reply->body.find("recipeid=") + 9));
                std::lock_guard<std::mutex> lock(mutex);
                acknowledged.emplace_back(id, name);
                // Stops once the server says it will close this connection.
                if (!reply->keepAlive) break;
            }
        });
    }
    // Lets the uploads run for 700 ms before SIGTERM.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    long took = 0;
    const int status = m_server->terminate(5000, &took);
    // go is cleared only after the server has stopped, so the threads keep uploading during the
    // shutdown.
    go = false;
    for (std::thread& t : uploaders) t.join();
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, 5000);
    ASSERT_FALSE(acknowledged.empty());

    // A new server on the same data finds every acknowledged upload.
    m_server = std::make_unique<ServerProcess>(ZELKO_EXCHANGE_BIN, m_dir.path());
    ASSERT_TRUE(m_server->running()) << m_server->startError();
    m_client = std::make_unique<TestClient>(m_server->port());
    // Every upload that got a 200 must still be there with its name unchanged.
    for (const auto& [id, name] : acknowledged) {
        const auto got = Full(id);
        ASSERT_TRUE(got) << id;
        EXPECT_EQ(got->name, name);
    }
}

}  // namespace
}  // namespace zelko::exchange::testing

// The request reader: limits checked on the head, framing, pipelining, byte-by-byte input.
#include "exchange_server/http_request_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zelko::exchange {
namespace {

using State = HttpRequestReader::State;

// Feeds the text whole and reads through head and body; gives the final state.
State FeedAll(HttpRequestReader& reader, const std::string& text) {
    // kHeadReady needs advance() to go on to the body. The loop stops at kNeedMore, kComplete or
    // kError, so with pipelined input only the first request is completed here.
    State s = reader.feed(text);
    while (s == State::kHeadReady) s = reader.advance();
    return s;
}

TEST(HttpRequestReader, ReadsGetAndPost) {
    HttpRequestReader reader;
    ASSERT_EQ(FeedAll(reader, "GET /RecipeList.asp?cat=all&x=1 HTTP/1.1\r\nHost: a\r\n\r\n"),
              State::kComplete);
    HttpRequest get = reader.take();
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/RecipeList.asp");
    EXPECT_EQ(get.query, "cat=all&x=1");
    // The lowercase lookup finds the "Host" header as sent, so header names match without regard
    // to case.
    EXPECT_EQ(get.header("host"), "a");
    // HTTP/1.1 keeps the connection open by default.
    EXPECT_TRUE(get.keepAlive);

    // The same reader is used again after take(), so take() leaves it ready for a new request.
    ASSERT_EQ(FeedAll(reader, "POST /u HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello"), State::kComplete);
    HttpRequest post = reader.take();
    EXPECT_EQ(post.body, "hello");
    EXPECT_FALSE(post.keepAlive);  // HTTP/1.0 without keep-alive
}

// Each case is a head alone, so the status has to be decided before any body byte arrives.
TEST(HttpRequestReader, RefusesBadHeadsBeforeAnyBody) {
    struct Case {
        std::string head;
        int status;
    } const cases[] = {
        {"POST / HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n", 413},  // 1 GiB: refused on the head
        {"POST / HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"GET / HTTP/1.1\r\nX: " + std::string(17000, 'a') + "\r\n\r\n", 431},
        {"GET / HTTP/2.0\r\n\r\n", 505},
        {"GET /\r\n\r\n", 400},
        {"GET  / HTTP/1.1\r\n\r\n", 400},
        {"GET http://x/ HTTP/1.1\r\n\r\n", 400},
        {"GET /a\x01 HTTP/1.1\r\n\r\n", 400},
        {"GET /\xC3\xA9 HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n folded: x\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", 400},
        {std::string("GET / HTTP/1.1\r\nX: a\0b\r\n\r\n", 26), 400},
        {"G(T / HTTP/1.1\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nExpect: something\r\n\r\n", 417},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps one error from carrying into the next.
        HttpRequestReader reader;
        EXPECT_EQ(FeedAll(reader, c.head), State::kError) << c.head.substr(0, 80);
        EXPECT_EQ(reader.status(), c.status) << c.head.substr(0, 80);
        // Every refusal comes with a reason text.
        EXPECT_FALSE(reader.reason().empty());
    }
    std::string many = "GET / HTTP/1.1\r\n";
    // 101 short headers stay far below the byte limit of the head, so this 431 comes from a limit
    // on the number of headers.
    for (int i = 0; i < 101; ++i) many += "X" + std::to_string(i) + ": 1\r\n";
    HttpRequestReader reader;
    EXPECT_EQ(FeedAll(reader, many + "\r\n"), State::kError);
    EXPECT_EQ(reader.status(), 431);
}

TEST(HttpRequestReader, EndlessHeadIsCutOffAtTheLimit) {
    HttpRequestReader reader;
    EXPECT_EQ(reader.feed("GET / HTTP/1.1\r\n"), State::kNeedMore);
    State s = State::kNeedMore;
    // Each line is about 210 bytes and the head never ends, so the 431 has to come while the head
    // is still open, within about 21 KB.
    for (int i = 0; i < 100 && s == State::kNeedMore; ++i)
        s = reader.feed("X-Long: " + std::string(200, 'a') + "\r\n");
    EXPECT_EQ(s, State::kError);
    EXPECT_EQ(reader.status(), 431);
    HttpRequestReader line;
    // A request line over the limit is refused before its CR LF arrives.
    EXPECT_EQ(line.feed("GET /" + std::string(9000, 'a')), State::kError);  // no line end yet
    EXPECT_EQ(line.status(), 414);
}

TEST(HttpRequestReader, HeadIsReportedBeforeTheBody) {
    HttpRequestReader reader;
    EXPECT_EQ(reader.feed("POST / HTTP/1.1\r\nContent-Length: 10\r\nExpect: 100-continue\r\n\r\n"),
              State::kHeadReady);
    EXPECT_TRUE(reader.expectsContinue());
    // After the head, advance() waits for the body. The test only checks that the reader reports
    // the Expect header.
    EXPECT_EQ(reader.advance(), State::kNeedMore);
    EXPECT_EQ(reader.feed("01234"), State::kNeedMore);
    // midRequest() is true while part of a body has been read and false again after take().
    EXPECT_TRUE(reader.midRequest());
    EXPECT_EQ(reader.feed("56789"), State::kComplete);
    EXPECT_EQ(reader.take().body, "0123456789");
    EXPECT_FALSE(reader.midRequest());
}

TEST(HttpRequestReader, ChunkedBodies) {
    struct Case {
        std::string body;  // after the head
        State state;
        std::string decoded;
        int status;
    } const cases[] = {
        {"5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n", State::kComplete, "hello world", 0},
        {"0\r\nTrailer: x\r\n\r\n", State::kComplete, "", 0},
        {"A\r\n0123456789\r\n0\r\n\r\n", State::kComplete, "0123456789", 0},
        {"5\r\nhelloXX0\r\n\r\n", State::kError, "", 400},  // chunk not followed by CR LF
        {"zz\r\n", State::kError, "", 400},
        {"\r\n", State::kError, "", 400},
        {"100001\r\n", State::kError, "", 413},  // one chunk over 1 MiB
        {"FFFFFFFFFFFFFFFFFFFF\r\n", State::kError, "", 413},
        {"5\r\nhel", State::kNeedMore, "", 0},
    };
    for (const Case& c : cases) {
        HttpRequestReader reader;
        // The chunked head and the chunk data go in as one feed.
        const State s = FeedAll(reader, "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + c.body);
        EXPECT_EQ(s, c.state) << c.body;
        if (s == State::kComplete) {
            EXPECT_EQ(reader.take().body, c.decoded);
        }
        if (s == State::kError) {
            EXPECT_EQ(reader.status(), c.status) << c.body;
        }
    }
    // Many small chunks adding up to more than 1 MiB.
    HttpRequestReader reader;
    State s = FeedAll(reader, "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Each chunk carries 0x8000 = 32768 bytes, so 32 of them make exactly 1 MiB. The 413 must come
    // within 40 chunks even though no single chunk is large, which shows the limit applies to the
    // decoded total.
    const std::string chunk = "8000\r\n" + std::string(0x8000, 'x') + "\r\n";
    for (int i = 0; i < 40 && s != State::kError; ++i) s = reader.feed(chunk);
    EXPECT_EQ(s, State::kError);
    EXPECT_EQ(reader.status(), 413);
}

TEST(HttpRequestReader, PipelinedRequestsAndByteByByteInput) {
    const std::string two =
        "GET /a HTTP/1.1\r\n\r\nPOST /b HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nxyz";
    HttpRequestReader reader;
    std::vector<HttpRequest> got;
    // Feeding one byte at a time checks that partial lines and partial bodies carry over between
    // feeds.
    for (const char c : two) {
        State s = reader.feed(std::string(1, c));
        // After a completed request, advance() starts the next one from bytes already buffered, so
        // kComplete also leads to advance() here.
        while (s == State::kHeadReady || s == State::kComplete) {
            if (s == State::kComplete) got.push_back(reader.take());
            s = reader.advance();
        }
        ASSERT_NE(s, State::kError);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].path, "/a");
    EXPECT_EQ(got[1].body, "xyz");
    // "Connection: close" overrides the HTTP/1.1 default.
    EXPECT_FALSE(got[1].keepAlive);

    HttpRequestReader whole;
    // Fed in one piece, FeedAll stops at the first request, and the second stays buffered until
    // advance() is called after take().
    ASSERT_EQ(FeedAll(whole, two), State::kComplete);
    EXPECT_EQ(whole.take().path, "/a");
    State s = whole.advance();
    while (s == State::kHeadReady) s = whole.advance();
    ASSERT_EQ(s, State::kComplete);
    EXPECT_EQ(whole.take().body, "xyz");
}

}  // namespace
}  // namespace zelko::exchange

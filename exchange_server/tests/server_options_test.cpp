// The command line of zelko-exchange and where its database goes.
#include "exchange_server/server_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "exchange_server/recipe_store.h"

namespace zelko::exchange {
namespace {

TEST(ServerOptions, ReadsOptionsAndEnvironment) {
    ::setenv("ZELKO_EXCHANGE_DB", "postgresql://env@h/db", 1);
    ::setenv("ZELKO_DATA", "/data/zelko", 1);
    std::string error;
    auto o = ParseServerOptions({}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 8642);
    EXPECT_EQ(o->listen, "127.0.0.1");
    EXPECT_EQ(o->db, "postgresql://env@h/db");
    EXPECT_EQ(o->dataDir, "/data/zelko");
    o = ParseServerOptions({"--port", "0", "--db=sqlite:/x.db", "--data-dir", "/d", "--listen", "::1",
                            "--base-url", "http://recipes.example.org:8642/zelko"},
                           &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 0);
    EXPECT_EQ(o->db, "sqlite:/x.db");  // the option wins over the environment
    EXPECT_EQ(o->dataDir, "/d");
    EXPECT_EQ(o->listen, "::1");
    EXPECT_EQ(o->baseUrl, "http://recipes.example.org:8642/zelko");
    EXPECT_TRUE(ParseServerOptions({"--help"}, &error)->help);
    EXPECT_TRUE(ParseServerOptions({"--version"}, &error)->version);
    ::unsetenv("ZELKO_EXCHANGE_DB");
    ::unsetenv("ZELKO_DATA");
}

TEST(ServerOptions, RefusesBadOptions) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--port"},
                                               {"--port", "65536"},
                                               {"--port", "-1"},
                                               {"--port", "8x"},
                                               {"--bogus"},
                                               {"--base-url", "ftp://x"},
                                               {"--base-url", "http://x/[a]"},
                                               {"--base-url", "http://a b"}}) {
        std::string error;
        EXPECT_FALSE(ParseServerOptions(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerOptions, StoreTargets) {
    std::string error;
    auto t = ParseStoreTarget("", "/data", &error);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->postgres);
    EXPECT_EQ(t->sqlitePath.toStdString(), "/data/exchange.sqlite");
    t = ParseStoreTarget("postgresql://user:p%40ss@db.example.org:5433/zelko?sslmode=require", "", &error);
    ASSERT_TRUE(t) << error;
    EXPECT_TRUE(t->postgres);
    EXPECT_EQ(t->host.toStdString(), "db.example.org");
    EXPECT_EQ(t->port, 5433);
    EXPECT_EQ(t->user.toStdString(), "user");
    EXPECT_EQ(t->password.toStdString(), "p@ss");
    EXPECT_EQ(t->database.toStdString(), "zelko");
    EXPECT_EQ(t->options.toStdString(), "sslmode=require");
    t = ParseStoreTarget("postgresql:///zelko?host=/tmp/sock&port=5999&user=u", "", &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->host.toStdString(), "/tmp/sock");
    EXPECT_EQ(t->port, 5999);
    EXPECT_FALSE(ParseStoreTarget("mysql://x", "", &error));
    EXPECT_FALSE(ParseStoreTarget("sqlite:", "", &error));
}

}  // namespace
}  // namespace zelko::exchange

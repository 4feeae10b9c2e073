// The node cache: a page found is always the node last stored for it, a page forgotten is gone,
// and a full cache makes room by the clock (a node used since the hand passed stays a round).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "engine/mdx_cache.h"

namespace zelko::engine::mdx {
namespace {

void store(NodeCache& cache, std::uint32_t page, std::uint32_t value) {
    std::uint8_t* block = cache.claim(page);
    std::memcpy(block, &value, 4);
}

std::uint32_t stored(std::uint8_t* block) {
    std::uint32_t value;
    std::memcpy(&value, block, 4);
    return value;
}

TEST(MdxNodeCache, FoundNodesAreTheLastStoredOnes) {
    NodeCache cache;
    cache.reset(100);
    std::map<std::uint32_t, std::uint32_t> model;  // what was last stored per page
    std::mt19937 random(1);
    for (int step = 0; step < 200000; ++step) {
        const std::uint32_t page = 4 + 2 * (random() % 400);
        switch (random() % 4) {
            case 0:
            case 1: {
                std::uint32_t value = random();
                store(cache, page, value);
                model[page] = value;
                break;
            }
            case 2:
                cache.forget(page);
                model.erase(page);
                break;
            default:
                if (std::uint8_t* block = cache.find(page)) {
                    ASSERT_TRUE(model.count(page)) << "a forgotten page came back";
                    ASSERT_EQ(stored(block), model[page]);
                }
        }
    }
    int present = 0;
    for (auto& [page, value] : model) {
        if (std::uint8_t* block = cache.find(page)) {
            ++present;
            EXPECT_EQ(stored(block), value);
        }
    }
    EXPECT_LE(present, 100);
    EXPECT_GT(present, 50);
    cache.clear();
    for (auto& [page, value] : model) EXPECT_EQ(cache.find(page), nullptr);
}

TEST(MdxNodeCache, AFullCacheKeepsTheNodesUsedSinceTheHandPassed) {
    NodeCache cache;
    cache.reset(4);
    for (std::uint32_t page : {4u, 6u, 8u, 10u}) store(cache, page, page);
    store(cache, 12, 12);  // the hand clears every mark once, then takes page 4's slot
    EXPECT_EQ(cache.find(4), nullptr);
    ASSERT_NE(cache.find(6), nullptr);  // marked again
    store(cache, 14, 14);               // page 6 is spared, page 8 goes
    EXPECT_NE(cache.find(6), nullptr);
    EXPECT_EQ(cache.find(8), nullptr);
    for (std::uint32_t page : {10u, 12u, 14u}) EXPECT_NE(cache.find(page), nullptr) << page;
}

}  // namespace
}  // namespace zelko::engine::mdx

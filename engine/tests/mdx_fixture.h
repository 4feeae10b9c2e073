// Test support for the index layer: the engine fixture with the index hooks installed, a
// table of names, numbers and dates, and helpers to read a tag's order and check its file.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/TzNdx.h"
#include "engine_fixture.h"
#include "mdx_checker.h"

namespace zelko::engine::test {

class MdxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        IndexInit();
        SetIndexProgress({}, 0);
    }

    // A table "people.dbf": name C 10, count N 5, amount N 8 2, born D; left open exclusively
    // when asked, else shared.
    std::string peopleTable(bool exclusive = true) {
        std::string file = path("people.dbf");
        CreateDbf(file, {{"name", 'C', 10, 0}, {"count", 'N', 5, 0}, {"amount", 'N', 8, 2}, {"born", 'D', 8, 0}});
        Use(file + (exclusive ? " EXCLUSIVE" : ""));
        return file;
    }

    // Appends a row (the table must be exclusive or append-locked).
    static void addPerson(std::string_view name, int count, double amount = 0, std::string_view born = "") {
        ClearRecord();
        setC(1, name);
        setI(2, count);
        setN(3, amount);
        std::uint8_t* d = FieldAddress(4);
        d[0] = std::uint8_t(born.size());
        std::memcpy(d + 1, born.data(), born.size());
        Append();
    }

    // Record numbers in the controlling order, top to bottom.
    static std::vector<std::uint32_t> order() {
        std::vector<std::uint32_t> out;
        for (GoTop(); !dEOF(); Skip(1)) out.push_back(RecNo());
        return out;
    }
    // Record numbers bottom to top.
    static std::vector<std::uint32_t> reverseOrder() {
        std::vector<std::uint32_t> out;
        for (GoBottom(); !dBOF(); Skip(-1)) {
            out.push_back(RecNo());
            if (out.size() > 100000) break;
        }
        return out;
    }
    // Field 1 of each record in the controlling order, trailing blanks removed.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (GoTop(); !dEOF(); Skip(1)) {
            std::string s = getC(1);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }

    // Checks the open index file of the current area against the table's record count.
    static IndexCheck checkIndex() { return IndexChecker::Check(IndexFileName(), RecCount()); }

    static std::string pad(std::string s, std::size_t width) {
        s.resize(width, ' ');
        return s;
    }
    static std::string rjust(long long n, std::size_t width) {
        std::string s = std::to_string(n);
        return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
    }
};

}  // namespace zelko::engine::test

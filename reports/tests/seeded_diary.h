// Test support: a diary in a temporary folder, and records written into it as the daily log
// writes them (key, kind, count and the few values a test names).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datasets/UCommon.h"
#include "datasets/UTzFDS.h"
#include "datasets/tables/diary_tables.h"
#include "engine/errors.h"
#include "engine/workarea.h"
#include "tests/support/temp_folder.h"

namespace zelko::reports::test {

// Defaults describe one apple eaten once on 15 March 2026 by person 1, with no nutrients. Tests
// set only the fields they name, as in {.date = "20260310", .cal = 1000}.
struct Rec {
    int person = 1;
    std::string date = "20260315";
    int index = 1;
    double count = 1;
    double cal = 0;
    double fat = 0, carb = 0, prot = 0, fiber = 0;
    double sodium = 0;
    double vc = 0;
    std::string desc = "Apple";
};

// Each instance owns a fresh engine and an open diary table in its own temporary folder. Records
// go in through add in call order.
class SeededDiary {
  public:
    SeededDiary() {
        // The engine is reset here and again in the destructor, so no table or setting carries
        // over between tests.
        engine::ResetEngine();
        engine::SetRaiseExceptions(true);
        datasets::EnsureEngineLayers();
        m_diary = datasets::tables::MakeDiaryTable(m_folder.path());
        m_diary->open();
    }
    ~SeededDiary() {
        // The table is released before the engine it was made by is reset.
        m_diary.reset();
        engine::ResetEngine();
    }

    datasets::TTzDbf& diary() { return *m_diary; }
    const std::string& folder() const { return m_folder.path(); }

    void add(const Rec& r) {
        auto& d = *m_diary;
        d.ClearRecord();
        d.SetLongField("person", r.person);
        d.SetCField("date", r.date);
        d.SetLongField("index", r.index);
        // The subindex counts 1, 2, 3… across every add on this diary. Records sharing person,
        // date and index therefore still differ.
        d.SetLongField("subindex", ++m_subindex);
        d.SetCField("desc", r.desc);
        d.SetRealField("count", r.count);
        d.SetRealField("cal", r.cal);
        d.SetRealField("fat", r.fat);
        d.SetRealField("carb", r.carb);
        d.SetRealField("prot", r.prot);
        d.SetRealField("fiber", r.fiber);
        d.SetRealField("sodium", r.sodium);
        d.SetRealField("vc", r.vc);
        // On a failed lock, ASSERT_TRUE fails the test and leaves add early, so the record is
        // never appended.
        ASSERT_TRUE(d.ALock());
        d.AppendRec();
        d.UnLock();
    }

  private:
    testing::TempFolder m_folder;
    std::unique_ptr<datasets::TTzDbf> m_diary;
    int m_subindex = 0;
};

}  // namespace zelko::reports::test

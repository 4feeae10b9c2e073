// "Today" for the whole program comes from one clock, which tests replace with a fixed day.
#pragma once

#include <chrono>

namespace zelko::platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // The local calendar date.
    virtual std::chrono::year_month_day today() const = 0;
};

// The computer's local date.
class SystemClock final : public Clock {
  public:
    std::chrono::year_month_day today() const override;
};

// A date that only changes when told to.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::chrono::year_month_day day) : m_day(day) {}
    std::chrono::year_month_day today() const override { return m_day; }
    void set(std::chrono::year_month_day day) { m_day = day; }

  private:
    std::chrono::year_month_day m_day;
};

}  // namespace zelko::platform

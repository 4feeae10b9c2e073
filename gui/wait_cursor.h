// The hour-glass cursor for long work, and the normal cursor while a window waits for the user
// in the middle of such work. Both are scope guards and nest.
#pragma once

#include <QGuiApplication>

namespace zelko::gui {

// Shows the hour-glass while alive.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Lifts an hour-glass, if one is shown, while alive.
class NormalCursor {
  public:
    NormalCursor() : m_had(QGuiApplication::overrideCursor() != nullptr) {
        if (m_had) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (m_had) QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

  private:
    bool m_had;
};

}  // namespace zelko::gui

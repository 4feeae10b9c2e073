// Window messages between the program's windows: one custom event type carrying a message
// number and two parameters, sent synchronously to the target window, which handles it in
// customEvent(). The numbers are the program's own (WM_USER = 1024 based) and stay fixed.
#pragma once

#include <QEvent>
#include <cstdint>

class QObject;

namespace zelko::gui {

inline constexpr int MSG_LOG_CHANGED = 1025;            // the day was changed elsewhere
inline constexpr int MSG_SHOW_LOG_TAB = 1026;           // select a daily-log tab (wParam; 10 = Exercise)
inline constexpr int MSG_REFRESH_LOG = 1027;            // refill the current tab from the day table
inline constexpr int MSG_REBUILD_COLUMNS = 1028;        // rebuild the food-grid columns
inline constexpr int MSG_REFRESH_LOG_DISPLAY = 1029;    // refill the current tab from the day table
inline constexpr int MSG_PROFILE_FROM_SELECTOR = 1030;  // lParam: const profile::TUserRec* to copy
inline constexpr int MSG_SETTINGS_APPLIED = 1040;       // lParam: const profile::TUserRec* to copy
// To the food selector and the exercise list (the number the main window takes as MSG_LOG_CHANGED):
// rows were copied into the favourites.
inline constexpr int MSG_FAVORITES_CHANGED = 1025;

// The wParam of MSG_SHOW_LOG_TAB that names the tab captioned "Exercise".
inline constexpr std::intptr_t kExerciseTabParam = 10;

class WindowMessageEvent final : public QEvent {
  public:
    WindowMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

    // The one registered event type of all window messages.
    static QEvent::Type eventType();

    int message() const { return m_message; }
    std::intptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

  private:
    int m_message;
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
};

// SendMessage: delivers the message now and returns when the target has handled it. Returns
// whether the target accepted it.
bool SendWindowMessage(QObject* target, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

}  // namespace zelko::gui

// The window-message event type.
#include "gui/window_messages.h"

#include <QCoreApplication>

namespace zelko::gui {

QEvent::Type WindowMessageEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool SendWindowMessage(QObject* target, int message, std::intptr_t wParam, std::intptr_t lParam) {
    if (!target) return false;
    WindowMessageEvent event(message, wParam, lParam);
    event.setAccepted(false);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

}  // namespace zelko::gui

// Widget placement through the settings store.
#include "gui/widget_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "gui/text_convert.h"

namespace zelko::gui {
namespace {

bool OnSomeScreen(QPoint topLeft) {
    // The title bar must be reachable: a point a little inside the corner is on a screen.
    const QPoint probe = topLeft + QPoint(20, 10);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(probe)) return true;
    }
    return false;
}

}  // namespace

platform::IoResult SaveWindowPlacement(platform::AppSettingsStore& store, const QWidget& window) {
    QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.frameGeometry();
    if (!r.isValid()) r = QRect(window.pos(), window.size());
    // frameGeometry's size includes the frame; the size we restore is the window's own.
    const QSize size = window.isMaximized() || window.isMinimized() ? r.size() : window.size();
    return store.saveWindowPlacement(fromQt(window.objectName()),
                                     {r.x(), r.y(), size.width(), size.height()});
}

bool RestoreWindowPlacement(const platform::AppSettingsStore& store, QWidget& window) {
    const std::optional<platform::StoredPlacement> p =
        store.restoreWindowPlacement(fromQt(window.objectName()));
    if (!p) return false;
    if (OnSomeScreen({p->x, p->y})) window.move(p->x, p->y);
    if (p->width || p->height) {
        const int width = p->width.value_or(window.width());
        const int height = p->height.value_or(window.height());
        window.resize(std::max(width, window.minimumWidth()), std::max(height, window.minimumHeight()));
    }
    return true;
}

bool RestoreWindowPosition(const platform::AppSettingsStore& store, QWidget& window) {
    const std::optional<std::pair<int, int>> p = store.restoreWindowPosition(fromQt(window.objectName()));
    if (!p) return false;
    if (OnSomeScreen({p->first, p->second})) window.move(p->first, p->second);
    return true;
}

}  // namespace zelko::gui

// The engine's windows in Qt.
#include "app/engine_display.h"

#include <QCoreApplication>
#include <QLabel>

#include "gui/dialogs.h"
#include "gui/text_convert.h"

namespace zelko::app {

// A reference to the dialog service is kept, so that service must outlive this display.
QtEngineDisplay::QtEngineDisplay(gui::DialogService& dialogs) : m_dialogs(dialogs) {}
QtEngineDisplay::~QtEngineDisplay() = default;

void QtEngineDisplay::showFatal(std::string_view text, std::string_view caption) {
    m_dialogs.showMessage(gui::MessageKind::Error, gui::toQt(text), gui::toQt(caption));
}

void QtEngineDisplay::showInformation(std::string_view text) {
    m_dialogs.showMessage(gui::MessageKind::Information, gui::toQt(text));
}

namespace {
// With a 40 ms interval, the window is repainted at most about 25 times a second.
constexpr qint64 kRepaintIntervalMs = 40;
}

void QtEngineDisplay::showMessage(std::string_view text, std::string_view caption) {
    if (!m_window) {
        // The window is created on the first message; it has no parent, so it is a top-level
        // window owned only by this unique_ptr.
        m_window = std::make_unique<QLabel>();
        m_window->setObjectName("wTzMsg");
        m_window->setMargin(12);
        m_window->setMinimumWidth(320);
        m_window->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    // Without a caption the window is a frameless splash window; with a caption it becomes a
    // titled tool window.
    const Qt::WindowFlags flags = caption.empty() ? Qt::SplashScreen | Qt::FramelessWindowHint : Qt::Tool;
    const QString title = gui::toQt(caption);
    // Changing the flags makes a new native window: only when the kind of window changes.
    const bool sameKind = m_window->windowFlags() == flags;
    if (!sameKind) m_window->setWindowFlags(flags);
    if (m_window->windowTitle() != title) m_window->setWindowTitle(title);
    const bool sameWindow = sameKind && m_window->isVisible();
    m_window->setText(gui::toQt(text));
    // A further step of what is already shown is painted with the next repaint.
    if (sameWindow && m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintIntervalMs) return;
    m_window->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The timer restarts after each real repaint, so the interval is measured from the last time
    // the window was painted.
    m_sinceRepaint.start();
}

void QtEngineDisplay::hideMessage() {
    if (m_window) m_window->hide();
}

EngineDisplayScope::EngineDisplayScope(gui::DialogService& dialogs) : m_display(dialogs) {
    // The display is installed for as long as this scope lives and cleared in its destructor, so
    // the engine never keeps a pointer to a destroyed display.
    engine::SetDisplay(&m_display);
}

EngineDisplayScope::~EngineDisplayScope() {
    engine::SetDisplay(nullptr);
}

}  // namespace zelko::app

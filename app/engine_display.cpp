// The engine's windows in Qt.
#include "app/engine_display.h"

#include <QCoreApplication>
#include <QLabel>

#include "app/dialogs.h"
#include "app/text_convert.h"

namespace zelko::app {

QtEngineDisplay::QtEngineDisplay(DialogService& dialogs) : m_dialogs(dialogs) {}
QtEngineDisplay::~QtEngineDisplay() = default;

void QtEngineDisplay::showFatal(std::string_view text, std::string_view caption) {
    m_dialogs.showMessage(MessageKind::Error, toQt(text), toQt(caption));
}

void QtEngineDisplay::showInformation(std::string_view text) {
    m_dialogs.showMessage(MessageKind::Information, toQt(text));
}

void QtEngineDisplay::showMessage(std::string_view text, std::string_view caption) {
    if (!m_window) {
        m_window = std::make_unique<QLabel>();
        m_window->setObjectName("wTzMsg");
        m_window->setMargin(12);
        m_window->setMinimumWidth(320);
        m_window->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    m_window->setWindowFlags(caption.empty() ? Qt::SplashScreen | Qt::FramelessWindowHint : Qt::Tool);
    m_window->setWindowTitle(toQt(caption));
    m_window->setText(toQt(text));
    m_window->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtEngineDisplay::hideMessage() {
    if (m_window) m_window->hide();
}

EngineDisplayScope::EngineDisplayScope(DialogService& dialogs) : m_display(dialogs) {
    engine::SetDisplay(&m_display);
}

EngineDisplayScope::~EngineDisplayScope() { engine::SetDisplay(nullptr); }

}  // namespace zelko::app

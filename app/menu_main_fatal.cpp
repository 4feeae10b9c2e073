// Ending the program after a fatal component error: what can still be saved is saved, the user
// is told what failed, and the program ends with a status that says it did not end normally.
#include <QCoreApplication>
#include <QTimer>

#include "app/menu_main.h"
#include "datasets/UCommon.h"
#include "engine/errors.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"

namespace zelko::app {

void TwMain::onTerminateRequest() {
    if (m_fatalStop) return;
    m_fatalStop = true;
    m_fatalError = engine::ErrorText(engine::LastErrorCode()) + "\r\n" + engine::LastErrorMessage();
    // The request comes from inside a table component's call: the engine is not re-entrant, so
    // the saving waits until that call has returned to the event loop.
    QTimer::singleShot(0, this, [this] { StopAfterFatalError(); });
}

void TwMain::StopAfterFatalError() {
    std::string saved;
    {
        // Whatever fails now has been reported once already; the saves only try.
        engine::HaltOffGuard quiet;
        datasets::ResetTerminateRequest();
        if (m_dayDirty) {
            HardSave();
            if (!m_dayDirty) saved += "The day shown has been saved. ";
        }
        if (m_profile.ProfileDirty() && SaveUser()) saved += "Your profile has been saved. ";
    }
    std::string text = "Zelko! has to close because a table could not be used any more:\r\n" + m_fatalError;
    if (!saved.empty()) text += "\r\n\r\n" + saved;
    dialogs().showMessage(gui::MessageKind::Error, gui::toQt(text));
    m_exitStatus = kFatalExitStatus;
    close();
    QCoreApplication::exit(m_exitStatus);
}

}  // namespace zelko::app

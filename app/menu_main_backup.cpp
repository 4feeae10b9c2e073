// File / Back Up Data... and Restore Data...: the data folder as one archive, through the
// dialog service.
#include <QDate>
#include <QDir>
#include <QProcess>

#include "app/backup.h"
#include "app/menu_main.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"
#include "gui/wait_cursor.h"
#include "platform/data_folder.h"

namespace zelko::app {
namespace {

// The filter both dialogs share, in Qt's form: entries are split by ";;", and the first offers the
// three archive kinds.
const QString kArchiveFilter = "Backups (*.tar.gz *.tgz *.zip);;All files (*)";

}  // namespace

void TwMain::BackUpClick() {
    // The suggested name lies in the home folder and carries today's date as yyyy-MM-dd with a
    // .tar.gz ending; the user may pick another.
    const QString suggested =
        QDir::home().filePath("zelko-backup-" + QDate::currentDate().toString("yyyy-MM-dd") + ".tar.gz");
    const std::optional<QString> file = dialogs().saveFileName("Back Up Data...", suggested, kArchiveFilter);
    if (!file) return;
    // What is on the screen goes into the backup too.
    if (m_dayDirty) HardSave();
    // Neither save's result is checked, so the backup is still written when one of them was
    // refused.
    if (m_profile.ProfileDirty()) SaveUser();
    BackupResult result;
    {
        // The block limits the wait cursor to the archive work, so it is gone before any message
        // appears.
        gui::WaitCursor wait;
        result = BackUpDataFolder(dataFolder(), gui::fromQt(*file));
    }
    if (!result.ok) {
        dialogs().showMessage(gui::MessageKind::Error, gui::toQt(result.error));
        return;
    }
    dialogs().showMessage(
        gui::MessageKind::Information,
        QString("Your data (%1 files) has been backed up to\n%2").arg(result.files).arg(*file));
}

void TwMain::RestoreClick() {
    const std::optional<QString> archive =
        dialogs().openFileName("Restore Data...", QDir::homePath(), kArchiveFilter);
    if (!archive) return;
    const std::optional<QString> folder =
        dialogs().folderName("Restore into a new, empty folder", QDir::homePath());
    // Cancelling either dialog ends the command with nothing unpacked.
    if (!folder) return;
    BackupResult result;
    {
        gui::WaitCursor wait;
        result = RestoreDataFolder(gui::fromQt(*archive), gui::fromQt(*folder));
    }
    if (!result.ok) {
        dialogs().showMessage(gui::MessageKind::Error, gui::toQt(result.error));
        return;
    }
    const QString question = QString(
                                 "The backup has been restored into\n%1\n\nStart Zelko! on that folder now? "
                                 "(This window closes; your current data folder is not changed.)")
                                 .arg(*folder);
    // Any answer but Yes leaves this program running on its current folder.
    if (dialogs().ask(gui::MessageKind::Information, question, gui::Buttons::YesNo) != gui::Answer::Yes)
        return;
    const QString program = gui::toQt(platform::CurrentProgramPath());
    // The new process is detached so it outlives this one, and the restored folder reaches it
    // through --data-dir.
    if (!QProcess::startDetached(program, {"--data-dir", *folder})) {
        dialogs().showMessage(gui::MessageKind::Error, "Zelko! could not be started on " + *folder +
                                                           ". Start it yourself with --data-dir " + *folder +
                                                           ".");
        return;
    }
    // This window closes only after a successful start, and closing goes through closeEvent.
    close();
}

}  // namespace zelko::app

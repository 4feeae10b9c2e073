// The About window.
#include "app/about_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/menu_main.h"
#include "app/version.h"
#include "gui/dialogs.h"
#include "gui/text_convert.h"

namespace zelko::app {

// Every widget is created with the dialog as its parent, or is added to a layout installed on it,
// so Qt deletes them all together with the dialog.
TwAbout::TwAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("wAbout");
    setWindowTitle("About Zelko!");

    auto* picture = new QLabel(this);
    picture->setObjectName("imgAbout");
    // The ":/" prefix reads the picture from the Qt resource system built into the program, not
    // from a file on disk.
    picture->setPixmap(QPixmap(":/pictures/about.jpg"));
    picture->setAlignment(Qt::AlignTop);

    // The text starts with markup, so Qt's automatic text format detection renders it as rich text
    // with the larger bold size.
    auto* title = new QLabel("<b style='font-size:16pt'>Zelko!</b>", this);
    auto* version = new QLabel("Version " + gui::toQt(kProgramVersion), this);
    version->setObjectName("lbVersion");
    auto* built = new QLabel("Build date: " + gui::toQt(BuildDate()), this);
    built->setObjectName("lbBuildDate");
    auto* about = new QLabel(
        "A diet diary: log what you eat meal by meal and the exercise you do, and see your metabolism, "
        "BMI, body fat and a daily calorie target worked out from your own profile.",
        this);
    about->setWordWrap(true);
    auto* support = new QLabel(
        "<b>Help and support</b><br>"
        "Help &gt; Contents opens the help pages, which explain every page of the program.<br>"
        "To report a problem, write down what you did and the exact message Zelko! showed, and send "
        "both to the Zelko! project's issue tracker. Your diary and profiles are the files in your data "
        "folder: keep a copy of that folder and nothing you entered can be lost.",
        this);
    support->setObjectName("lbSupport");
    support->setWordWrap(true);
    // Rich text is set explicitly so that the "&gt;" entity shows as ">" and each "<br>" breaks
    // the line.
    support->setTextFormat(Qt::RichText);

    // Where the diary lives, as a link that opens the folder in the desktop's file manager.
    auto* folder = new QLabel(this);
    folder->setObjectName("lbDataFolder");
    folder->setWordWrap(true);
    folder->setTextFormat(Qt::RichText);
    // This lets the link be clicked or reached with the keyboard; because external links are not
    // opened automatically, a click only emits linkActivated, which is handled below.
    folder->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // qobject_cast yields null for a null parent or for any parent that is not a TwMain, and in
    // that case the folder label is hidden.
    if (const auto* main = qobject_cast<const TwMain*>(parent)) {
        const QString path = gui::toQt(main->dataFolder());
        const QUrl url = QUrl::fromLocalFile(path);
        folder->setText("<b>Your data folder</b><br><a href=\"" + url.toString(QUrl::FullyEncoded) + "\">" +
                        path.toHtmlEscaped() + "</a>");
        folder->setToolTip("Open the folder");
        // The connection is tied to this dialog as its context object, and the captured main
        // pointer is the dialog's own parent.
        connect(folder, &QLabel::linkActivated, this, [main, url, path] {
            // If the folder cannot be opened, the full path is shown in a message instead, so the
            // user can still find it.
            if (!main->dialogs().openUrl(url)) {
                main->dialogs().showMessage(gui::MessageKind::Information,
                                            "The folder could not be opened here; it is:\n" + path);
            }
        });
    } else {
        folder->hide();
    }

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addWidget(built);
    text->addSpacing(8);
    text->addWidget(about);
    text->addSpacing(8);
    text->addWidget(folder);
    text->addSpacing(8);
    text->addWidget(support);
    // The stretch takes up any spare height below the last label, so the text stays packed at the
    // top next to the picture.
    text->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    // Stretch factor 1 gives the text column all the extra width, while the picture keeps its
    // natural size.
    row->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Because the width is fixed, the word-wrapped labels grow in height instead of widening the
    // dialog.
    setFixedWidth(520);
}

}  // namespace zelko::app

// The profile window: the picture at whatever size the window has, and its saving.
#include "ui/profilewindow.h"

#include "render/picturefile.h"
#include "render/profiledrawing.h"
#include "runtime/exceptions.h"
#include "ui/dialogs.h"
#include "ui/drawingfiledialog.h"
#include "ui/pictureview.h"
#include "ui/toolwindowframe.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one dish profile, fixed when the window is made, and saves it on request. The same
// drawProfile() serves the screen and the file, so both show the same profile at their own sizes.
// The picture's lambda reads profile_, a member constructed after it, which works because painting
// comes later.
ProfileWindow::ProfileWindow(Dialogs &dialogs, DishProfile profile, QWidget *parent)
    : QDialog(parent),
      picture(new PictureView(
          this, [this](QPainter &painter, const QRectF &target) { drawProfile(painter, profile_, target); },
          QSize(320, 220))),
      saveButton(new QPushButton(QStringLiteral("&Сохранить рисунок…"), this)),
      dialogs_(dialogs),
      profile_(std::move(profile))
{
    frameToolWindow(this, QStringLiteral("Профиль параболы"), QSize(560, 440));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addWidget(picture, 1);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] { savePicture(); });
}

void ProfileWindow::savePicture()
{
    // No value means no file to write, so the method ends without a message.
    const std::optional<DrawingFile> file
        = askDrawingFile(dialogs_, QStringLiteral("Сохранить рисунок"), QStringLiteral("profile.png"));
    if (!file)
        return;
    // The leading :: picks the free function over this method of the same name. The file is drawn
    // at 960 by 640 whatever the window's size.
    try {
        ::savePicture(file->path, file->format, QSize(960, 640), QStringLiteral("Профиль параболы"),
                      [this](QPainter &painter, const QRectF &target) { drawProfile(painter, profile_, target); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}

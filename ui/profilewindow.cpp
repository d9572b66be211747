// The profile window paints the picture anew at whatever size it has.
#include "ui/profilewindow.h"

#include "render/profiledrawing.h"

#include <QPainter>

ProfileWindow::ProfileWindow(DishProfile profile, QWidget *parent) : QDialog(parent), profile_(std::move(profile))
{
    setWindowTitle(QStringLiteral("Профиль параболы"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 400);
}

void ProfileWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawProfile(painter, profile_, rect());
}

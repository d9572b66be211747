// The picture widget: the drawing painted at the widget's size whenever Qt asks for it.
#include "ui/pictureview.h"

#include <QPainter>

PictureView::PictureView(QWidget *parent, Draw draw, QSize minimum) : QWidget(parent), draw_(std::move(draw))
{
    setMinimumSize(minimum);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The rectangle is read at each paint, so the drawing follows resizing; draw_ must not be
    // empty.
    draw_(painter, rect());
}

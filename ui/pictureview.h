// A widget that shows a drawing of render/, redrawn at whatever size it is given.
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

class PictureView : public QWidget
{
    Q_OBJECT

public:
    using Draw = std::function<void(QPainter &painter, const QRectF &target)>;
    PictureView(QWidget *parent, Draw draw, QSize minimum);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Draw draw_;
};

// The picture of a dish's profile: the cross-section, the focus and the feed's aperture angle.
#pragma once

#include "calc/dishprofile.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// Drawn to fit the target, scaled alike in both directions.
void drawProfile(QPainter &painter, const DishProfile &profile, const QRectF &target);

// Raise Exception with "<file name> に書き込めません" when the file cannot be written.
void writeProfilePng(const DishProfile &profile, const QString &path, QSize size);
void writeProfileSvg(const DishProfile &profile, const QString &path, QSize size);

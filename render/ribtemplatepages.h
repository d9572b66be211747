// Where each element of the template's PDF pages stands: the cover and the tile pages, in
// page millimetres with y pointing down.
#pragma once

#include "calc/ribtemplate.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

struct PageText
{
    QString text;
    double height = 0; // the text's size in millimetres
    QPointF baseline;  // where its baseline starts
};

// The box the text's ink takes on the page.
QRectF textBox(const PageText &text);

struct CoverPage
{
    std::vector<PageText> texts;
    QRectF square; // the 100 mm calibration square
    QRectF map;    // the sheets at their places, numbered, with the rib across them
};

struct TilePageFrame
{
    PageText name;
    QRectF map;     // the small map, this sheet filled
    QRectF content; // where the tile's part of the sheet is printed, at 1:1
};

CoverPage coverPage(const RibTemplate &rib, const PageLayout &layout);
TilePageFrame tilePageFrame(const PageLayout &layout, const PageTile &tile);

// The printable area of the layout's paper: everything stays inside it.
QRectF printableArea(const PageLayout &layout);

// What the tool windows keep for the session after they close: the flux list read, the feed's
// inputs, the fit's points and the series not saved. The form holds it without its types.
#pragma once

#include "ui/dishfitwindow.h"
#include "ui/feedwindow.h"
#include "ui/fluxwindow.h"
#include "ui/serieswindow.h"

struct SessionKept
{
    FluxWindow::Kept fluxList;
    FeedWindow::Kept feed;
    DishFitWindow::Kept dishPoints;
    SeriesWindow::Kept series;
};

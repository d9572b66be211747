// What the tool windows keep for the session after they close: the flux list read, the feed's
// inputs (the design page's dish and the offset dish each its own), the offset's tapes, the
// fit's points and the series not saved. The form holds it without its types.
#pragma once

#include "physics/noisepower.h"
#include "ui/dishfitwindow.h"
#include "ui/feedwindow.h"
#include "ui/fieldmemory.h"
#include "ui/fluxwindow.h"
#include "ui/offsetwindow.h"
#include "ui/serieswindow.h"

struct SessionKept
{
    FluxWindow::Kept fluxList;
    FeedWindow::Kept feed;
    FeedWindow::Kept offsetFeed; // no central blockage: the offset dish's feed stands outside its aperture
    OffsetWindow::Kept offset;
    FieldMemory fields;   // the other windows' fields
    NoiseRecording noise; // the noise meter's last readings
    DishFitWindow::Kept dishPoints;
    SeriesWindow::Kept series;
};

// The noise meter's strip chart: power against time, each column of pixels the lowest and
// highest reading it covers (so that an hour stays one smooth line at any width), the marked
// or found stretches shaded, a fitted drift over it, and clipped or silent readings flagged.
#pragma once

#include "physics/noisepower.h"
#include "physics/sunsteps.h"

#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

struct StripStretch
{
    double fromS = 0;
    double toS = 0;
    bool sun = false; // or the cold sky
};

void drawNoiseStrip(QPainter &painter, const std::vector<PowerReading> &readings,
                    const std::vector<StripStretch> &stretches, const std::optional<DriftFit> &drift,
                    const QRectF &target);

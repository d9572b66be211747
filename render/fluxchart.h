// The picture of one day's solar radio spectrum, log-log, with the frequency of a measurement.
#pragma once

#include "calc/fluxlist.h"

#include <QRectF>

#include <optional>

class QPainter;

// Every observatory's measured points, the interpolation line of the selected one, and a marker
// at the frequency.
void drawFluxSpectrum(QPainter &painter, const FluxList &list, const FluxDay &day, std::optional<std::size_t> selected,
                      double mhz, const QRectF &target);

// Where a span of an IQ stream's spectrum falls in the transform that measures it: the block's
// length (its bins no wider than a sixteenth of the span, within 1024 and 65 536 samples) and
// the bins within the span, the DC bin and two either side left out. No FFTW: the command's
// checks of a span use it without mapping the library.
#pragma once

#include <cstddef>
#include <vector>

struct IqSpan
{
    double widthHz = 0;
    double offsetHz = 0; // from the tuned frequency
};

struct IqSpanLayout
{
    std::size_t blockLength = 0;
    std::vector<std::size_t> bins; // as the transform numbers them, 0 to blockLength - 1
    double bandwidthHz = 0;        // the bins' width together
};

IqSpanLayout iqSpanLayout(double sampleRateHz, const IqSpan &span);

// The one lock of FFTW's planner.
#include "physics/fftwlock.h"

std::mutex &fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

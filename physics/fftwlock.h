// FFTW's planner is not thread-safe: every plan of the program is made and destroyed under this
// one lock (the noise meter's band, the receiver's span).
#pragma once

#include <mutex>

std::mutex &fftwPlannerLock();

// Threads whose window has closed while they finish a call (to a rotator, a receiver): each ends
// within its call's deadline, and the program's exit waits for them rather than leave them to
// outlive what they use.
#pragma once

#include <thread>

void retireThread(std::thread thread);

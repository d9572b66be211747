// The flux from the network: each source in turn (the feed, then the list), each good one kept,
// and the newest kept copy, with its age, when none answers or no network is to be asked.
#pragma once

#include "fetch/download.h"

#include <functional>
#include <string>
#include <vector>

struct FluxFetchSettings
{
    DownloadLimits limits;
    std::string keptFolder; // where the copies are kept; empty: none kept or used
    bool offline = false;   // the kept copy at once, without the network
    long long now = 0;      // seconds since 1970, UTC, for the copy's time and age
};

struct FluxFetch
{
    std::string text;
    std::string source;  // the address it came from
    std::string warning; // that it is a kept copy, and how old; empty for a fresh download
    std::string failure; // why there is nothing, for the user; empty when there is a text
    bool cancelled = false;
};

// `usable` tells whether a text is what the caller reads (a list, a feed); an address that
// answers with anything else counts as one that failed.
FluxFetch fetchFlux(const std::vector<std::string> &addresses, const std::function<bool(const std::string &)> &usable,
                    const FluxFetchSettings &settings, DownloadControl *control = nullptr,
                    const DownloadProgress &progress = {});

// "3 時間", "2 日": how old a copy is, for the warning.
std::string ageText(long long seconds);

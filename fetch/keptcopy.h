// The kept copies of good downloads, so that a station can work when the service is down or
// has moved: one file a source in $XDG_CACHE_HOME/zorvan/, with its address and time.
#pragma once

#include <optional>
#include <string>

struct KeptCopy
{
    std::string address;
    long long fetched = 0; // seconds since 1970, UTC
    std::string body;
};

// $XDG_CACHE_HOME/zorvan, by default ~/.cache/zorvan; Exception where there is no home.
std::string keptCopyFolder();

// Written under a temporary name in the folder and renamed into place, so that a copy is
// whole or not there; false where the folder cannot take it (nothing else is lost).
bool keepCopy(const std::string &folder, const KeptCopy &copy);

// The newest copy in the folder, of any address; nothing where none is kept.
std::optional<KeptCopy> newestKeptCopy(const std::string &folder);

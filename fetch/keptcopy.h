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
// whole or not there; where the folder cannot take it (nothing else is lost), why, for the user.
std::optional<std::string> keepCopy(const std::string &folder, const KeptCopy &copy);

struct KeptCopies
{
    std::optional<KeptCopy> newest; // of any address; nothing where none is kept
    int damaged = 0;                // copies that no longer read as one
};

KeptCopies keptCopies(const std::string &folder);
// The newest copy alone.
std::optional<KeptCopy> newestKeptCopy(const std::string &folder);

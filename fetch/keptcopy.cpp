// Kept copies as small files: the address, the time, a blank line, the body.
#include "fetch/keptcopy.h"

#include "runtime/filetarget.h"

#include "runtime/xdgfolder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// keptCopies recognises its files by this prefix and suffix, so changing either leaves the copies
// already kept unseen.
constexpr const char *kPrefix = "flux-";
constexpr const char *kSuffix = ".copy";

// A name of the address that no text of it can turn into a path: FNV-1a in hexadecimal.
std::string nameOf(const std::string &address)
{
    // The name depends on the address alone, so a new copy from the same address replaces the old
    // one. Other constants would give other names and leave the old files behind.
    unsigned long long hash = 1469598103934665603ULL;
    for (const unsigned char c : address)
        hash = (hash ^ c) * 1099511628211ULL;
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", hash);
    return std::string(kPrefix) + text + kSuffix;
}

// Gives nothing for a file that cannot be opened, lacks one of the three leading lines or has text
// on the third; keptCopies counts each as damaged.
std::optional<KeptCopy> readCopy(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    KeptCopy copy;
    std::string time;
    std::string blank;
    if (!std::getline(file, copy.address) || !std::getline(file, time) || !std::getline(file, blank) || !blank.empty())
        return std::nullopt;
    // std::stoll throws both for text that is no number and for one too large.
    try {
        copy.fetched = std::stoll(time);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    // Takes the rest byte for byte, line ends included, so the body comes back as keepCopy joined
    // it.
    copy.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return copy;
}

} // namespace

std::string keptCopyFolder()
{
    return zorvanFolder("XDG_CACHE_HOME", ".cache");
}

std::optional<std::string> keepCopy(const std::string &folder, const KeptCopy &copy)
{
    // The address is the first line of the file, so a line break in it would push the time and the
    // blank line out of place for readCopy.
    if (copy.address.find('\n') != std::string::npos)
        return "改行のあるアドレスの一覧は保存しません";
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(folder, error);
    if (error)
        return "フォルダー " + folder + " を作れません（" + error.message() + "）";
    std::string text = copy.address;
    text.append("\n").append(std::to_string(copy.fetched)).append("\n\n").append(copy.body);
    return writeWholeFile((fs::path(folder) / nameOf(copy.address)).string(), text);
}

KeptCopies keptCopies(const std::string &folder)
{
    KeptCopies copies;
    std::error_code error;
    // With the error code given, a folder that is missing or cannot be opened yields no entries,
    // and the result is no copy and none damaged.
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0 || entry.path().extension() != kSuffix)
            continue;
        // Of two copies with the same time, the one met first stays, and the order of a directory
        // is unspecified.
        const std::optional<KeptCopy> copy = readCopy(entry.path());
        if (!copy)
            ++copies.damaged;
        else if (!copies.newest || copy->fetched > copies.newest->fetched)
            copies.newest = copy;
    }
    return copies;
}

std::optional<KeptCopy> newestKeptCopy(const std::string &folder)
{
    return keptCopies(folder).newest;
}

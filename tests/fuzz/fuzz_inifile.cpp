// The INI file on any content: a write of any one-line value reads back, and every other line
// of the file stays, byte for byte.
#include "fuzzcheck.h"
#include "runtime/exceptions.h"
#include "settings/inifile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string &content)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        std::size_t end = content.find('\n', begin);
        end = end == std::string::npos ? content.size() : end + 1;
        lines.push_back(content.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

// Whether the old lines stand in the new ones in order, but for the one left out (npos for
// none); the old last line may have gained a line end.
bool keptInOrder(const std::vector<std::string> &old, const std::vector<std::string> &now, std::size_t leftOut)
{
    std::size_t i = 0;
    for (const std::string &line : now) {
        if (i == leftOut)
            ++i;
        if (i == old.size())
            break;
        const bool lastGainedEnd = i + 1 == old.size() && old[i].back() != '\n' && line == old[i] + "\r\n";
        if (line == old[i] || lastGainedEnd)
            ++i;
    }
    if (i == leftOut)
        ++i;
    return i >= old.size();
}

std::string cutTo2047(const std::string &text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == 2047)
            return text.substr(0, i);
    }
    return text;
}

std::string folder()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zorvan-fuzz-inifile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string path = folder() + "/Quenlo.ini";
    // The file's content up to the first NUL, the value after it without line breaks.
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\0');
    const std::string content = input.substr(0, split);
    std::string value = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    IniFile file(path);
    file.readString("URL", "SOLAR_FLUX", "default");
    file.writeString("URL", "SOLAR_FLUX", value);
    FUZZ_CHECK(file.readString("URL", "SOLAR_FLUX", "default") == cutTo2047(value));

    std::ifstream in(path, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> oldLines = linesOf(content);
    const std::vector<std::string> newLines = linesOf(now);
    bool kept = keptInOrder(oldLines, newLines, std::string::npos);
    for (std::size_t i = 0; !kept && i < oldLines.size(); ++i) {
        // Only a key line may have been replaced.
        if (oldLines[i].find('=') != std::string::npos)
            kept = keptInOrder(oldLines, newLines, i);
    }
    FUZZ_CHECK(kept);
    return 0;
}

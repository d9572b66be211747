// INI reading and writing. Lines are handled as bytes with their own line ends, so a write
// keeps every other line byte for byte.
#include "settings/inifile.h"

#include "runtime/exceptions.h"
#include "runtime/filetarget.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A settings file is a few lines; a larger one is no settings file of ours.
constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;
constexpr std::size_t kMaxValueCharacters = 2047;

struct Content
{
    std::optional<std::string> bytes; // nothing when there is no file or it cannot be read
    std::string unreadable;           // why a file that is there cannot be read
};

// The file's bytes, read only as a plain file of sensible size.
Content readContent(const fs::path &path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        if (fs::is_symlink(fs::symlink_status(path, error)))
            return {std::nullopt, "リンクの先がありません"};
        return {};
    }
    if (error)
        return {std::nullopt, error.message()};
    if (status.type() == fs::file_type::directory)
        return {std::nullopt, "フォルダーです"};
    if (status.type() != fs::file_type::regular)
        return {std::nullopt, "普通のファイルではありません"};
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return {std::nullopt, error.message()};
    if (size > kMaxFileSize)
        return {std::nullopt, "1 MiB より大きく、設定ファイルではありません"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, std::strerror(errno)};
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return {std::nullopt, "読み込みが途中で止まりました"};
    return {std::move(content), {}};
}

struct Line
{
    std::size_t begin;
    std::size_t end;  // before the line end
    std::size_t next; // after the line end
};

std::vector<Line> splitLines(const std::string &content)
{
    std::vector<Line> lines;
    // A UTF-8 byte-order mark is no part of the first line, and stays before it on a write.
    std::size_t begin = content.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (begin < content.size()) {
        const std::size_t feed = content.find('\n', begin);
        const std::size_t next = feed == std::string::npos ? content.size() : feed + 1;
        std::size_t end = feed == std::string::npos ? content.size() : feed;
        if (end > begin && content[end - 1] == '\r')
            --end;
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

std::string trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool sameName(const std::string &a, const std::string &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string> sectionName(std::string_view line)
{
    const std::string text = trimmed(line);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trimmed(std::string_view(text).substr(1, close - 1));
}

struct KeyLine
{
    std::string key;
    std::string value;
};

std::optional<KeyLine> keyLine(std::string_view line)
{
    const std::string start = trimmed(line);
    if (start.empty() || start.front() == ';')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string key = trimmed(line.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    return KeyLine{std::move(key), std::string(line.substr(equals + 1))};
}

// Where the section's lines are: the header's index and one past its last line.
struct SectionSpan
{
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> findSection(const std::string &content, const std::vector<Line> &lines,
                                       const std::string &section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(std::string_view(content).substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size()
               && !sectionName(std::string_view(content).substr(lines[end].begin, lines[end].end - lines[end].begin)))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::string &content, const std::vector<Line> &lines, SectionSpan span,
                                   const std::string &key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto entry = keyLine(std::string_view(content).substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (entry && sameName(entry->key, key))
            return i;
    }
    return std::nullopt;
}

// At most the given number of UTF-8 characters, never a part of one.
std::string cutToCharacters(const std::string &text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && count++ == characters)
            return text.substr(0, i);
    }
    return text;
}

// The content with the key set: the key's line replaced, or a line added at the end of its
// section, or a new section at the end of the file.
std::string withKey(const std::string &content, const std::string &section, const std::string &key,
                    const std::string &value)
{
    const std::string keyText = key + "=" + value;
    const std::vector<Line> lines = splitLines(content);
    const auto span = findSection(content, lines, section);
    if (span) {
        if (const auto at = findKey(content, lines, *span, key))
            return content.substr(0, lines[*at].begin) + keyText + content.substr(lines[*at].end);
        // After the section's last line that holds anything, so that blank lines before the
        // next section stay where they are.
        std::size_t last = span->header;
        for (std::size_t i = span->header + 1; i < span->end; ++i) {
            if (!trimmed(std::string_view(content).substr(lines[i].begin, lines[i].end - lines[i].begin)).empty())
                last = i;
        }
        const Line &after = lines[last];
        // Only a line feed ends a line; a last line may end in a lone CR.
        const bool terminated = content[after.next - 1] == '\n';
        return content.substr(0, after.next) + (terminated ? "" : "\r\n") + keyText + "\r\n"
               + content.substr(after.next);
    }
    std::string result = content;
    if (!result.empty() && result.back() != '\n')
        result += "\r\n";
    return result + "[" + section + "]\r\n" + keyText + "\r\n";
}

} // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::readString(const std::string &section, const std::string &key,
                                const std::string &defaultValue) const
{
    const std::optional<std::string> content = readContent(path_).bytes;
    if (!content)
        return defaultValue;
    const std::vector<Line> lines = splitLines(*content);
    const auto span = findSection(*content, lines, section);
    if (!span)
        return defaultValue;
    const auto at = findKey(*content, lines, *span, key);
    if (!at)
        return defaultValue;
    const Line &line = lines[*at];
    return cutToCharacters(keyLine(std::string_view(*content).substr(line.begin, line.end - line.begin))->value,
                           kMaxValueCharacters);
}

std::optional<std::string> IniFile::unreadable() const
{
    const std::string why = readContent(path_).unreadable;
    if (why.empty())
        return std::nullopt;
    return "設定ファイル " + fs::path(path_).filename().string() + " を読めません（" + why + "）";
}

void IniFile::writeString(const std::string &section, const std::string &key, const std::string &value)
{
    const fs::path path(path_);
    const std::string fileName = path.filename().string();
    const auto fail = [&fileName]() { throw Exception(fileName + " に書き込めません"); };

    // A line break would start a new line, key or section in the file.
    std::string oneLine = value;
    std::erase_if(oneLine, [](char c) { return c == '\r' || c == '\n'; });

    std::error_code error;
    // A link is followed, so the file it points at is the one that changes.
    const std::optional<std::string> writable = fileToReplace(path_);
    if (!writable)
        fail();
    const fs::path target = *writable;
    const fs::file_status status = fs::status(target, error);
    if (!fs::status_known(status))
        fail();
    std::string content;
    if (status.type() != fs::file_type::not_found) {
        const std::optional<std::string> old = readContent(target).bytes;
        if (!old)
            fail();
        content = *old;
    }
    const std::string updated = withKey(content, section, key, oneLine);

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::create_directories(folder, error);
    if (error)
        fail();
    std::random_device random;
    const fs::path temporary = folder / (target.filename().string() + ".tmp" + std::to_string(random()));
    FILE *out = std::fopen(temporary.c_str(), "wbx");
    if (!out)
        fail();
    const bool written = std::fwrite(updated.data(), 1, updated.size(), out) == updated.size();
    const bool closed = std::fclose(out) == 0;
    error.clear();
    if (written && closed) {
        if (status.type() != fs::file_type::not_found)
            fs::permissions(temporary, status.permissions(), error);
        if (!error)
            fs::rename(temporary, target, error);
    }
    if (!written || !closed || error) {
        fs::remove(temporary, error);
        fail();
    }
}

// An INI text file read and written one key at a time, every other line left as it was.
#pragma once

#include <optional>
#include <string>

class IniFile
{
public:
    // Keeps the path; the file is not touched.
    explicit IniFile(std::string path);

    // The value of the key in the section, or the default when the file, the section or the
    // key is missing or the file cannot be read. Names match without regard to letter case,
    // blanks around them ignored; the value comes back as written, cut to 2047 characters.
    std::string readString(const std::string &section, const std::string &key, const std::string &defaultValue) const;

    // Why a file that is there cannot be read (a folder, a link that loops or points nowhere,
    // over the size a settings file has, no permission), as a message; nothing where the file
    // is missing or reads.
    std::optional<std::string> unreadable() const;

    // Stores the value, changing that one key only; adds a missing section or key, and creates
    // the file and its folder when they do not exist. Line breaks in the value are left out.
    // The new content replaces the file in one step, so a failure leaves it as it was, and
    // raises Exception with "<file name> に書き込めません".
    void writeString(const std::string &section, const std::string &key, const std::string &value);

private:
    std::string path_;
};

// A typed or saved address as a web address that may be opened or fetched.
#pragma once

#include <optional>
#include <string>

// Only http or https, blanks around it removed and blanks inside it percent-encoded, a text
// without a scheme taken as http.
// Anything else (a file, a program, another scheme) gives nothing, so that an edited field or
// settings file cannot open or fetch more than a web page.
std::optional<std::string> webAddress(const std::string &text);

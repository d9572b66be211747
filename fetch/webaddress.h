// A typed or saved address as a web address that may be opened or fetched.
#pragma once

#include <optional>
#include <string>

// Only http or https, blanks around it removed and blanks inside it percent-encoded, a text
// without a scheme taken as http.
// Anything else (a file, a program, another scheme) gives nothing, so that an edited field or
// settings file cannot open or fetch more than a web page.
std::optional<std::string> webAddress(const std::string &text);

// Why a redirect from one address to the next is not followed, or "" where it is: a next that is
// no http or https address, or a step down from https to plain http, which would send the rest
// of the exchange in the clear.
std::string redirectRefusal(const std::string &from, const std::string &next);

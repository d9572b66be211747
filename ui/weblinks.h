// The addresses the two link buttons hand to the user's browser.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The solar-flux field's text as a web address: only http or https, blanks around it removed,
// a text without a scheme taken as http. Anything else (a file, a program, another scheme)
// gives nothing, so that an edited field or settings file cannot open more than a web page.
std::optional<QUrl> webAddress(const QString &fieldText);

// The home page: the address set in the build, or else the page that ships with the program,
// found from the program's own folder; nothing when that page is missing.
std::optional<QUrl> homePageAddress(const QString &programFolder);

// Opens a web address in the user's browser, no shell in between.
void openAddress(const std::optional<QUrl> &address);

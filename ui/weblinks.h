// The addresses the two link buttons hand to the user's browser.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The home page: the address set in the build, or else the page that ships with the program,
// found from the program's own folder; nothing when that page is missing.
std::optional<QUrl> homePageAddress(const QString &programFolder);

// Opens a web address in the user's browser, no shell in between.
void openAddress(const std::optional<QUrl> &address);

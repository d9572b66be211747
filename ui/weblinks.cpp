// Web addresses for the link buttons.
#include "ui/weblinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

std::optional<QUrl> homePageAddress(const QString &programFolder)
{
    const QString configured = QStringLiteral(ZORVAN_HOME_PAGE_URL);
    if (!configured.isEmpty())
        return QUrl(configured);
    const QFileInfo page(QDir(programFolder).filePath(QStringLiteral("../" ZORVAN_HOME_PAGE_FILE)));
    if (!page.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(page.canonicalFilePath());
}

void openAddress(const std::optional<QUrl> &address)
{
    // What the browser makes of it is its own concern: nothing is reported.
    if (address)
        QDesktopServices::openUrl(*address);
}

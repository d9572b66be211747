// Web addresses for the link buttons.
#include "ui/weblinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<QUrl> webAddress(const QString &fieldText)
{
    const QString text = fieldText.trimmed();
    // A scheme, but not a host followed by its port ("localhost:8080").
    static const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9])"));
    QString address = text;
    if (const QRegularExpressionMatch match = schemePrefix.match(text); match.hasMatch()) {
        const QString scheme = match.captured(1).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return std::nullopt;
    } else {
        address = QStringLiteral("http://") + text;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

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

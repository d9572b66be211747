// Web addresses from typed text.
#include "fetch/webaddress.h"

#include <QRegularExpression>

std::optional<QUrl> webAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A scheme, but not a host followed by its port ("localhost:8080").
    static const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9])"));
    QString address = trimmed;
    if (const QRegularExpressionMatch match = schemePrefix.match(trimmed); match.hasMatch()) {
        const QString scheme = match.captured(1).toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return std::nullopt;
    } else {
        address = QStringLiteral("http://") + trimmed;
    }
    // A blank inside an address is what a browser sends as %20.
    address.replace(QLatin1Char(' '), QLatin1String("%20"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

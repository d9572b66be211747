// Web addresses for the link buttons.
#include "ui/weblinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>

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

bool openAddress(const QUrl &address)
{
    // What the browser makes of the page is its own concern; only a browser that never started
    // is told of.
    return QDesktopServices::openUrl(address);
}

ClickRuns::ClickRuns(QWidget *widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
{
    widget->installEventFilter(this);
}

bool ClickRuns::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        action_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Web addresses for the link buttons.
#include "ui/weblinks.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>

// Finds the home page, hands an address to the desktop's browser and turns clicks on a widget into
// an action. openAddress prefers a separate xdg-open process, which deletes itself when done, and
// uses Qt's opener only without one; on either path `failed` runs at most once.
std::optional<QUrl> homePageAddress(const QString &programFolder)
{
    const QString configured = QStringLiteral(ZORVAN_HOME_PAGE_URL);
    if (!configured.isEmpty())
        return QUrl(configured);
    // From "/usr/bin" this looks in "/usr"; canonicalFilePath() below then removes the ".." and
    // any symbolic links.
    const QFileInfo page(QDir(programFolder).filePath(QStringLiteral("../" ZORVAN_HOME_PAGE_FILE)));
    if (!page.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(page.canonicalFilePath());
}

void openAddress(const QUrl &address, QObject *context, std::function<void()> failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(address))
            failed();
        return;
    }
    // What the browser makes of the page is its own concern; only one that never opened is told of.
    auto *process = new QProcess(context);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A process that never started emits no finished(), so it is reported and deleted here. A
    // crash emits both signals and is left to the handler below, or `failed` would run twice.
    QObject::connect(process, &QProcess::errorOccurred, context, [process, failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, context, [process, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            failed();
        process->deleteLater();
    });
    process->start(opener, {address.toString(QUrl::FullyEncoded)});
}

ClickRuns::ClickRuns(QWidget *widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
{
    widget->installEventFilter(this);
}

bool ClickRuns::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left release is consumed; other events go on to the widget.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        action_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

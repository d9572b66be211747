// The addresses the two link buttons hand to the user's browser.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The home page: the address set in the build, or else the page that ships with the program,
// found from the program's own folder; nothing when that page is missing.
std::optional<QUrl> homePageAddress(const QString &programFolder);

// Opens a web address in the user's browser, no shell in between, and calls `failed` where none
// opens it: xdg-open that cannot start or ends with a failure (it starts whatever it finds, and
// says "no method available" where it finds nothing), or, without xdg-open, Qt's own opener
// refusing. An xdg-open still running after a few seconds is a browser that opened.
using BrowserOpener = std::function<void(const QUrl &address, QObject *context, std::function<void()> failed)>;
void openAddress(const QUrl &address, QObject *context, std::function<void()> failed);

// A click on the widget (a label that reads as a link) runs the action.
class ClickRuns : public QObject
{
    Q_OBJECT

public:
    ClickRuns(QWidget *widget, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> action_;
};

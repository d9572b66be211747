// A randomized soak of the window: pasted and typed texts of every kind, every button, the
// pages, the profile and solar-flux windows. After each action the window still answers, at
// most one box was asked for, and each report box holds its previous text or a whole report.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/fluxwindow.h"
#include "ui/memotext.h"
#include "ui/profilewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kActions = 3000;

bool wholeDesignReport(const QString &text)
{
    return text.startsWith("Частота ") && text.endsWith(" mm\r\n")
           && text.section("\r\n", -2, -2).startsWith("Длина ребра ") && text.count("\r\n") >= 14;
}

bool wholeGtReport(const QString &text)
{
    const int lines = int(text.count("\r\n"));
    static const QRegularExpression head(
        QStringLiteral("^Измерение: дата и время \\d{4}-\\d\\d-\\d\\d @ \\d\\d:\\d\\d UTC\r\nEL=      AZ=    \r\n"));
    // After the measurement's own lines, the source of a flux the flux window inserted.
    const bool sourced = text.section("\r\n", -2, -2).startsWith("Поток: ");
    const int own = lines - (sourced ? 1 : 0);
    return head.match(text).hasMatch() && (own == 9 || own == 7)
           && text.section("\r\n", sourced ? -3 : -2, sourced ? -3 : -2).startsWith("G/T = ");
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void randomActions();

private:
    QString randomText();
    void act(TForm1 &form, RecordingDialogs &dialogs);

    QRandomGenerator random_{20261221};
    QString garbageFile_;
};

QString TestSoak::randomText()
{
    static const QStringList pieces{
        "",    " ",  "  ", "0",    "1",       "7",      "42",       "1296",   "3000",   "0.5",    ".",         "-",
        "+",   "e",  "E",  "e-",   "1e3",     "1e308",  "1e400",    "-0",     "0x10",   "$FF",    "1,5",       "nan",
        "inf", "\t", "\n", "\r\n", "Частота", "周波数", "ｵｰﾊﾞｰﾌﾛｰ", "%s%d%n", "0.0001", "100000", "2147483648"};
    switch (random_.bounded(6)) {
    case 0:
        return QString(random_.bounded(1, 400), QChar('0' + random_.bounded(10)));
    case 1:
        return QString(random_.bounded(1, 2000), QChar(0x3042 + random_.bounded(50)));
    default: {
        QString text;
        for (int i = random_.bounded(1, 5); i > 0; --i)
            text += pieces[random_.bounded(int(pieces.size()))];
        return text;
    }
    }
}

void TestSoak::act(TForm1 &form, RecordingDialogs &dialogs)
{
    const QList<QLineEdit *> fields = form.findChildren<QLineEdit *>();
    QLineEdit *field = fields[random_.bounded(int(fields.size()))];
    switch (random_.bounded(10)) {
    case 0: // paste, which no key filter sees
        QApplication::clipboard()->setText(randomText());
        field->selectAll();
        field->paste();
        break;
    case 1: // type, a character a key press
        for (const QChar c : randomText().left(20)) {
            QKeyEvent press(QEvent::KeyPress, c == QChar(8) ? Qt::Key_Backspace : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        break;
    case 2:
    case 3: {
        QPushButton *const buttons[] = {form.bCalc1, form.bCalc2, form.bCalc3, form.bCalc4};
        buttons[random_.bounded(4)]->click();
        break;
    }
    case 4: {
        QPushButton *const buttons[] = {form.bCopy, form.bCopy2, form.bOpenUrl, form.bHomePage, form.bSaveUrl};
        buttons[random_.bounded(5)]->click();
        break;
    }
    case 5:
        form.PageControl1->setCurrentIndex(random_.bounded(4));
        form.PageControl2->setCurrentIndex(random_.bounded(2));
        break;
    case 6:
        field->setText(randomText());
        break;
    case 7: { // the profile window, opened and closed
        std::unique_ptr<QMenu> menu(form.createReportMenu());
        for (QAction *action : menu->actions())
            if (action->text() == "Показать профиль…" && action->isEnabled())
                action->trigger();
        for (ProfileWindow *window : form.findChildren<ProfileWindow *>()) {
            window->grab();
            delete window;
        }
        break;
    }
    case 8:
    case 9: { // the solar-flux window with a saved copy, good or not, and without a network
        dialogs.openPath
            = random_.bounded(2) ? QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt") : garbageFile_;
        std::unique_ptr<QMenu> menu(form.createSolarFluxMenu());
        for (QAction *action : menu->actions())
            if (action->text() == "Солнечный поток на частоте…")
                action->trigger();
        for (FluxWindow *window : form.findChildren<FluxWindow *>()) {
            window->openButton->click();
            if (window->days->count() > 0) {
                const int day = random_.bounded(window->days->count());
                window->days->setCurrentIndex(day);
                emit window->days->activated(day);
            }
            window->spectrum->grab();
            if (random_.bounded(2) && window->insertButton->isEnabled())
                window->insertButton->click();
            delete window;
        }
        break;
    }
    }
}

void TestSoak::randomActions()
{
    // The offscreen platform says this for every window shown; it is no finding.
    static const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
              if (!message.contains("does not support propagateSizeHints"))
                  previous(type, context, message);
          });
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    garbageFile_ = config.filePath("garbage.txt");
    QFile garbage(garbageFile_);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("Freq A\nMHZ 0500 UTC\n2025 Feb 16\n245 x\n");
    garbage.close();

    RecordingDialogs dialogs;
    TForm1 form(dialogs, builtInToolWindows);
    // A fixed day, far from the galactic plane, so that a report has one shape whenever it runs.
    form.setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
    form.setBrowser([](const QUrl &, QObject *, std::function<void()>) {});
    form.show();
    for (int i = 0; i < kActions; ++i) {
        const QString design = memoText(form.Memo1);
        const QString gt = memoText(form.Memo3);
        QElapsedTimer clock;
        clock.start();
        act(form, dialogs);
        QCoreApplication::processEvents();
        const QString step = QStringLiteral("action %1").arg(i);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(step + " took too long"));
        // One message or error box at most; math-library boxes come one for each failing function.
        QVERIFY2(dialogs.shown.filter(QRegularExpression("^(message|error): ")).size() <= 1,
                 qPrintable(step + ": " + dialogs.shown.join(" | ")));
        dialogs.shown.clear();
        const QString designNow = memoText(form.Memo1);
        QVERIFY2(designNow == design || wholeDesignReport(designNow), qPrintable(step + ": design report"));
        const QString gtNow = memoText(form.Memo3);
        QVERIFY2(gtNow == gt || wholeGtReport(gtNow), qPrintable(step + ": G/T report"));
    }
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"

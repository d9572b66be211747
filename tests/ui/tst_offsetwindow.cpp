// The offset window from "Вычисление 2": its report from the three tapes with the design
// page's frequency and the station's locator, the feed window on the equivalent f/D, the depth
// table saved as CSV, and a message for a rim wider than high.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "runtime/formatting.h"
#include "ui/Main.h"
#include "ui/feedwindow.h"
#include "ui/offsetwindow.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

class TestOffsetWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeTapes();
    void widerThanHigh();
    void theFeedSpeaksForTheOffsetDish();

private:
    OffsetWindow *open()
    {
        form_->bOffset->click();
        return form_->findChildren<OffsetWindow *>().value(0);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestOffsetWindow::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Set before the form is made, so that it reads the settings written below and not the user's
    // own.
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    QDir().mkpath(dir_->filePath("config/zorvan"));
    QFile settings(dir_->filePath("config/zorvan/Quenlo.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[STATION]\r\nLOCATOR=JO65\r\n");
    // Closed first, so that the text is on disk when the form looks for it.
    settings.close();
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestOffsetWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestOffsetWindow::threeTapes()
{
    // Typed before the window is opened, which takes the frequency over from the page.
    form_->eFreq->setText("10368");
    OffsetWindow *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Офсет");
    QVERIFY(!window->feedButton->isEnabled());
    window->width->setText("460");
    window->height->setText("500");
    window->depth->setText("43");
    const QStringList lines = window->reportLines();
    // The focus can be checked by hand: 460³ / (16 · 43 · 500) = 282.95, shown as 283.0.
    QCOMPARE(lines.mid(0, 2), (QStringList{"Фокус 283.0 mm", "Смещение 241.1 mm"}));
    QVERIFY(lines.contains("Усил 31.38 dbi"));
    QVERIFY(lines.contains("Спутник AZ= 164.3  EL= 25.7"));
    QVERIFY(lines.contains("  200.0 mm  42.30 mm"));
    QVERIFY(!window->drawing->grab().isNull());

    window->feedButton->click();
    FeedWindow *feed = form_->findChildren<FeedWindow *>().value(0);
    QVERIFY(feed);
    // The centred dish of f/D 0.713 that the feed sees: the offset dish's half angle.
    QCOMPARE(feed->resultLines().first(),
             "Угол облучения " + QString::fromStdString(twoDecimals(window->result()->dish.halfAngleDeg)) + " гр");

    // Given without an extension; the file is then looked for as depth.csv.
    dialogs_.savePath = dir_->filePath("depth");
    window->csvButton->click();
    QFile csv(dir_->filePath("depth.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().startsWith("along_mm,depth_mm\r\n0.000,0.000\r\n50.000,"));
}

void TestOffsetWindow::widerThanHigh()
{
    form_->eFreq->setText("10368");
    OffsetWindow *window = open();
    window->width->setText("500");
    window->height->setText("460");
    window->depth->setText("43");
    QCOMPARE(window->reportLines(),
             QStringList{"幅（短い軸）が高さ（長い軸）より大きくなっています: 縁の短い方を幅にしてください"});
    QVERIFY(!window->result());
    QVERIFY(!window->csvButton->isEnabled());
    // A message wraps to the box; the report's columns do not.
    QCOMPARE(window->report->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    window->width->setText("460");
    window->height->setText("500");
    QCOMPARE(window->report->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestOffsetWindow::theFeedSpeaksForTheOffsetDish()
{
    // The page's dish has a 300 mm central blockage in the feed window this session.
    form_->eFreq->setText("10368");
    form_->bFeed->click();
    FeedWindow *pageFeed = form_->findChildren<FeedWindow *>().value(0);
    QCOMPARE(pageFeed->dish->text(), "Для: Вычисление 1");
    pageFeed->blockage->setText("300");
    pageFeed->close();
    QTRY_VERIFY(form_->findChildren<FeedWindow *>().isEmpty());
    const QString designEfficiency = form_->eKouritsu->text();

    OffsetWindow *window = open();
    window->width->setText("460");
    window->height->setText("500");
    window->depth->setText("43");
    QCOMPARE(window->efficiency->text(), designEfficiency);
    QVERIFY2(window->feedButton->isEnabled(), qPrintable(window->reportLines().join('\n')));
    window->feedButton->click();
    FeedWindow *feed = form_->findChildren<FeedWindow *>().value(0);
    QVERIFY(feed);
    QCOMPARE(feed->dish->text(), "Для: Офсет");
    // The offset dish's feed stands outside its aperture: no blockage unless given for it.
    QCOMPARE(feed->blockage->text(), QString());
    QVERIFY(feed->result());
    const QString total = QString::fromStdString(fixedDecimals(feed->result()->total * 100, 1));
    QVERIFY2(feed->result()->total > 0.6, qPrintable(total));
    feed->useButton->click();
    QCOMPARE(window->efficiency->text(), total);
    QCOMPARE(form_->eKouritsu->text(), designEfficiency);

    // The tapes and the efficiency stay for the session.
    window->close();
    QTRY_VERIFY(form_->findChildren<OffsetWindow *>().isEmpty());
    OffsetWindow *again = open();
    QCOMPARE(again->width->text(), "460");
    QCOMPARE(again->depth->text(), "43");
    QCOMPARE(again->efficiency->text(), total);
}

QTEST_MAIN(TestOffsetWindow)
#include "tst_offsetwindow.moc"

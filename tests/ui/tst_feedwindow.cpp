// The feed window: the page's dish, the feed's efficiencies at once, and the total into the
// design page's efficiency.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/feedwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Checks the feed window, which computes a feed's efficiencies for the dish on the main page and
// writes the total back into that page. Each test opens it with open, changes its fields and reads
// the result lines, which follow the fields without a button being pressed. Good input must end
// with the total in eKouritsu; bad input must leave a single message, a disabled use button and
// the page's value as it was. The window is a child of the form, so cleanup's delete of the form
// removes it as well.
class TestFeedWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startValuesWithAFeedOfQ4();
    void badFeedsGetTheirMessages_data();
    void badFeedsGetTheirMessages();

private:
    FeedWindow *open()
    {
        form_->bFeed->click();
        // value(0) gives null when no window was opened, where first() would not be allowed on an
        // empty list.
        return form_->findChildren<FeedWindow *>().value(0);
    }

    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestFeedWindow::init()
{
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestFeedWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestFeedWindow::startValuesWithAFeedOfQ4()
{
    FeedWindow *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Облучатель");
    // At f/D 0.5 the rim is seen at 2·atan(1 / (4 × 0.5)) = 53.13°, whose cosine is 0.6. With q =
    // 4 the feed keeps 1 - 0.6⁵ = 92.2 % on the dish, and 0.922 × 0.889 gives the 82.0 %.
    QCOMPARE(window->resultLines(),
             QStringList({"Угол облучения 53.13 гр", "Спад на краю -10.8 дБ", "Перелив 92.2 %", "Освещённость 88.9 %",
                          "КИП облучателя 82.0 %", "Лучшее f/D 0.498", "Итого КИП 82.0 %"}));
    QVERIFY(!window->pattern->grab().isNull() && !window->curves->grab().isNull());

    // A blockage uses the page's diameter, a surface error its frequency.
    window->blockage->setText("300");
    window->rms->setText("1");
    // The first six lines are skipped. The new factors stand before the total: 300 mm on 3000 mm
    // leaves (1 - 0.1²)² = 98.0 %, and 0.820 × 0.980 × 0.997 = 80.1 %.
    QCOMPARE(window->resultLines().mid(6),
             QStringList({"Затенение 98.0 %", "Точность поверхности 99.7 %", "Итого КИП 80.1 %"}));
    window->useButton->click();
    QCOMPARE(form_->eKouritsu->text(), "80.1");
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestFeedWindow::badFeedsGetTheirMessages_data()
{
    // An index into the feedBy box: 0 reads the value as q, 1 as the -10 dB beamwidth in degrees.
    QTest::addColumn<int>("by");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("blockage");
    QTest::addColumn<QString>("message");
    QTest::newRow("q of 0")
        << 0 << "0"
        << ""
        << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    QTest::newRow("an empty q")
        << 0 << ""
        << ""
        << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    QTest::newRow("a beamwidth of 5") << 1 << "5"
                                      << ""
                                      << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("a blockage wider than the dish") << 0 << "4"
                                                    << "3500"
                                                    << "遮蔽の直径はパラボラの直径より小さくしてください";
}

void TestFeedWindow::badFeedsGetTheirMessages()
{
    QFETCH(int, by);
    QFETCH(QString, value);
    QFETCH(QString, blockage);
    QFETCH(QString, message);
    FeedWindow *window = open();
    window->feedBy->setCurrentIndex(by);
    window->feedValue->setText(value);
    window->blockage->setText(blockage);
    QCOMPARE(window->resultLines(), QStringList{message});
    QVERIFY(!window->useButton->isEnabled());
    // 55 is the page's own starting efficiency.
    QCOMPARE(form_->eKouritsu->text(), "55");
}

QTEST_MAIN(TestFeedWindow)
#include "tst_feedwindow.moc"

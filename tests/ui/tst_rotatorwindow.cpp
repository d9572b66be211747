// The rotator window over Hamlib's dummy rotator in-process: it turns to the sun and to a place
// with the offsets added, keeps tracking until "Стоп", refuses a target below the lowest
// elevation before anything moves, says a link that cannot be opened, and answers all along.
#include "calc/utctime.h"
#include "loopbackport.h"
#include "recordingdialogs.h"
#include "station/hamlibrotator.h"
#include "station/pointing.h"
#include "station/target.h"
#include "testsupport.h"
#include "ui/rotatorwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fstream>

namespace {

// Near local noon at Tierra del Fuego in June the sun stands low in the north, a few seconds'
// turn for the dummy rotator from where it starts.
const char *kLocator = "FD55ue";
const char *kNoon = "2026-06-21T16:33:00Z";

std::optional<RotatorPosition> shown(const QLabel *label)
{
    static const QRegularExpression figures(QStringLiteral("AZ= (-?[0-9.]+) EL= (-?[0-9.]+)"));
    const QRegularExpressionMatch match = figures.match(label->text());
    if (!match.hasMatch())
        return std::nullopt;
    return RotatorPosition{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

} // namespace

class TestRotatorWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pointsAndTracks_data();
    void pointsAndTracks();
    void refusesBelowTheLowestElevation();
    void saysALinkThatCannotOpen();
    void keepsItsFieldsForTheSession();

private:
    std::unique_ptr<RotatorWindow> window(const std::string &rotatorSection);

    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
};

void TestRotatorWindow::init()
{
    dialogs_.taken();
}

std::unique_ptr<RotatorWindow> TestRotatorWindow::window(const std::string &rotatorSection)
{
    const std::string path = dir_.filePath(QStringLiteral("Quenlo.ini")).toStdString();
    std::ofstream(path) << "[ROTATOR]\n" << rotatorSection;
    auto made = std::make_unique<RotatorWindow>(
        dialogs_, RotatorWindow::Page{kLocator, path, [] { return *readReadingTime(kNoon); }, openHamlibRotator},
        nullptr);
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    made->show();
    return made;
}

void TestRotatorWindow::pointsAndTracks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<QString>("targetShown"); // "" for the sun's own place
    QTest::newRow("the sun") << "sun" << false << "";
    QTest::newRow("the sun, tracked until stopped") << "sun" << true << "";
    // 1° on the sky at 20° elevation is 1.06° of azimuth.
    QTest::newRow("a place with the offsets") << "fixed" << false << "Цель AZ= 11.1 EL= 20.5";
}

void TestRotatorWindow::pointsAndTracks()
{
    QFETCH(QString, button);
    QFETCH(bool, tracking);
    QFETCH(QString, targetShown);
    const auto made = window("MODEL=1\n");
    QTRY_VERIFY_WITH_TIMEOUT(made->link->text().endsWith("есть"), 5000);
    made->track->setChecked(tracking);
    if (button == "fixed") {
        made->az->setText("10");
        made->el->setText("20");
        made->offsetAz->setText("1");
        made->offsetEl->setText("0.5");
        // Enter in an offset moves nothing; in the place's fields it points there.
        QTest::keyClick(made->offsetEl, Qt::Key_Return);
        QCOMPARE(made->status->text(), QString());
        QTest::keyClick(made->el, Qt::Key_Return);
        QCOMPARE(made->target->text(), targetShown);
    } else {
        made->sunButton->click();
        PointingRequest sun;
        sun.kind = TargetKind::Sun;
        sun.where = {-54.8, -68.3};
        sun.when = *readReadingTime(kNoon);
        const TargetOutcome expected = pointingTarget(sun);
        QVERIFY(expected.target);
        QVERIFY(separationDeg(*shown(made->target), expected.target->sky) < 0.3);
    }
    QCOMPARE(dialogs_.taken(), QStringList());
    QCOMPARE(made->status->text(), "Поворот…");
    QTRY_VERIFY_WITH_TIMEOUT(shown(made->antenna) && separationDeg(*shown(made->antenna), *shown(made->target)) <= 0.25,
                             30000);
    if (!tracking) {
        QTRY_COMPARE_WITH_TIMEOUT(made->status->text(), "На цели", 5000);
        return;
    }
    // Tracking holds until the stop, which the rotator is told.
    QTest::qWait(1500);
    QCOMPARE(made->status->text(), "Поворот…");
    made->stopButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(made->status->text().startsWith("ローテーター （Hamlib のモデル 1） を止めました"), 5000);
}

void TestRotatorWindow::refusesBelowTheLowestElevation()
{
    const auto made = window("MODEL=1\nMIN_EL=10\n");
    QTRY_VERIFY_WITH_TIMEOUT(made->link->text().endsWith("есть"), 5000);
    made->az->setText("40");
    made->el->setText("8");
    made->fixedButton->click();
    QCOMPARE(dialogs_.taken().size(), 1);
    QCOMPARE(made->status->text(), QString());
    QCOMPARE(made->target->text(), "Цель AZ= — EL= —");
}

void TestRotatorWindow::saysALinkThatCannotOpen()
{
    const int port = freeLoopbackPort();
    const auto made = window("HOST=127.0.0.1\nPORT=" + std::to_string(port) + "\n");
    const QString name = QStringLiteral("rotctld 127.0.0.1:%1").arg(port);
    QTRY_VERIFY_WITH_TIMEOUT(made->link->text().startsWith("Связь: " + name + " — нет: " + name), 5000);
    // The window answers a target with the link's own words.
    made->parkButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(made->status->text().startsWith(name), 5000);
}

void TestRotatorWindow::keepsItsFieldsForTheSession()
{
    FieldMemory memory;
    const std::string path = dir_.filePath(QStringLiteral("Quenlo.ini")).toStdString();
    std::ofstream(path) << "[ROTATOR]\nMODEL=1\n";
    RotatorWindow::Page page{kLocator, path, [] { return *readReadingTime(kNoon); }, openHamlibRotator, &memory};
    {
        RotatorWindow first(dialogs_, page, nullptr);
        first.offsetAz->setText("0.4");
        first.el->setText("30");
    }
    RotatorWindow second(dialogs_, page, nullptr);
    QCOMPARE(second.offsetAz->text(), "0.4");
    QCOMPARE(second.el->text(), "30");
}

QTEST_MAIN(TestRotatorWindow)
#include "tst_rotatorwindow.moc"

// The window as a user meets it: report boxes that scroll and copy CR LF, one font in every
// window, fields wide enough, Enter and Alt keys that run the pages, a browser that does not
// start, the About box, and the tool windows that keep what was typed.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/feedwindow.h"
#include "ui/fluxwindow.h"
#include "ui/lastfolder.h"
#include "ui/profilewindow.h"
#include "ui/serieswindow.h"
#include "ui/stationdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

// Works the main window and its tool windows by clicks, keys and menu actions, and compares what
// the user would see, copy or find on disk. Every test starts with a new form, a temporary home
// for settings and data, and a clock stopped at one moment, so reports come out the same on any
// day. Boxes, file choices and the browser are replaced by scripted ones, which have to be set
// before the action that uses them. Sizes and scroll bars settle only when events are processed,
// so checks on them wait instead of reading once.
class TestUsability : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theGtReportScrolls();
    void everyCopyIsCrLf_data();
    void everyCopyIsCrLf();
    void oneFontInEveryWindow();
    void fieldsTakeTheirLongestValue();
    void enterInTheLastFieldRunsThePage_data();
    void enterInTheLastFieldRunsThePage();
    void altKeysPressButtons();
    void theKeysLetterIsUnderlined_data();
    void theKeysLetterIsUnderlined();
    void enterInTheSeriesTableAddsNothing();
    void noBrowserSaysWhereToGo();
    void theLooseCaptionOpensTheFluxPage();
    void aboutBox();
    void profileWindowSavesItsPicture();
    void lastFolder();
    void feedWindowKeepsItsValues();
    void aTotalOfZeroIsNotUsed();
    void fluxWindowKeepsItsList();
    void everyToolWindowFitsTheScreen_data();
    void everyToolWindowFitsTheScreen();
    void shortReportsStayWholeAtTheSmallestSize_data();
    void shortReportsStayWholeAtTheSmallestSize();

private:
    // The first window of this type under the form, or null. One that is closed but not yet
    // destroyed is still found, hence the waits before reopening.
    template <typename Window> Window *opened() { return form_->findChildren<Window *>().value(0); }

    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestUsability::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", dir_->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir_->filePath("data").toLocal8Bit());
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    // The G/T report starts with the date and time; with a fixed moment its text can be compared.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
    form_->show();
    // Focus, key presses and layout depend on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void TestUsability::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestUsability::theGtReportScrolls()
{
    // With a station the report's lines are wider than the box: a scroll bar reaches them.
    QDir().mkpath(dir_->filePath("config/zorvan"));
    QFile settings(dir_->filePath("config/zorvan/Quenlo.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // Written after the form was made, so the calculation itself has to pick the station up from
    // the file.
    settings.write("[STATION]\r\nLOCATOR=KP20le\r\nDISH_MM=100000\r\n");
    settings.close();
    // The page is brought to the front so that its report box is laid out and has a real width.
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->bCalc3->click();
    QVERIFY(form_->Memo3->toPlainText().startsWith("Измерение: дата и время 2025-02-16 @ 10:00 UTC"));
    QCOMPARE(form_->Memo3->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(form_->Memo3->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The range of the scroll bar follows the layout, which may come later than the text.
    QTRY_VERIFY(form_->Memo3->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(form_->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void TestUsability::everyCopyIsCrLf_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+C") << "keys";
    QTest::newRow("the context menu's copy") << "menu";
}

void TestUsability::everyCopyIsCrLf()
{
    QFETCH(QString, way);
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->bCalc3->click();
    QPlainTextEdit *memo = form_->Memo3;
    memo->setFocus();
    memo->selectAll();
    // Emptied first, or text left from an earlier copy could pass for this one.
    QApplication::clipboard()->clear();
    if (way == "keys") {
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    } else {
        // Sends the request a right click would cause. The menu has to open without blocking, as
        // the test goes on to search for it below the box while it is up.
        emit memo->customContextMenuRequested(QPoint(5, 5));
        QMenu *menu = memo->findChild<QMenu *>();
        QVERIFY(menu);
        // Looked up by object name, which does not depend on the language of the caption.
        QAction *copy = menu->findChild<QAction *>("edit-copy");
        QVERIFY(copy && copy->isEnabled());
        copy->trigger();
        menu->close();
    }
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count("\r\n"), 9);
    // Both counts are 9, so every line feed has its carriage return. A single bare LF would raise
    // this count above the one before.
    QCOMPARE(copied.count('\n'), 9);
    // The same as the copy button gives.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so an equal text can only come from the button.
    form_->bCopy2->click();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void TestUsability::oneFontInEveryWindow()
{
    form_->bSeries->click();
    form_->bLog->click();
    form_->bFeed->click();
    form_->bFitPoints->click();
    form_->bStation->click();
    // All five windows are open at the same time and are reached as children of the form.
    for (QDialog *window : form_->findChildren<QDialog *>()) {
        QCOMPARE(window->font().family(), form_->font().family());
        QCOMPARE(window->font().pointSizeF(), form_->font().pointSizeF());
    }
    // Guards the loop: if windows failed to open it would have compared too few, or none, and
    // still passed.
    QVERIFY(form_->findChildren<QDialog *>().size() >= 5);
}

void TestUsability::fieldsTakeTheirLongestValue()
{
    form_->bFeed->click();
    form_->bStation->click();
    // The casts give the two windows one common type, which the list in braces needs.
    for (QDialog *window :
         {static_cast<QDialog *>(opened<FeedWindow>()), static_cast<QDialog *>(opened<StationDialog>())}) {
        // The narrowest the layout asks for is where fields get squeezed. Processing events
        // applies it before widths are read.
        window->resize(window->minimumSizeHint());
        QApplication::processEvents();
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            // Qt gives such names to the line edits inside its own widgets, such as spin boxes;
            // the rule is for the program's fields.
            if (field->objectName().startsWith("qt_"))
                continue;
            // "12.5" and more: every field shows five digits and a point whole.
            QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance("000.00"),
                     qPrintable(window->windowTitle() + ": " + QString::number(field->width())));
        }
    }
}

void TestUsability::enterInTheLastFieldRunsThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    // Matched as a whole line, so the two blanks that end the G/T line count as well.
    QTest::addColumn<QString>("line"); // of the report or the result it runs
    QTest::newRow("Вычисление 1") << 0 << "eStep"
                                  << "Длина ребра 1560.34 mm";
    // This page shows its result in a field and not in a report. The test fills in diameter 3000
    // and depth 468.75: the focal length is 3000² / (16 × 468.75) = 1200, and 1200 / 3000 gives
    // 0.40.
    QTest::newRow("Вычисление 2") << 1 << "eDepth2"
                                  << "0.40";
    QTest::newRow("G/T, volts") << 2 << "eCold"
                                << "G/T = -1.01  db/k  ";
    // The same result is expected as from volts: the two ways of entering the measurement start
    // with values that agree.
    QTest::newRow("G/T, decibels") << 2 << "eSunDb"
                                   << "G/T = -1.01  db/k  ";
}

void TestUsability::enterInTheLastFieldRunsThePage()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, line);
    QLineEdit *edit = form_->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    // A field on a hidden page cannot take the focus, so its page comes first.
    form_->PageControl1->setCurrentWidget(page == 0   ? form_->TabSheet1
                                          : page == 1 ? form_->TabSheet2
                                                      : form_->TabSheet4);
    // The decibel field is on the second of the inner tabs, which has to be in front too.
    if (field == "eSunDb")
        form_->PageControl2->setCurrentIndex(1);
    if (field == "eDepth2") {
        form_->eDiameter2->setText("3000");
        edit->setText("468.75");
    }
    // Taken after the values above are filled in, so that any difference later is due to the key.
    const QString before = edit->text();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), before); // the key is no character in the field
    const QString shown = page == 0   ? form_->Memo1->toPlainText()
                          : page == 1 ? form_->eFd2->text()
                                      : form_->Memo3->toPlainText();
    // Splitting first makes this a comparison of whole lines: "0.40" must be the full content of
    // the field, and not a part of a longer number.
    QVERIFY2(shown.split('\n').contains(line), qPrintable(shown.left(200)));
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestUsability::altKeysPressButtons()
{
    // Alt with the caption's first letter, on a Russian layout or the same key on a Latin one.
    form_->eFreq->setFocus();
    // Sent to the window and not to the button, so it is the key's assignment that has to find the
    // button.
    QTest::keyClick(form_, Qt::Key_D, Qt::AltModifier);
    QVERIFY(form_->Memo1->toPlainText().contains("Длина ребра"));
    // The caption stays free of an ampersand, and the key is told in the tool tip.
    QCOMPARE(form_->bCalc1->text(), "Вычислить");
    QVERIFY(form_->bCalc1->toolTip().contains("Alt+D"));
    // The same keys now have to act on the page in front and fill the other report.
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->eMHz->setFocus();
    QTest::keyClick(form_, Qt::Key_D, Qt::AltModifier);
    QVERIFY(form_->Memo3->toPlainText().contains("G/T = -1.01"));
}

void TestUsability::theKeysLetterIsUnderlined_data()
{
    QTest::addColumn<QString>("button");
    // The ampersand marks the letter Qt underlines. A caption without one stands for a button with
    // no underline.
    QTest::addColumn<QString>("drawnAs"); // a plain button drawn the same way
    QTest::newRow("first letter") << "bCalc1"
                                  << "&Вычислить";
    QTest::newRow("a later letter") << "bOffset"
                                    << "О&фсет…";
    QTest::newRow("a small letter for a capital key") << "bStation"
                                                      << "С&танция…";
    QTest::newRow("a Latin key") << "bCalc4"
                                 << "&OK";
    // The caption has no letter that matches the key, so nothing may be underlined.
    QTest::newRow("no letter of the key") << "bCalc2"
                                          << "OK";
}

void TestUsability::theKeysLetterIsUnderlined()
{
    QFETCH(QString, button);
    QFETCH(QString, drawnAs);
    auto *shown = form_->findChild<QPushButton *>(button);
    QVERIFY(shown);
    // Climbs from the button to the window. A tab widget keeps its pages in an inner stack, so a
    // page's grandparent is the tab widget itself. Each one met on the way is turned to the page
    // holding the button, which covers tabs within tabs.
    for (QWidget *page = shown; page->parentWidget(); page = page->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(page);
    QTRY_VERIFY(shown->isVisible());
    form_->PageControl1->setFocus(); // no focus frame on either
    // Under the same parent it inherits the same font, palette and style, so only the caption can
    // make a difference.
    QPushButton plain(drawnAs, shown->parentWidget());
    // Setting a caption with an ampersand also gives the button that Alt key. Taking it away keeps
    // the key from being claimed twice, and the underline is still drawn.
    plain.setShortcut(QKeySequence());
    plain.setGeometry(shown->geometry());
    plain.show();
    // Pictures are compared because the caption itself carries no mark: the underline exists only
    // on screen.
    const QImage drawn = shown->grab().toImage();
    QCOMPARE(drawn, plain.grab().toImage());
    plain.setText(QString(drawnAs).remove('&'));
    // The counter-check. Without the mark the picture must differ, or the first comparison would
    // have passed with no underline drawn on either button. For a caption that had no mark it must
    // stay equal.
    QCOMPARE(drawn == plain.grab().toImage(), !drawnAs.contains('&'));
    QCOMPARE(shown->text(), QString(drawnAs).remove('&'));
}

void TestUsability::enterInTheSeriesTableAddsNothing()
{
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->bSeries->click();
    SeriesWindow *series = opened<SeriesWindow>();
    QVERIFY(series);
    // Keys should reach a window that is on screen, as they do for the user.
    QVERIFY(QTest::qWaitForWindowExposed(series));
    series->addButton->click();
    QCOMPARE(series->table->rowCount(), 1);
    series->table->setFocus();
    series->table->setCurrentCell(0, 2);
    // In a dialog Enter can press a default button. If that were the one that adds a reading, the
    // table would have two rows afterwards.
    QTest::keyClick(series->table, Qt::Key_Return);
    // Leaves a cell editor, should Enter have opened one; the row count has to hold after both
    // keys.
    QTest::keyClick(series->table, Qt::Key_Escape, Qt::NoModifier);
    QCOMPARE(series->table->rowCount(), 1);
}

void TestUsability::noBrowserSaysWhereToGo()
{
    // A browser that opens nothing: the address is offered to copy.
    form_->setBrowser([](const QUrl &, QObject *, std::function<void()> failed) { failed(); });
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->eWebUrl->setText("https://example.net/flux.txt");
    form_->bOpenUrl->click();
    // The address is the one typed in the field, on a line of its own so that it can be selected
    // and copied.
    QCOMPARE(dialogs_.shown,
             QStringList({"message: ブラウザーを開けませんでした。このアドレスをコピーしてブラウザーで開いてください:\n"
                          "https://example.net/flux.txt"}));
}

void TestUsability::theLooseCaptionOpensTheFluxPage()
{
    QStringList opened;
    // Records the address instead of starting a browser, and never reports a failure, so no box is
    // due.
    form_->setBrowser(
        [&opened](const QUrl &address, QObject *, std::function<void()>) { opened << address.toString(); });
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    form_->eWebUrl->setText("https://example.net/flux.txt");
    // The caption is a plain label, so a mouse click at its centre is sent and not a button's
    // click().
    QTest::mouseClick(form_->Lavel1, Qt::LeftButton);
    QCOMPARE(opened, QStringList{"https://example.net/flux.txt"});
    QCOMPARE(form_->Lavel1->text(), "Перейти");
}

void TestUsability::aboutBox()
{
    form_->PageControl1->setCurrentWidget(form_->TabSheet3);
    form_->bAbout->click();
    QCOMPARE(dialogs_.shown.size(), 1);
    const QString text = dialogs_.shown.first();
    // The macro is a string literal joined at compile time, so the version expected is always the
    // one of this build.
    QVERIFY(text.startsWith("message: Zorvan " ZORVAN_VERSION "\n"));
    QVERIFY(text.contains("GPL-3.0-or-later"));
    // Both paths lie under the temporary directory, which shows that the box names the files in
    // use and not fixed places.
    QVERIFY(text.contains("設定: " + dir_->filePath("config/zorvan/Quenlo.ini")));
    QVERIFY(text.contains("測定記録: " + dir_->filePath("data/zorvan/measurements.sqlite")));
}

void TestUsability::profileWindowSavesItsPicture()
{
    // Calculated first, so that there is a design to draw. Triggering a disabled action does
    // nothing, and the missing window would be caught below.
    form_->bCalc1->click();
    QMenu *menu = form_->createReportMenu();
    for (QAction *action : menu->actions()) {
        if (action->text() == "Показать профиль…")
            action->trigger();
    }
    // The menu belongs to the caller. The profile window is a child of the form and stays.
    delete menu;
    ProfileWindow *profile = opened<ProfileWindow>();
    QVERIFY(profile);
    // The name is given without an extension; the file looked for afterwards ends in .png, so the
    // window has to add it.
    dialogs_.savePath = dir_->filePath("profile");
    profile->saveButton->click();
    // An image that cannot be loaded has size 0 × 0, so this also proves that the file is there
    // and readable.
    QCOMPARE(QImage(dir_->filePath("profile.png")).size(), QSize(960, 640));
}

void TestUsability::lastFolder()
{
    LastFolder folder;
    // With nothing remembered yet, the suggestion falls back to the home folder.
    QCOMPARE(folder.suggest("rib.pdf"), QDir::home().filePath("rib.pdf"));
    // A file is handed over, but only its folder counts: the next suggestion joins that folder
    // with the new name.
    folder.remember(dir_->filePath("rib.csv"));
    QCOMPARE(folder.suggest("rib.pdf"), dir_->filePath("rib.pdf"));
    // A cancelled dialog gives an empty path, which must not wipe out the folder already known.
    folder.remember(QString()); // a cancel
    QCOMPARE(folder.folder(), dir_->path());
}

void TestUsability::feedWindowKeepsItsValues()
{
    form_->bFeed->click();
    FeedWindow *feed = opened<FeedWindow>();
    feed->feedBy->setCurrentIndex(1);
    feed->feedValue->setText("70");
    feed->blockage->setText("300");
    feed->rms->setText("1");
    feed->close();
    // The old window must be destroyed first, or the values would be read from it and prove
    // nothing.
    QTRY_VERIFY(!opened<FeedWindow>());
    form_->bFeed->click();
    feed = opened<FeedWindow>();
    QCOMPARE(feed->feedBy->currentIndex(), 1);
    QCOMPARE(feed->feedValue->text(), "70");
    QCOMPARE(feed->blockage->text(), "300");
    QCOMPARE(feed->rms->text(), "1");
    // The restored values have to reach the calculation too: the result contains the line on
    // blockage without any further typing.
    QVERIFY(feed->resultLines().join('\n').contains("Затенение"));
}

void TestUsability::aTotalOfZeroIsNotUsed()
{
    // A surface error of a wavelength leaves nothing: "В расчёт" has nothing to put in.
    form_->bFeed->click();
    FeedWindow *feed = opened<FeedWindow>();
    // Checked beforehand, so that the button being disabled later is the effect of the surface
    // error alone.
    QVERIFY(feed->useButton->isEnabled());
    feed->rms->setText("100");
    // The total as shown, rounded to one decimal. The button goes by a result that would read 0.0,
    // although a result does exist.
    QVERIFY(feed->resultLines().contains("Итого КИП 0.0 %"));
    QVERIFY(!feed->useButton->isEnabled());
}

void TestUsability::fluxWindowKeepsItsList()
{
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    QMenu *menu = form_->createSolarFluxMenu();
    // The entry that opens the window is taken by its place, the last in the menu.
    menu->actions().last()->trigger();
    delete menu;
    FluxWindow *flux = opened<FluxWindow>();
    QVERIFY(flux);
    // The scripted answer to the file dialog, set before the button that asks for it.
    dialogs_.openPath = QStringLiteral(ZORVAN_TEST_DATA "/solar_radio_flux-2025-02-22.txt");
    flux->openButton->click();
    // Path and time of issue both appear, so the user can tell which list is in use.
    QCOMPARE(flux->sourceLabel->text(), "Список: " + dialogs_.openPath + ", выпуск 0152 UTC 22 Feb 2025");
    // The longer line widens the window, as far as the screen allows, rather than scrolling it sideways.
    const int room = flux->screen()->availableGeometry().width();
    const QScrollArea *area = flux->findChild<QScrollArea *>();
    // Passes in either of two cases: the content fits the visible part, or the window is already
    // as wide as the screen and may scroll.
    QTRY_VERIFY(area->widget()->minimumSizeHint().width() <= area->viewport()->width() || flux->width() >= room);
    const int days = flux->days->count();
    flux->close();
    QTRY_VERIFY(!opened<FluxWindow>());
    menu = form_->createSolarFluxMenu();
    menu->actions().last()->trigger();
    delete menu;
    flux = opened<FluxWindow>();
    QCOMPARE(flux->days->count(), days);
    // The name of the source comes back along with the days, without the file being chosen again.
    QCOMPARE(flux->sourceLabel->text(), "Список: " + dialogs_.openPath + ", выпуск 0152 UTC 22 Feb 2025");
}

void TestUsability::everyToolWindowFitsTheScreen_data()
{
    QTest::addColumn<QString>("button");
    // Matched against the button's text as set, so the ampersand has to be written in the row as
    // well.
    QTest::addColumn<QString>("then"); // a button of the window it opens, that opens the one checked
    for (const char *button :
         {"bBudget", "bSeries", "bLog", "bNoise", "bRotator", "bMeasure", "bFeed", "bOffset", "bFitPoints", "bStation"})
        QTest::newRow(button) << QString::fromLatin1(button) << QString();
    QTest::newRow("the moon, from the budget") << "bBudget"
                                               << "&Луна…";
    // An empty button name selects the way through the menu.
    QTest::newRow("the flux, from the field's menu") << QString() << QString();
}

void TestUsability::everyToolWindowFitsTheScreen()
{
    // The offscreen screen is 800 × 600, smaller than most windows' content: each opens within it,
    // and shrinks to it, its content scrolling.
    QFETCH(QString, button);
    QFETCH(QString, then);
    if (button.isEmpty()) {
        QMenu *menu = form_->createSolarFluxMenu();
        menu->actions().last()->trigger();
        delete menu;
    } else {
        form_->findChild<QPushButton *>(button)->click();
    }
    // Each row has its own form, so the one dialog below it is the window just opened.
    QDialog *window = form_->findChildren<QDialog *>().value(0);
    QVERIFY(window);
    if (!then.isEmpty()) {
        const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
        const auto next = std::find_if(buttons.begin(), buttons.end(), [&](auto *b) { return b->text() == then; });
        // Checked before the iterator is used: at the end there is no button to click.
        QVERIFY(next != buttons.end());
        (*next)->click();
        // The second window is a child of the first, so the search goes on from there.
        window = window->findChildren<QDialog *>().value(0);
        QVERIFY(window);
    }
    // The part of the screen windows may use, read from the platform so that no size is fixed in
    // the test.
    const QSize room = form_->screen()->availableGeometry().size();
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QString("%1 × %2").arg(window->width()).arg(window->height())));
    // Qt holds a window to both limits, so the larger of each dimension counts: a hint of 300 ×
    // 200 with a minimum of 400 × 100 makes 400 × 200.
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    QVERIFY2(smallest.width() <= room.width() && smallest.height() <= room.height(),
             qPrintable(QString("at least %1 × %2").arg(smallest.width()).arg(smallest.height())));
    window->close();
}

void TestUsability::shortReportsStayWholeAtTheSmallestSize_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("the feed window") << "bFeed";
    QTest::newRow("the station budget") << "bBudget";
}

void TestUsability::shortReportsStayWholeAtTheSmallestSize()
{
    QFETCH(QString, button);
    form_->findChild<QPushButton *>(button)->click();
    QDialog *window = form_->findChildren<QDialog *>().value(0);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Far below any minimum, so the window stops at the smallest size its layout allows.
    window->resize(1, 1);
    auto *report = window->findChild<QPlainTextEdit *>();
    // The new size may take effect later, so this waits until the window has become narrower than
    // the screen.
    QTRY_VERIFY(window->width() < 800);
    // At least seven lines of text: an empty box would need no scroll bars either and would pass
    // the next checks.
    QVERIFY(report->toPlainText().count('\n') >= 6);
    // A maximum of 0 means there is nothing to scroll to, so the longest line fits; the next check
    // says the same for the height.
    QCOMPARE(report->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(report->verticalScrollBar()->maximum(), 0);
    // and the window, at its smallest, shows the box whole, not scrolled away
    QVERIFY(window->rect().contains(QRect(report->mapTo(window, QPoint(0, 0)), report->size())));
    window->close();
}

QTEST_MAIN(TestUsability)
#include "tst_usability.moc"

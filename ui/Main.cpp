// The main window: start-up state, the show handler, the handlers of the calculation buttons.
#include "ui/Main.h"

#include "calc/existingdish.h"
#include "calc/fluxinterpolation.h"
#include "calc/sunnoise.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "fetch/keptcopy.h"
#include "settings/fluxaddresses.h"
#include "settings/inifile.h"
#include "settings/settingslocation.h"
#include "settings/stationsettings.h"
#include "ui/dialogs.h"
#include "ui/enterpressesbutton.h"
#include "ui/formlayout.h"
#include "ui/keypressfilter.h"
#include "ui/stationdialog.h"
#include "ui/memofill.h"
#include "ui/memotext.h"
#include "ui/keyboardaccess.h"
#include "ui/reportbox.h"
#include "ui/sessionkept.h"
#include "ui/abouttext.h"
#include "ui/theorytext.h"
#include "ui/qttexts.h"
#include "ui/toolwindows.h"
#include "ui/weblinks.h"
#include "ui_Main.h"

#include <QClipboard>
#include <QDialog>
#include <QCloseEvent>
#include <QMenu>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Builds the main window and joins its buttons to the calculations, the browser and the tool
// windows. A press goes through onClick and guarded to its handler, which reads the fields as text
// and hands them to a calculation; the outcome is either a CheckMessage for a dialog or a result
// for the page. Tool windows are fetched through windows() at first need and get callbacks that
// read or fill the page, together with session state in kept_, which has to outlive them. Station
// settings are read from the file again at each use, and currentRecord joins them with the clock
// and the flux source.
std::string textOf(const QLineEdit *field)
{
    return field->text().toStdString();
}

// Each call makes a new IniFile, so a handler works from the file as it is at that press and no
// object is held between reads and writes.
IniFile settingsFile()
{
    return IniFile(settingsFilePath(SettingsFileName));
}

// The whole report, selected and on the clipboard as plain text; an empty box copies nothing.
void copyReport(MemoFill *report)
{
    // A fill may still have lines to add; without this the selection and the copied text could
    // stop partway through the report.
    report->finish();
    QPlainTextEdit *memo = report->memo();
    memo->selectAll();
    const QString text = memoText(memo);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

} // namespace

// math_ is built on this object in the constructor, so errors met while calculating come here,
// apart from the CheckMessage a calculation returns for a field it refuses.
void TForm1::MathErrorBox::mathError(const MathError &error)
{
    dialogs_.showMathError(QString::fromStdString(error.text()));
}

// The order matters: the widgets exist after setupUi, the member pointers are filled next, and the
// fills, key filters, clicks and shortcuts all use those pointers. The source of the tool windows
// is stored here without being called, so building the form does not by itself fetch them.
TForm1::TForm1(Dialogs &dialogs, ToolWindowsSource windows, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowSystemMenuHint),
      form_(std::make_unique<Ui::TForm1>()),
      dialogs_(dialogs),
      windowsSource_(windows),
      mathErrorBox_(dialogs),
      math_(mathErrorBox_),
      keyFilter_(new KeyPressFilter(this)),
      outputs_(dialogs, math_, windows, this),
      kept_(std::make_unique<SessionKept>())
{
    // The icon lives in this static library, whose resources the linker would otherwise drop.
    Q_INIT_RESOURCE(zorvan);
    setFont(windowFont());
    form_->setupUi(this);
    // The results' captions as the command line prints them, from one place.
    const ExistingDishCaptions &captions = kExistingDishCaptions;
    form_->Label12->setText(QString::fromUtf8(captions.fd.caption));
    form_->Label13->setText(QString::fromUtf8(captions.focus.caption));
    form_->Label18->setText(QString::fromUtf8(captions.focus.unit));
    form_->Label17->setText(QString::fromUtf8(captions.apertureAngle.caption));
    form_->Label19->setText(QString::fromUtf8(captions.apertureAngle.unit));
    form_->Label20->setText(QString::fromUtf8(captions.edgeLoss.caption));
    form_->db->setText(QString::fromUtf8(captions.edgeLoss.unit));
    // These are borrowed pointers: the widgets belong to the form through Qt's parent tree, so
    // nothing here deletes them one by one.
    PageControl1 = form_->PageControl1;
    PageControl2 = form_->PageControl2;
    TabSheet1 = form_->TabSheet1;
    TabSheet2 = form_->TabSheet2;
    TabSheet3 = form_->TabSheet3;
    TabSheet4 = form_->TabSheet4;
    TabSheet5 = form_->TabSheet5;
    TabSheet6 = form_->TabSheet6;
    eFreq = form_->eFreq;
    eDiameter = form_->eDiameter;
    eKouritsu = form_->eKouritsu;
    eFd = form_->eFd;
    eStep = form_->eStep;
    bCalc1 = form_->bCalc1;
    bFeed = form_->bFeed;
    Memo1 = form_->Memo1;
    bCopy = form_->bCopy;
    eDiameter2 = form_->eDiameter2;
    eDepth2 = form_->eDepth2;
    bCalc2 = form_->bCalc2;
    bFitPoints = form_->bFitPoints;
    bOffset = form_->bOffset;
    eFd2 = form_->eFd2;
    eFocus2 = form_->eFocus2;
    eKaikouKaku = form_->eKaikouKaku;
    ePassLoss = form_->ePassLoss;
    Memo3 = form_->Memo3;
    eWebUrl = form_->eWebUrl;
    bOpenUrl = form_->bOpenUrl;
    eSolarFlux = form_->eSolarFlux;
    bSaveUrl = form_->bSaveUrl;
    bStation = form_->bStation;
    bSeries = form_->bSeries;
    bLog = form_->bLog;
    bBudget = form_->bBudget;
    bCopy2 = form_->bCopy2;
    eMHz = form_->eMHz;
    bCalc3 = form_->bCalc3;
    bNoise = form_->bNoise;
    bRotator = form_->bRotator;
    bMeasure = form_->bMeasure;
    eCold = form_->eCold;
    eSun = form_->eSun;
    eSunDb = form_->eSunDb;
    bCalc4 = form_->bCalc4;
    Memo2 = form_->Memo2;
    bHomePage = form_->bHomePage;
    bAbout = form_->bAbout;
    Lavel1 = form_->Lavel1;
    Image1 = form_->Image1;
    // Before the fills, so that a copy sees the whole report they put in first.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new ReportCopy(Memo1);
    makeReportBox(Memo3);
    Memo1Fill = new MemoFill(Memo1);
    Memo3Fill = new MemoFill(Memo3);
    setWindowIcon(QIcon(QStringLiteral(":/icons/zorvan.png")));
    fitLayoutToFont(this);

    // Centres the form, so its size must be settled by now. On a screen 1920 wide starting at 0, a
    // form 800 wide goes to x = 560. One larger than the screen gets an offset of 0, which keeps
    // its top left corner in view. With no primary screen the position is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }

    // These fields take digits and one decimal point; the flux field below takes digits alone. The
    // address field gets no filter.
    for (QLineEdit *field : {eFreq, eDiameter, eKouritsu, eFd, eStep, eDiameter2, eDepth2, eMHz, eSun, eCold, eSunDb})
        keyFilter_->attach(field, &TForm1::eFreqKeyPress);
    keyFilter_->attach(eSolarFlux, &TForm1::eSolarFluxKeyPress);
    // A field cut at the widget's default 32767 characters would read a long pasted text
    // otherwise than the command line does.
    for (QLineEdit *field :
         {eFreq, eDiameter, eKouritsu, eFd, eStep, eDiameter2, eDepth2, eMHz, eSun, eCold, eSunDb, eSolarFlux})
        field->setMaxLength(std::numeric_limits<int>::max());

    onClick(bCalc1, &TForm1::bCalc1Click);
    onClick(bCalc2, &TForm1::bCalc2Click);
    onClick(bCalc3, &TForm1::bCalc3Click);
    onClick(bCalc4, &TForm1::bCalc4Click);
    onClick(bCopy, &TForm1::bCopyClick);
    onClick(bCopy2, &TForm1::bCopy2Click);
    onClick(bOpenUrl, &TForm1::bOpenUrlClick);
    onClick(bHomePage, &TForm1::bHomePageClick);
    onClick(bAbout, &TForm1::bAboutClick);
    onClick(bSaveUrl, &TForm1::bSaveUrlClick);
    onClick(bStation, &TForm1::bStationClick);
    onClick(bFitPoints, &TForm1::bFitPointsClick);
    onClick(bFeed, &TForm1::bFeedClick);
    onClick(bOffset, &TForm1::bOffsetClick);
    onClick(bSeries, &TForm1::bSeriesClick);
    onClick(bLog, &TForm1::bLogClick);
    onClick(bBudget, &TForm1::bBudgetClick);
    onClick(bNoise, &TForm1::bNoiseClick);
    onClick(bRotator, &TForm1::bRotatorClick);
    onClick(bMeasure, &TForm1::bMeasureClick);
    // A figure typed by hand has no source to name.
    connect(eSolarFlux, &QLineEdit::textEdited, this, [this] { fluxSource_.reset(); });

    new EnterPressesButton(this);
    // Enter in a page's last field runs the page; Alt with a caption's letter, in either
    // keyboard layout, presses a button, its caption as it is.
    new EnterRunsButton(eStep, bCalc1);
    new EnterRunsButton(eDepth2, bCalc2);
    new EnterRunsButton(eCold, bCalc3);
    new EnterRunsButton(eSunDb, bCalc4);
    // Each row pairs a Cyrillic letter with the Latin character on the same physical key, as В
    // with D, so the shortcut works whichever layout is active. The same keys serve different
    // buttons on different pages, Alt+В being the calculation on three of them, so a new row must
    // avoid the keys already taken on its own page.
    const struct
    {
        QPushButton *button;
        QWidget *page;
        QStringList keys;
    } shortcuts[] = {
        {bCalc1, TabSheet1, {"Alt+В", "Alt+D"}},     {bCopy, TabSheet1, {"Alt+К", "Alt+R"}},
        {bFeed, TabSheet1, {"Alt+О", "Alt+J"}},      {bCalc2, TabSheet2, {"Alt+В", "Alt+D"}},
        {bFitPoints, TabSheet2, {"Alt+Т", "Alt+N"}}, {bOffset, TabSheet2, {"Alt+Ф", "Alt+A"}},
        {bCalc3, TabSheet4, {"Alt+В", "Alt+D"}},     {bCalc4, TabSheet4, {"Alt+O", "Alt+Щ"}},
        {bCopy2, TabSheet4, {"Alt+К", "Alt+R"}},     {bOpenUrl, TabSheet4, {"Alt+П", "Alt+G"}},
        {bSaveUrl, TabSheet4, {"Alt+С", "Alt+C"}},   {bStation, TabSheet4, {"Alt+Т", "Alt+N"}},
        {bSeries, TabSheet4, {"Alt+Е", "Alt+T"}},    {bLog, TabSheet4, {"Alt+Ж", "Alt+;"}},
        {bBudget, TabSheet4, {"Alt+Б", "Alt+,"}},    {bNoise, TabSheet4, {"Alt+Ш", "Alt+I"}},
        {bRotator, TabSheet4, {"Alt+Р", "Alt+H"}},   {bHomePage, TabSheet3, {"Alt+Д", "Alt+L"}},
        {bAbout, TabSheet3, {"Alt+П", "Alt+G"}},     {bMeasure, TabSheet4, {"Alt+И", "Alt+B"}},
    };
    for (const auto &shortcut : shortcuts) {
        pressOnKeys(shortcut.button, shortcut.page, shortcut.keys);
        shortcut.button->setToolTip(shortcut.keys.join(QStringLiteral(", ")));
    }
    // The loose caption under the G/T report opens the flux page, as the button above does.
    Lavel1->setCursor(Qt::PointingHandCursor);
    Lavel1->setToolTip(QStringLiteral("ソーラーフラックスのページを開きます"));
    // A label's click does not pass through onClick, so the guard against escaping exceptions is
    // put on here.
    new ClickRuns(Lavel1, [this] { guarded([this] { bOpenUrlClick(); }); });
    // The help text goes in unselected the first time its page is shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Acts on the first visit alone: a new cursor stands at the start of the text with no
        // selection, and setting it again later would throw away the reader's place.
        if (PageControl1->widget(index) != TabSheet3 || theoryShown_)
            return;
        theoryShown_ = true;
        Memo2->setTextCursor(QTextCursor(Memo2->document()));
    });

    // A scroll area reports the menu position in its viewport's coordinates, a line edit in its
    // own. That is why the area to map from is passed separately from the widget.
    onContextMenu(Memo1, Memo1->viewport(), &TForm1::createReportMenu);
    onContextMenu(eSolarFlux, eSolarFlux, &TForm1::createSolarFluxMenu);
}

// Left to ~QWidget, the dialogs would be deleted after this class's members, kept_ among them,
// were already gone. Direct children are enough: a dialog opened over another dialog is deleted by
// its parent, and listing it here too would delete it twice.
TForm1::~TForm1()
{
    // The tool windows go first: what they keep for the session is the form's, and they keep it
    // as they close.
    qDeleteAll(findChildren<QDialog *>(Qt::FindDirectChildrenOnly));
}

void TForm1::onContextMenu(QWidget *widget, QWidget *area, QMenu *(TForm1::*create)())
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, area, create](const QPoint &at) {
        // The menu is built anew for each request, so its entries fit the moment. popup returns at
        // once, so the menu cannot be a local object; it deletes itself when closed.
        QMenu *menu = (this->*create)();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(area->mapToGlobal(at));
    });
}

// The one way a button reaches its handler, so a handler may throw and the user sees a dialog.
void TForm1::onClick(QPushButton *button, void (TForm1::*handler)())
{
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

QMenu *TForm1::createReportMenu()
{
    // Its "select all" and "copy" take the whole report.
    Memo1Fill->finish();
    QMenu *menu = reportContextMenu(Memo1);
    russianStandardEntries(menu, "QWidgetTextControl");
    // The outputs run later, from the menu's own actions, so they are handed guarded as their
    // runner and their exceptions end in a dialog too.
    outputs_.addTo(menu, [this](const std::function<void()> &output) { guarded(output); });
    return menu;
}

QMenu *TForm1::createSolarFluxMenu()
{
    QMenu *menu = eSolarFlux->createStandardContextMenu();
    russianStandardEntries(menu, "QLineEdit");
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Солнечный поток на частоте…")), &QAction::triggered, menu,
            [this] { guarded([this] { showSolarFluxWindow(); }); });
    return menu;
}

// Opens the flux window for the frequency on the G/T page. A frequency that cannot be read gives a
// message and no window; mhz is used after that check has passed.
void TForm1::showSolarFluxWindow()
{
    Double mhz;
    if (const std::optional<CheckMessage> problem = readFluxFrequency(textOf(eMHz), mhz)) {
        dialogs_.showMessage(QString::fromStdString(problem->text));
        return;
    }
    // The feed first, then the list the page shows; a good download is kept for a day the
    // service is down.
    FluxWindow::Sources sources;
    // The list address comes from the field as it stands, so an edited address is tried even
    // before it is saved; the feed address comes from the settings file.
    sources.addresses = {readFluxAddresses(settingsFile()).feed, eWebUrl->text().toStdString()};
    sources.measurement = unixSeconds(clock_());
    try {
        sources.keptFolder = keptCopyFolder();
    } catch (const Exception &) {
        // No home folder: nothing is kept, the download still works.
    }
    windows().windows.showFlux(
        dialogs_, std::move(sources), mhz.value(),
        [this](int flux, const FluxSource &source) {
            // The text and its source are set together, so that the next report names the source
            // that belongs to the figure shown.
            eSolarFlux->setText(QString::fromStdString(std::to_string(flux)));
            fluxSource_ = source;
        },
        kept_->fluxList, this);
}

// Fetches the tool windows at the first call and keeps the pointer. A null windows_ also tells
// closeEvent that there is nobody to ask, and calling this during start-up would load the module
// that the start is meant to do without. Opening a web address comes through here as well, for its
// address rules.
const ToolWindows &TForm1::windows()
{
    if (!windows_)
        windows_ = &windowsSource_();
    return *windows_;
}

// Runs a handler and turns what it throws into an error dialog. The program's own Exception gets
// its text from defaultErrorText, other standard exceptions from what(). Work the handler did
// before the throw is not undone.
void TForm1::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    } catch (const std::exception &error) {
        // Nothing may escape into the event loop.
        dialogs_.showError(QString::fromLocal8Bit(error.what()));
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Show events come again each time the form is hidden and shown. Without this flag a later one
    // would go back to the first page and replace an address the user had typed with the one in
    // the settings.
    shown_ = true;
    guarded([this] { FormShow(); });
}

// An open tool window can refuse, for which the event is ignored and the form stays as it is.
void TForm1::closeEvent(QCloseEvent *event)
{
    // No tool window has opened where there is none to ask.
    if (windows_ && !windows_->windows.mayClose(this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::FormShow()
{
    setWindowTitle(QStringLiteral("Zorvan  ver" ZORVAN_VERSION));
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    setMemoText(Memo2, QString::fromUtf8(TheoryText) + QString::fromUtf8(WindowsHelpText));
    LoadUrl();
}

void TForm1::LoadUrl()
{
    const FluxAddresses addresses = readFluxAddresses(settingsFile());
    eWebUrl->setText(QString::fromStdString(addresses.list));
    // Said once the window is on the screen, so that the box has a window to stand over.
    if (!addresses.notice.empty())
        QTimer::singleShot(0, this,
                           [this, notice = QString::fromStdString(addresses.notice)] { dialogs_.showMessage(notice); });
}

// Stores the address as typed, without checking it; whether it can be opened is decided when the
// button is pressed.
void TForm1::SaveUrl()
{
    IniFile file = settingsFile();
    file.writeString("URL", "SOLAR_FLUX", eWebUrl->text().toStdString());
}

void TForm1::bSaveUrlClick()
{
    SaveUrl();
}

void TForm1::bCopyClick()
{
    copyReport(Memo1Fill);
}

void TForm1::bCopy2Click()
{
    copyReport(Memo3Fill);
}

void TForm1::bOpenUrlClick()
{
    const std::optional<std::string> address = windows().links.webAddress(eWebUrl->text().toStdString());
    openInBrowser(address ? std::optional(QUrl(QString::fromStdString(*address))) : std::nullopt, eWebUrl->text());
}

void TForm1::bHomePageClick()
{
    openInBrowser(homePageAddress(QCoreApplication::applicationDirPath()), QStringLiteral("ホームページ"));
}

void TForm1::openInBrowser(const std::optional<QUrl> &address, const QString &what)
{
    // Only http and https leave the program; another text opens nothing, as it always has.
    if (!address) {
        // The label decides the case, so it has to stay the same, character for character, as the
        // one bHomePageClick passes. A missing home page is reported; a refused web address is
        // passed over in silence.
        if (what == QStringLiteral("ホームページ"))
            dialogs_.showMessage(QStringLiteral("ホームページのファイルがプログラムと一緒にありません"));
        return;
    }
    // The failure can be reported after this method has returned, so the address is copied into
    // the callback as text and not taken from the parameter.
    browser_(*address, this, [this, shown = address->toString()] {
        dialogs_.showMessage(
            QStringLiteral("ブラウザーを開けませんでした。このアドレスをコピーしてブラウザーで開いてください:\n")
            + shown);
    });
}

void TForm1::bAboutClick()
{
    dialogs_.showMessage(aboutText());
}

// Decides on one key press: backspace, digits and a first decimal point pass, and anything else is
// swallowed by setting key to null. A point typed into "1296" is accepted, a second one typed into
// "12.5" is not.
void TForm1::eFreqKeyPress(const QString &senderText, QChar &key)
{
    if (key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    if (key == QLatin1Char('.') && !senderText.contains(QLatin1Char('.')))
        return;
    key = QChar();
}

// Whole numbers only, matching the integer that the flux window and the log put into this field.
void TForm1::eSolarFluxKeyPress(const QString &, QChar &key)
{
    if (key == QChar(8) || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        return;
    key = QChar();
}

// Runs the design from the page's five fields. When a field is refused, the method returns before
// touching the report or outputs_, so both still belong to the last design that worked.
void TForm1::bCalc1Click()
{
    const DesignFields fields{textOf(eFreq), textOf(eDiameter), textOf(eKouritsu), textOf(eFd), textOf(eStep)};
    const Outcome<ReportLines> outcome = design_.run(fields, math_);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    Memo1Fill->setLines(std::get<ReportLines>(outcome));
    // Has to follow a successful run, since the rib design is read from design_ and must match the
    // report just shown.
    outputs_.setDesign(design_.ribDesign());
}

void TForm1::bCalc2Click()
{
    const Outcome<ExistingDishResult> outcome = calculateExistingDish({textOf(eDiameter2), textOf(eDepth2)}, math_);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    // The four results are written together after the check, so a refused entry leaves the earlier
    // set whole and not a mixture of two dishes.
    const ExistingDishResult &result = std::get<ExistingDishResult>(outcome);
    eFd2->setText(QString::fromStdString(result.fd));
    eFocus2->setText(QString::fromStdString(result.focus));
    eKaikouKaku->setText(QString::fromStdString(result.apertureAngle));
    ePassLoss->setText(QString::fromStdString(result.edgeLoss));
}

void TForm1::bCalc3Click()
{
    const SunNoiseVoltsFields fields{{textOf(eSolarFlux), textOf(eMHz)}, textOf(eSun), textOf(eCold)};
    showGtReport(gtFromVolts(fields, math_));
}

void TForm1::bCalc4Click()
{
    const SunNoiseDecibelsFields fields{{textOf(eSolarFlux), textOf(eMHz)}, textOf(eSunDb)};
    showGtReport(gtFromDecibels(fields, math_));
}

// The common end of both G/T calculations, from volts and from decibels. The station, time and
// flux source are gathered here, at the moment of the report.
void TForm1::showGtReport(const Outcome<GtMeasurement> &outcome)
{
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    const GtMeasurement &measured = std::get<GtMeasurement>(outcome);
    Memo3Fill->setLines(recordedGtReport(measured, currentRecord()));
    // The noise and its frequency are stored as a pair, because the budget window takes both or
    // neither. After a result of 4.14 dB at "1296", a later one that is infinite or not a number
    // leaves that pair in place.
    if (std::isfinite(measured.sunNoiseDb)) {
        lastSunNoiseDb_ = measured.sunNoiseDb;
        lastMeasuredMhz_ = textOf(eMHz);
    }
}

// Gathers what a report states beside its figures. The read functions return a problem or nothing,
// so a negated call means the value was good, and each part is set on its own: a bad locator does
// not cost the record its dish.
GtRecord TForm1::currentRecord() const
{
    GtRecord record;
    record.time = clock_();
    if (fluxSource_)
        record.fluxSource = fluxSourceText(*fluxSource_);
    // A station the file holds but that is no station (edited by hand) is left out.
    const StationSettings station = readStation(settingsFile());
    std::string locator;
    if (!readLocator(station.locator, locator))
        record.locator = locator;
    std::optional<double> dish;
    if (!readDishDiameter(station.dishMm, dish))
        record.dishMm = dish;
    double sunDeg = kRadioSunDegrees;
    if (!readSunSize(station.sunDeg, sunDeg))
        record.sunSizeDeg = sunDeg;
    // The dish's efficiency as the design page has it, or the start value's where that is no figure.
    std::optional<StationReceiver> receiver;
    // The second reading runs when the first reports a problem. An unreadable efficiency is cured
    // by the empty one, while a bad noise figure or loss fails both times and the receiver is left
    // out.
    if (!readReceiver(station.noiseFigureDb, station.lossDb, textOf(eKouritsu), receiver)
        || !readReceiver(station.noiseFigureDb, station.lossDb, {}, receiver))
        record.receiver = receiver;
    std::optional<SkyPosition> coldSky;
    if (!readColdSky(station.coldAzimuth, station.coldElevation, coldSky))
        record.coldSky = coldSky;
    return record;
}

SeriesReading TForm1::currentReading() const
{
    SeriesReading reading;
    // The first tab of PageControl2 is the one with volts; moving the tabs would turn the meaning
    // round. All three texts are taken whichever tab is open.
    reading.volts = PageControl2->currentIndex() == 0;
    reading.sun = textOf(eSun);
    reading.cold = textOf(eCold);
    reading.sunDb = textOf(eSunDb);
    reading.time = isoTime(clock_());
    return reading;
}

void TForm1::bFitPointsClick()
{
    windows().windows.showDishFit(
        dialogs_,
        [this](double diameter, double depth) {
            // The fitted dish, to the hundredth of a millimetre the page's results show.
            eDiameter2->setText(QString::fromStdString(twoDecimals(diameter)));
            eDepth2->setText(QString::fromStdString(twoDecimals(depth)));
            // The recalculation reads the rounded texts just set, so the results agree with the
            // fields on view. The guard around the button press may have ended by the time the
            // window calls back, hence one of its own.
            guarded([this] { bCalc2Click(); });
        },
        kept_->dishPoints, this);
}

void TForm1::bFeedClick()
{
    // The window gets functions and not values, so it reads the page as it is when it asks. The
    // efficiency it finds goes back into the design page's field.
    FeedWindow::Page page{
        [this] {
            FeedFields fields;
            fields.fd = textOf(eFd);
            fields.diameter = textOf(eDiameter);
            fields.mhz = textOf(eFreq);
            return fields;
        },
        [this](const std::string &efficiency) { eKouritsu->setText(QString::fromStdString(efficiency)); },
        PageControl1->tabText(PageControl1->indexOf(TabSheet1)),
    };
    windows().windows.showFeed(dialogs_, std::move(page), kept_->feed, {eFd, eDiameter, eFreq}, this);
}

void TForm1::bOffsetClick()
{
    OffsetWindow::Page page{
        [this] { return textOf(eFreq); },
        [this] { return textOf(eKouritsu); },
        readStation(settingsFile()).locator,
        // The centred dish that subtends what the offset dish does, at the design page's frequency;
        // its efficiency goes back to the offset window, not to the page, whose dish it is not.
        [this](const std::string &fd, const std::string &apertureMm,
               std::function<void(const std::string &efficiency)> use) {
            // The focal ratio and aperture are copied into the function, since the caller's
            // strings may not last as long as the feed window; the frequency is still read from
            // the page. This feed has its own kept state, so it does not overwrite that of the
            // design page's feed.
            FeedWindow::Page feed{
                [this, fd, apertureMm] {
                    FeedFields fields;
                    fields.fd = fd;
                    fields.diameter = apertureMm;
                    fields.mhz = textOf(eFreq);
                    return fields;
                },
                std::move(use),
                QStringLiteral("Офсет"),
            };
            windows().windows.showFeed(dialogs_, std::move(feed), kept_->offsetFeed, {eFreq}, this);
        },
    };
    windows().windows.showOffset(dialogs_, std::move(page), kept_->offset, this);
}

void TForm1::bSeriesClick()
{
    showSeriesWindow(kept_->series.readings, kept_->series.note.toStdString(), std::nullopt, !kept_->series.unsaved);
}

// Opens the series window for readings from the button, the log, the noise window or a
// measurement. With a logged record the window is given that record each time it asks; without one
// it gets the page's current record, time included. saved tells it whether the readings are
// already stored, and loggedId which log entry they came from.
void TForm1::showSeriesWindow(const std::vector<SeriesReading> &readings, const std::string &note,
                              const std::optional<GtRecord> &logged, bool saved, std::optional<long long> loggedId)
{
    SeriesWindow::Page page{
        [this] {
            return SunNoiseFields{textOf(eSolarFlux), textOf(eMHz)};
        },
        [this] { return currentReading(); },
        [this, logged] { return logged ? *logged : currentRecord(); },
    };
    windows().windows.showSeries(dialogs_, math_,
                                 {std::move(page), kept_->series, readings, note,
                                  saved ? SeriesWindow::Readings::Saved : SeriesWindow::Readings::New, loggedId},
                                 this);
}

void TForm1::bLogClick()
{
    windows().windows.showLog(
        dialogs_,
        [this](const LogRecord &record) {
            // The page takes the record's flux and frequency, on which its readings rest.
            char mhz[32];
            // Fifteen significant digits keep an ordinary frequency as it was written: 1296 gives
            // "1296" and 1296.1 gives "1296.1", with no trailing zeros.
            std::snprintf(mhz, sizeof mhz, "%.15g", record.mhz);
            eMHz->setText(QString::fromLatin1(mhz));
            eSolarFlux->setText(QString::fromStdString(std::to_string(record.flux)));
            fluxSource_.reset();
            // The record's own time, place and flux source, not today's: the station's dish and
            // sun size stay the page's, which the log does not keep.
            GtRecord own = currentRecord();
            // A logged time that cannot be read leaves the current time from currentRecord in
            // place.
            own.time = readUtcTime(record.timeUtc).value_or(own.time);
            own.locator = record.locator;
            own.fluxSource = record.fluxSource;
            showSeriesWindow(record.readings, record.note, own, true, record.id);
        },
        this);
}

void TForm1::bBudgetClick()
{
    // The dish of the design page, the receiver of the station, the flux and the last sun noise
    // of the G/T page.
    const StationSettings station = readStation(settingsFile());
    // The frequency of the sun noise measured, where there is one: the prediction is for it.
    BudgetWindow::Start start{lastSunNoiseDb_ ? lastMeasuredMhz_ : textOf(eFreq),
                              textOf(eDiameter),
                              textOf(eKouritsu),
                              station.noiseFigureDb,
                              station.lossDb,
                              textOf(eSolarFlux),
                              lastSunNoiseDb_ ? twoDecimals(*lastSunNoiseDb_) : std::string(),
                              kRadioSunDegrees,
                              station.locator,
                              clock_,
                              &kept_->fields,
                              lastSunNoiseDb_};
    // The start already holds the default size of the sun, which stays when the station's own
    // entry is refused.
    double sunDeg = kRadioSunDegrees;
    if (!readSunSize(station.sunDeg, sunDeg))
        start.sunDiameterDeg = sunDeg;
    windows().windows.showBudget(std::move(start), this);
}

void TForm1::bNoiseClick()
{
    const StationSettings station = readStation(settingsFile());
    NoiseWindow::Page page{
        station.locator,
        station.sunDeg,
        clock_,
        [this](const std::vector<SeriesReading> &readings) { showSeriesWindow(readings, {}, std::nullopt, false); },
        settingsFilePath(SettingsFileName),
        &kept_->fields,
        &kept_->noise,
    };
    windows().windows.showNoise(dialogs_, std::move(page), this);
}

void TForm1::bRotatorClick()
{
    showRotatorWindow(this);
}

void TForm1::bMeasureClick()
{
    // The station's locator, dish and receiver, the G/T page's frequency; the flux read from
    // the page when the run ends.
    const StationSettings station = readStation(settingsFile());
    // The station's entries are handed over as the texts the file holds, unchecked here. They are
    // fixed at the press, so a station changed afterwards reaches the next measurement window and
    // not this one.
    MeasurementFields fields;
    fields.locator = station.locator;
    fields.dish = station.dishMm;
    fields.nf = station.noiseFigureDb;
    fields.loss = station.lossDb;
    fields.freq = textOf(eMHz);
    fields.coldAz = station.coldAzimuth;
    fields.coldEl = station.coldElevation;
    MeasureWindow::Page page{
        fields,
        [this] { return textOf(eSolarFlux); },
        settingsFilePath(SettingsFileName),
        {},
        [this](const std::vector<SeriesReading> &readings, const std::string &note) {
            showSeriesWindow(readings, note, std::nullopt, false);
        },
        &kept_->fields,
    };
    windows().windows.showMeasure(dialogs_, math_, std::move(page), this);
}

// over is the window the rotator belongs to: the form when its button is pressed, the station
// dialog when opened from there.
void TForm1::showRotatorWindow(QWidget *over)
{
    windows().windows.showRotator(
        dialogs_, {readStation(settingsFile()).locator, settingsFilePath(SettingsFileName), clock_, {}, &kept_->fields},
        over);
}

void TForm1::bStationClick()
{
    // The form is the parent and owns the dialog. It blocks the form while open, yet show returns
    // at once, so the rotator callback runs outside this press's guard and brings its own.
    auto *dialog = new StationDialog(
        dialogs_, settingsFilePath(SettingsFileName),
        [this](QWidget *over) { guarded([this, over] { showRotatorWindow(over); }); }, this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

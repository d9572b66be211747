// The main window: four pages of fields, buttons and reports, built from Main.ui.
#pragma once

#include "calc/design.h"
#include "calc/feedefficiency.h"
#include "calc/gtrecord.h"
#include "calc/gtseries.h"
#include "calc/sunnoise.h"
#include "runtime/mathlibrary.h"
#include "settings/settingslocation.h"
#include "ui/buildersoutputs.h"
#include "ui/toolwindowssource.h"
#include "ui/weblinks.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class KeyPressFilter;
class MemoFill;
class QMenu;
struct SessionKept;

// The settings file, in the user's configuration folder.
inline constexpr const char *SettingsFileName = kSettingsFileName;

namespace Ui {
class TForm1;
} // namespace Ui

class QLabel;
class QUrl;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The tool windows come from `windows`, asked when the first of them opens.
    TForm1(Dialogs &dialogs, ToolWindowsSource windows, QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, by the names of the form; the window owns them.
    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *TabSheet6 = nullptr;
    QLineEdit *eFreq = nullptr;
    QLineEdit *eDiameter = nullptr;
    QLineEdit *eKouritsu = nullptr;
    QLineEdit *eFd = nullptr;
    QLineEdit *eStep = nullptr;
    QPushButton *bCalc1 = nullptr;
    QPushButton *bFeed = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *bCopy = nullptr;
    QLineEdit *eDiameter2 = nullptr;
    QLineEdit *eDepth2 = nullptr;
    QPushButton *bCalc2 = nullptr;
    QPushButton *bFitPoints = nullptr;
    QPushButton *bOffset = nullptr;
    QLineEdit *eFd2 = nullptr;
    QLineEdit *eFocus2 = nullptr;
    QLineEdit *eKaikouKaku = nullptr;
    QLineEdit *ePassLoss = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QLineEdit *eWebUrl = nullptr;
    QPushButton *bOpenUrl = nullptr;
    QLineEdit *eSolarFlux = nullptr;
    QPushButton *bSaveUrl = nullptr;
    QPushButton *bStation = nullptr;
    QPushButton *bSeries = nullptr;
    QPushButton *bLog = nullptr;
    QPushButton *bBudget = nullptr;
    QPushButton *bCopy2 = nullptr;
    QLineEdit *eMHz = nullptr;
    QPushButton *bCalc3 = nullptr;
    QPushButton *bNoise = nullptr;
    QPushButton *bRotator = nullptr;
    QPushButton *bMeasure = nullptr;
    QLineEdit *eCold = nullptr;
    QLineEdit *eSun = nullptr;
    QLineEdit *eSunDb = nullptr;
    QPushButton *bCalc4 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *bHomePage = nullptr;
    QPushButton *bAbout = nullptr;
    QLabel *Lavel1 = nullptr;
    QLabel *Image1 = nullptr;
    // What puts the reports into Memo1 and Memo3, a long one by parts.
    MemoFill *Memo1Fill = nullptr;
    MemoFill *Memo3Fill = nullptr;

    // Digits, backspace and one "."; and digits and backspace for the solar flux.
    static void eFreqKeyPress(const QString &senderText, QChar &key);
    static void eSolarFluxKeyPress(const QString &senderText, QChar &key);

    // The design report's context menu: the usual entries and the builder's outputs.
    QMenu *createReportMenu();
    // The solar-flux field's context menu: the usual entries and the flux at the frequency.
    QMenu *createSolarFluxMenu();

    // Where the G/T record takes its time from; the system clock unless set.
    void setClock(std::function<UtcTime()> clock) { clock_ = std::move(clock); }
    // How a web address reaches the browser; the tests' own stands in for it.
    void setBrowser(BrowserOpener browser) { browser_ = std::move(browser); }

protected:
    void showEvent(QShowEvent *event) override;
    // A series not saved to the log is not lost with the window: the user is asked first.
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the math-library error box and lets the calculation go on.
    class MathErrorBox : public MathErrorSink
    {
    public:
        explicit MathErrorBox(Dialogs &dialogs) : dialogs_(dialogs) {}
        void mathError(const MathError &error) override;

    private:
        Dialogs &dialogs_;
    };

    void FormShow();
    void bCalc1Click();
    void bCalc2Click();
    void bCalc3Click();
    void bCalc4Click();
    void bCopyClick();
    void bCopy2Click();
    void bOpenUrlClick();
    void bHomePageClick();
    void bAboutClick();
    // Opens the address in the browser; where none can be started, says so with the address.
    void openInBrowser(const std::optional<QUrl> &address, const QString &what);
    void bSaveUrlClick();
    void bStationClick();
    void bFitPointsClick();
    void bFeedClick();
    void bOffsetClick();
    // The feed window on the page's f/D, diameter and frequency, or on those given.
    void bSeriesClick();
    void bLogClick();
    void bBudgetClick();
    void bNoiseClick();
    void bRotatorClick();
    void bMeasureClick();
    void showRotatorWindow(QWidget *over);
    // Opens the series window, with the readings given or with none; a logged record keeps its
    // own time, station and flux source.
    void showSeriesWindow(const std::vector<SeriesReading> &readings, const std::string &note,
                          const std::optional<GtRecord> &logged, bool saved,
                          std::optional<long long> loggedId = std::nullopt);
    // The record of a measurement made now: the time, the saved station, the flux's source.
    GtRecord currentRecord() const;
    // The page's reading: volts or decibels, by its tab, at the time now.
    SeriesReading currentReading() const;
    // The report of a G/T measurement with its record: time, station, flux source, dish.
    void showGtReport(const Outcome<GtMeasurement> &outcome);
    void LoadUrl();
    void SaveUrl();
    void showSolarFluxWindow();

    // The tool windows, from their source at the first call.
    const ToolWindows &windows();
    // Runs a handler; an exception that leaves it goes to the default error box.
    void guarded(const std::function<void()> &handler);
    void onClick(QPushButton *button, void (TForm1::*handler)());
    // The menu that `create` makes pops up where the user right-clicks in the area.
    void onContextMenu(QWidget *widget, QWidget *area, QMenu *(TForm1::*create)());

    std::unique_ptr<Ui::TForm1> form_; // what uic makes of Main.ui, kept out of this header
    Dialogs &dialogs_;
    ToolWindowsSource windowsSource_;
    const ToolWindows *windows_ = nullptr; // none until a tool window opens
    MathErrorBox mathErrorBox_;
    MathLibrary math_;
    KeyPressFilter *keyFilter_;
    DesignCalculation design_;
    BuildersOutputs outputs_;
    bool shown_ = false;
    bool theoryShown_ = false;
    // Where the flux field's figure came from, until the user types into the field.
    std::optional<FluxSource> fluxSource_;
    std::function<UtcTime()> clock_ = utcNowToTheSecond;
    BrowserOpener browser_ = openAddress;
    // What the tool windows keep for the session: the last flux list, the feed's values, the
    // measured points, the last series not saved.
    std::unique_ptr<SessionKept> kept_;
    // The sun noise of the last G/T report and its frequency, for the budget window; none
    // before the first.
    std::optional<double> lastSunNoiseDb_;
    std::string lastMeasuredMhz_;
};

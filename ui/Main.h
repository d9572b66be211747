// The main window: four pages of fields, buttons and reports, built from Main.ui.
#pragma once

#include "calc/design.h"
#include "runtime/mathlibrary.h"
#include "ui/buildersoutputs.h"
#include "ui_Main.h"

#include <QWidget>

#include <functional>

class Dialogs;
class KeyPressFilter;
class QMenu;

// The settings file, in the user's configuration folder.
inline constexpr char SettingsFileName[] = "Quenlo.ini";

class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(Dialogs &dialogs, QWidget *parent = nullptr);

    // The controls, by the names of the form.
    using Ui::TForm1::PageControl1;
    using Ui::TForm1::PageControl2;
    using Ui::TForm1::TabSheet1;
    using Ui::TForm1::TabSheet2;
    using Ui::TForm1::TabSheet3;
    using Ui::TForm1::TabSheet4;
    using Ui::TForm1::TabSheet5;
    using Ui::TForm1::TabSheet6;
    using Ui::TForm1::eFreq;
    using Ui::TForm1::eDiameter;
    using Ui::TForm1::eKouritsu;
    using Ui::TForm1::eFd;
    using Ui::TForm1::eStep;
    using Ui::TForm1::bCalc1;
    using Ui::TForm1::Memo1;
    using Ui::TForm1::bCopy;
    using Ui::TForm1::eDiameter2;
    using Ui::TForm1::eDepth2;
    using Ui::TForm1::bCalc2;
    using Ui::TForm1::eFd2;
    using Ui::TForm1::eFocus2;
    using Ui::TForm1::eKaikouKaku;
    using Ui::TForm1::ePassLoss;
    using Ui::TForm1::Memo3;
    using Ui::TForm1::eWebUrl;
    using Ui::TForm1::bOpenUrl;
    using Ui::TForm1::eSolarFlux;
    using Ui::TForm1::bSaveUrl;
    using Ui::TForm1::bCopy2;
    using Ui::TForm1::eMHz;
    using Ui::TForm1::bCalc3;
    using Ui::TForm1::eCold;
    using Ui::TForm1::eSun;
    using Ui::TForm1::eSunDb;
    using Ui::TForm1::bCalc4;
    using Ui::TForm1::Memo2;
    using Ui::TForm1::bHomePage;
    using Ui::TForm1::Image1;

    // Digits, backspace and one "."; and digits and backspace for the solar flux.
    static void eFreqKeyPress(const QString &senderText, QChar &key);
    static void eSolarFluxKeyPress(const QString &senderText, QChar &key);

    // The design report's context menu: the usual entries and the builder's outputs.
    QMenu *createReportMenu();
    // The solar-flux field's context menu: the usual entries and the flux at the frequency.
    QMenu *createSolarFluxMenu();

protected:
    void showEvent(QShowEvent *event) override;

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
    void bSaveUrlClick();
    void LoadUrl();
    void SaveUrl();
    void showSolarFluxWindow();

    // Runs a handler; an exception that leaves it goes to the default error box.
    void guarded(const std::function<void()> &handler);
    void onClick(QPushButton *button, void (TForm1::*handler)());
    // The menu that `create` makes pops up where the user right-clicks in the area.
    void onContextMenu(QWidget *widget, QWidget *area, QMenu *(TForm1::*create)());

    Dialogs &dialogs_;
    MathErrorBox mathErrorBox_;
    MathLibrary math_;
    KeyPressFilter *keyFilter_;
    DesignCalculation design_;
    BuildersOutputs outputs_;
    bool shown_ = false;
};

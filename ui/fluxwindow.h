// The window "Солнечный поток": the day's flux at the measurement's frequency, observatory by
// observatory, from the downloaded list or a saved copy.
#pragma once

#include "calc/fluxlist.h"
#include "calc/fluxtable.h"
#include "calc/gtrecord.h"
#include "fetch/fluxdownload.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class Dialogs;
class QComboBox;
class QProgressBar;
class QPushButton;
class QLabel;
class QTableWidget;

class FluxWindow : public QDialog
{
    Q_OBJECT

public:
    // `insert` receives the chosen flux, rounded to a whole number, and where it came from.
    using Insert = std::function<void(int flux, const FluxSource &source)>;
    // The last list read, kept by the main window for the session, so that the window shows it
    // again when it opens.
    struct Kept
    {
        QByteArray text;
        QString source; // the file or the address it came from
    };
    FluxWindow(Dialogs &dialogs, QString address, double mhz, Insert insert, Kept &kept, QWidget *parent,
               int timeoutMs = kDownloadTimeoutMs);

    QPushButton *downloadButton;
    QPushButton *openButton;
    QPushButton *cancelButton;
    QPushButton *insertButton;
    QProgressBar *progress;
    QComboBox *days;
    QTableWidget *table;
    QWidget *spectrum;
    QLabel *sourceLabel; // which list the window holds, and when it was issued

    // A list as text, from the network or a file; a text that is no list shows its message
    // and keeps the list shown before.
    void showList(const QByteArray &text, const QString &source = QString());

    std::optional<std::size_t> selectedObservatory() const;
    // The selected row's figure as the flux field takes it, or nothing.
    std::optional<int> selectedFlux() const;
    const FluxList &list() const { return list_; }
    int dayIndex() const;
    double mhz() const { return mhz_; }

private:
    void startDownload();
    void openFile();
    void showDay(int index);
    void downloading(bool running);

    Dialogs &dialogs_;
    QString address_;
    double mhz_;
    Insert insert_;
    Kept &kept_;
    std::vector<FluxTableRow> rows_; // the table's rows, in its order
    FluxDownload download_;
    FluxList list_;
};

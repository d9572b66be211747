// The window "Солнечный поток": the day's flux at the measurement's frequency, observatory by
// observatory, from the service's feed or list, a saved file or the kept copy, and the value
// measured nearest in time to the measurement with the observatories' spread.
#pragma once

#include "calc/fluxattime.h"
#include "calc/fluxfeed.h"
#include "calc/fluxtable.h"
#include "calc/gtrecord.h"
#include "ui/fluxfetcher.h"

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
    // Where the flux comes from: the addresses tried in turn (the feed, then the list), and the
    // moment of the measurement (seconds since 1970, UTC) whose flux is offered.
    struct Sources
    {
        std::vector<std::string> addresses;
        long long measurement = 0;
        DownloadLimits limits;
        std::string keptFolder; // where good downloads are kept; empty for none
    };
    FluxWindow(Dialogs &dialogs, Sources sources, double mhz, Insert insert, Kept &kept, QWidget *parent);

    QPushButton *downloadButton;
    QPushButton *openButton;
    QPushButton *cancelButton;
    QPushButton *insertButton;
    QProgressBar *progress;
    QComboBox *days;
    QTableWidget *table;
    QWidget *spectrum;
    QLabel *sourceLabel;  // which list the window holds, and when it was issued
    QLabel *nearestLabel; // the flux nearest in time to the measurement, the others', their spread

    // A list or a feed as text, from the network or a file; a text that is neither shows its
    // message and keeps the list shown before.
    void showList(const QByteArray &text, const QString &source = QString());
    const FluxAtTime &atTime() const { return atTime_; }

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
    // The figure nearest in time to the measurement, its day and the others beside it.
    void showAtTime();
    bool isOffered(std::size_t day, std::size_t column) const;

    Dialogs &dialogs_;
    Sources sources_;
    double mhz_;
    Insert insert_;
    Kept &kept_;
    std::vector<FluxTableRow> rows_; // the table's rows, in its order
    FluxFetcher fetcher_;
    FluxList list_;
    FluxAtTime atTime_;
};

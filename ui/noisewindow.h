// The window "Шумомер": the receiver's audio from a sound card or a file, or its IQ over
// rtl_tcp, read as noise power,
// its strip chart, the cold-sky and sun stretches marked or found, the sun's drift fitted,
// and the readings sent to the series.
#pragma once

#include "calc/gtseries.h"
#include "calc/noisemeter.h"
#include "ui/fieldmemory.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LiveReceiver;
struct RtlTcpListening;
class SoundCardMeter;

class NoiseWindow : public QDialog
{
    Q_OBJECT

public:
    struct Page
    {
        std::string locator;            // the station's, for the drift
        std::string sunSize;            // the station's, degrees, taken out of the drift; "" for the radio sun's
        std::function<UtcTime()> clock; // the time a live recording starts at
        std::function<void(const std::vector<SeriesReading> &readings)> toSeries;
        std::string settingsPath;       // whose [RECEIVER] keeps the rtl_tcp link
        FieldMemory *memory = nullptr;  // the session's fields, where the form keeps them
        NoiseRecording *kept = nullptr; // and its last readings
    };
    NoiseWindow(Dialogs &dialogs, Page page, QWidget *parent);
    ~NoiseWindow() override;

    // The readings shown, and the report's lines or the message.
    const NoiseRecording &recording() const { return recording_; }
    QStringList reportLines() const;
    // Takes readings as a file or the sound card gives them; for the tests, as if read.
    void showRecording(const NoiseRecording &recording, const std::optional<UtcTime> &start);

    QComboBox *input;        // the sound inputs, then "rtl_tcp"
    QWidget *receiverFields; // shown for rtl_tcp
    QLineEdit *receiverAddress;
    QLineEdit *receiverMhz;
    QLineEdit *receiverLoMhz;
    QLineEdit *receiverRate;
    QLineEdit *receiverGain;
    QLineEdit *interval;
    QLineEdit *band;
    QLineEdit *start; // UTC of the first sample, for the drift
    QLineEdit *cold;
    QLineEdit *sun;
    QPushButton *fileButton;
    QPushButton *liveButton; // "Старт" and "Стоп"
    QPushButton *markedButton;
    QPushButton *stepsButton;
    QPushButton *driftButton;
    QPushButton *seriesButton;
    QLabel *status;
    QWidget *chart;
    QPlainTextEdit *report;

private:
    void openFile();
    void toggleLive();
    void answer(NoiseMode mode);
    std::optional<NoiseSettings> settings();

    Dialogs &dialogs_;
    Page page_;
    bool receiverChosen() const;
    void startReceiver(const NoiseSettings &how);
    void receiverEnded(const RtlTcpListening &listening);

    SoundCardMeter *meter_;
    std::unique_ptr<LiveReceiver> receiver_;
    NoiseRecording recording_;
    std::optional<NoiseAnswer> answer_;
    std::vector<std::pair<double, double>> coldMarks_, sunMarks_;
};

// The rotator window: it reads its fields, asks the rotator's thread and shows what comes back.
#include "ui/rotatorwindow.h"

#include "calc/gtrecord.h"
#include "calc/maidenhead.h"
#include "settings/inifile.h"
#include "ui/dialogs.h"
#include "ui/formlayout.h"
#include "ui/toolwindowframe.h"
#include "ui/windowchannel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How long one call to the rotator may take.
constexpr std::chrono::milliseconds kCallTimeout{2000};

// A tracking that "Стоп" ends: a day.
constexpr double kTrackUntilStoppedS = 86400;

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// The form is built and connected in full before the settings are read. Where they are refused the
// window still opens, with the reason in its link line and thread_ left null; pointAt() and the
// stop button test for that.
RotatorWindow::RotatorWindow(Dialogs &dialogs, Page page, QWidget *parent)
    : QDialog(parent),
      link(new QLabel(this)),
      antenna(new QLabel(QStringLiteral("Антенна AZ= — EL= —"), this)),
      target(new QLabel(QStringLiteral("Цель AZ= — EL= —"), this)),
      status(new QLabel(this)),
      sunButton(new QPushButton(QStringLiteral("&Солнце"), this)),
      moonButton(new QPushButton(QStringLiteral("&Луна"), this)),
      coldButton(new QPushButton(QStringLiteral("&Холодное небо"), this)),
      satelliteButton(new QPushButton(QStringLiteral("Сп&утник"), this)),
      parkButton(new QPushButton(QStringLiteral("&Парковка"), this)),
      fixedButton(new QPushButton(QStringLiteral("&Навести"), this)),
      az(new QLineEdit(this)),
      el(new QLineEdit(this)),
      coldOffset(new QLineEdit(QStringLiteral("15"), this)),
      satelliteLongitude(new QLineEdit(QStringLiteral("26.0"), this)),
      offsetAz(new QLineEdit(this)),
      offsetEl(new QLineEdit(this)),
      track(new QCheckBox(QStringLiteral("Сле&дить"), this)),
      stopButton(new QPushButton(QStringLiteral("С&топ"), this)),
      dialogs_(dialogs),
      page_(std::move(page)),
      channel_(std::make_shared<WindowChannel>(this))
{
    frameToolWindow(this, QStringLiteral("Поворотка"), QSize());
    link->setWordWrap(true);
    status->setWordWrap(true);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The sample is a sign, three digits and two decimals, so a figure such as -179.95 fits the
    // field.
    for (QLineEdit *field : {az, el, coldOffset, satelliteLongitude, offsetAz, offsetEl})
        fitFieldToText(field, QStringLiteral("-000.00"));
    offsetAz->setPlaceholderText(QStringLiteral("0"));
    offsetEl->setPlaceholderText(QStringLiteral("0"));
    // Without a memory the fields start from what the initialisers gave them: 15 for the cold sky
    // offset, 26.0 for the satellite, the others empty.
    if (page_.memory)
        keepFields(*page_.memory, QStringLiteral("rotator"),
                   {{"az", az},
                    {"el", el},
                    {"coldOffset", coldOffset},
                    {"satelliteLongitude", satelliteLongitude},
                    {"offsetAz", offsetAz},
                    {"offsetEl", offsetEl}});

    auto *places = new QHBoxLayout;
    places->addWidget(antenna);
    places->addSpacing(24);
    places->addWidget(target);
    places->addStretch(1);
    auto *targets = new QHBoxLayout;
    for (QPushButton *button : {sunButton, moonButton, coldButton, satelliteButton, parkButton})
        targets->addWidget(button);
    auto *fields = new QGridLayout;
    // Each entry takes two grid columns, the caption in its own and the field in the next: column
    // 0 fills 0 and 1, column 2 fills 2 and 3. Column 4 is thus free for the pointing button, in
    // the row of AZ and EL that it reads.
    const struct
    {
        const char *caption;
        QLineEdit *field;
        int row, column;
    } rows[] = {{"AZ, гр", az, 0, 0},
                {"EL, гр", el, 0, 2},
                {"Сдвиг хол. неба, гр", coldOffset, 1, 0},
                {"Долгота спутника, гр", satelliteLongitude, 1, 2},
                {"Поправка AZ, гр", offsetAz, 2, 0},
                {"Поправка EL, гр", offsetEl, 2, 2}};
    for (const auto &row : rows) {
        auto *caption = new QLabel(QString::fromUtf8(row.caption), this);
        caption->setBuddy(row.field);
        fields->addWidget(caption, row.row, row.column);
        fields->addWidget(row.field, row.row, row.column + 1);
    }
    fields->addWidget(fixedButton, 0, 4);
    // Column 5 holds nothing and takes the spare width, so the fields stay beside their captions
    // when the window is widened.
    fields->setColumnStretch(5, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(track);
    bottom->addStretch(1);
    bottom->addWidget(stopButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addWidget(link);
    layout->addLayout(places);
    layout->addLayout(targets);
    layout->addLayout(fields);
    layout->addWidget(status);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // Enter in a field moves nothing but to the place typed there.
    noDefaultButton(this);
    for (QLineEdit *field : {az, el})
        connect(field, &QLineEdit::returnPressed, fixedButton, &QPushButton::click);
    connect(sunButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::Sun); });
    connect(moonButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::Moon); });
    connect(coldButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::ColdSky); });
    connect(satelliteButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::Satellite); });
    connect(parkButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::Park); });
    connect(fixedButton, &QPushButton::clicked, this, [this] { pointAt(TargetKind::Fixed); });
    // The button can be pressed while there is no thread, after refused settings, hence the test.
    connect(stopButton, &QPushButton::clicked, this, [this] {
        if (thread_)
            thread_->stop();
    });

    // The settings are read here and nowhere else in the window, so a change to the file takes
    // effect when the window is opened anew.
    const Outcome<RotatorChoice> read = readRotatorChoice(readRotatorSettings(IniFile(page_.settingsPath)));
    if (const auto *problem = std::get_if<CheckMessage>(&read)) {
        link->setText(QStringLiteral("Связь: нет — ") + text(problem->text));
        return;
    }
    choice_ = std::get<RotatorChoice>(read);
    // Kept as a member because each link report rewrites the whole label and needs the name again.
    linkName_ = rotatorName(choice_->address);
    link->setText(QStringLiteral("Связь: ") + text(linkName_) + QStringLiteral(" — подключение…"));
    // Reports come back through the window's channel, and none reaches a window gone.
    RotatorThread::Post post = [channel = channel_](std::function<void()> report) { channel->post(std::move(report)); };
    // The callbacks are matched by position: link, antenna, target, end. In the first and the last
    // an empty string means success, shown as "есть" and "На цели"; other text is the reason. They
    // touch the labels through a bare this, so they must run on the window's thread and not after
    // the window is gone; the channel given as post is there for that.
    RotatorReports reports{
        [this](const std::string &failure) {
            link->setText(QStringLiteral("Связь: ") + text(linkName_)
                          + (failure.empty() ? QStringLiteral(" — есть") : QStringLiteral(" — нет: ") + text(failure)));
        },
        [this](const RotatorPosition &at) { antenna->setText(text(positionLine("Антенна", at))); },
        [this](const RotatorPosition &aimed) { target->setText(text(positionLine("Цель", aimed))); },
        [this](const std::string &end) { status->setText(end.empty() ? QStringLiteral("На цели") : text(end)); },
    };
    // Made last, when choice_, linkName_ and the labels that the reports use are all in place.
    thread_ = std::make_unique<RotatorThread>(*choice_, page_.open, kCallTimeout, std::move(post), std::move(reports));
}

RotatorWindow::~RotatorWindow()
{
    // Closed before any member is destroyed, so that a report still on its way finds no
    // half-destroyed window. The post function holds its own share of the channel, which therefore
    // stays valid for as long as the thread can call it.
    channel_->close();
}

// Checks run from the cheapest to the computed target: the link, the locator, the fields, then the
// target itself. Each refusal shows its message and returns before a label changes or the rotator
// is asked for anything, so a movement already under way is left as it was.
void RotatorWindow::pointAt(TargetKind kind)
{
    if (!thread_) {
        dialogs_.showMessage(link->text());
        return;
    }
    std::string locator;
    // Parking and a typed AZ and EL do not depend on where the station is, so a wrong or empty
    // locator does not block them.
    if (kind != TargetKind::Park && kind != TargetKind::Fixed) {
        if (std::optional<CheckMessage> problem = readLocator(page_.locator, locator)) {
            dialogs_.showMessage(text(problem->text));
            return;
        }
    }
    PointingRequest request;
    request.kind = kind;
    // For Park and Fixed the locator is still empty and request.where keeps its default. The
    // dereference relies on readLocator() having accepted the locator above.
    if (!locator.empty())
        request.where = *locatorCentre(locator);
    request.when = page_.clock();
    // Filled by position, so the order must follow TargetFields; the two empty entries are values
    // this form has no fields for.
    const TargetFields fields{az->text().trimmed().toStdString(),
                              el->text().trimmed().toStdString(),
                              {},
                              {},
                              coldOffset->text().trimmed().toStdString(),
                              satelliteLongitude->text().trimmed().toStdString(),
                              offsetAz->text().trimmed().toStdString(),
                              offsetEl->text().trimmed().toStdString()};
    // The typed figures reach pointingTarget() through request alone, so this call has to come
    // before it.
    if (std::optional<CheckMessage> problem = readTargetFields(fields, *choice_, request)) {
        dialogs_.showMessage(text(problem->text));
        return;
    }
    // The first position is computed here, ahead of the thread, so that a refusal can be shown at
    // once and the target label is right before the antenna moves.
    const TargetOutcome first = pointingTarget(request);
    if (!first.target) {
        dialogs_.showMessage(text(first.refusal));
        return;
    }
    target->setText(text(positionLine("Цель", first.target->rotator)));
    // Set before point(), so that the report of the end replaces this text and not the other way
    // round.
    status->setText(QStringLiteral("Поворот…"));
    // The last argument is the time to follow in seconds: 86400 with the box ticked, 0 for a
    // single pointing. The box is read at the press, so ticking it later does not change a
    // pointing already sent.
    thread_->point(movingTarget(request, first.target->rotator), track->isChecked() ? kTrackUntilStoppedS : 0);
}

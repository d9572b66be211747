// CSV, rib template and profile from the design report's context menu.
#include "ui/buildersoutputs.h"

#include "calc/dishprofile.h"
#include "calc/ribcsv.h"
#include "calc/ribtemplate.h"
#include "runtime/drawingformat.h"
#include "render/ribtemplatedrawing.h"
#include "render/savedfile.h"
#include "runtime/exceptions.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs.h"
#include "ui/profilewindow.h"

#include <QIODevice>
#include <QMenu>

namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kA4Filter = QStringLiteral("PDF, A4 (*.pdf)");
const QString kLetterFilter = QStringLiteral("PDF, Letter (*.pdf)");
const QString kSvgFilter = QStringLiteral("SVG (*.svg)");

QString withExtension(const QString &path, const char *extension)
{
    return QString::fromStdString(::withExtension(path.toStdString(), extension));
}

} // namespace

BuildersOutputs::BuildersOutputs(Dialogs &dialogs, const MathLibrary &math, QWidget *window)
    : dialogs_(dialogs),
      math_(math),
      window_(window)
{}

void BuildersOutputs::addTo(QMenu *menu, const std::function<void(const std::function<void()> &)> &guard)
{
    menu->addSeparator();
    const auto add = [&](const QString &text, void (BuildersOutputs::*output)()) {
        QAction *action = menu->addAction(text);
        action->setEnabled(design_.has_value());
        QObject::connect(action, &QAction::triggered, menu,
                         [this, guard, output] { guard([this, output] { (this->*output)(); }); });
    };
    add(QStringLiteral("Сохранить таблицу CSV…"), &BuildersOutputs::saveCsv);
    add(QStringLiteral("Сохранить шаблон ребра…"), &BuildersOutputs::saveTemplate);
    add(QStringLiteral("Показать профиль…"), &BuildersOutputs::showProfile);
}

void BuildersOutputs::saveCsv()
{
    QString filter = kCsvFilter;
    const QString path = dialogs_.askSaveFileName(QStringLiteral("Сохранить таблицу CSV"), QStringLiteral("rib.csv"),
                                                  {kCsvFilter}, filter);
    if (path.isEmpty())
        return;
    const QByteArray csv = QByteArray::fromStdString(ribTableCsv(*design_));
    saveFile(withExtension(path, "csv"), [&](QIODevice &file) { return file.write(csv) == csv.size(); });
}

void BuildersOutputs::saveTemplate()
{
    const Outcome<RibTemplate> rib = ribTemplate(*design_);
    if (const auto *message = std::get_if<CheckMessage>(&rib)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    QString filter = kA4Filter;
    const QString path = dialogs_.askSaveFileName(QStringLiteral("Сохранить шаблон ребра"), QStringLiteral("rib.pdf"),
                                                  {kA4Filter, kLetterFilter, kSvgFilter}, filter);
    if (path.isEmpty())
        return;
    const bool svg = filter == kSvgFilter || drawingFormatOf(path.toStdString()) == DrawingFormat::Svg;
    const Paper paper = filter == kLetterFilter ? Paper::Letter : Paper::A4;
    const QString file = withExtension(path, svg ? "svg" : "pdf");
    // A fine step draws for seconds: off the window's thread, with a progress and Cancel.
    runWithProgress(
        window_, QStringLiteral("Шаблон ребра: ") + file,
        [template_ = std::get<RibTemplate>(rib), svg, paper, file](const DrawingProgress &progress) {
            if (svg)
                writeRibTemplateSvg(template_, file, progress);
            else
                writeRibTemplatePdf(template_, paper, file, progress);
        },
        [this](const std::optional<std::string> &failure) {
            if (failure)
                dialogs_.showError(QString::fromStdString(defaultErrorText(Exception(*failure))));
        });
}

void BuildersOutputs::showProfile()
{
    const Outcome<DishProfile> profile = dishProfile(design_->diameter.value(), design_->fd.value(), math_);
    if (const auto *message = std::get_if<CheckMessage>(&profile)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    auto *window = new ProfileWindow(dialogs_, std::get<DishProfile>(profile), window_);
    window->show();
}

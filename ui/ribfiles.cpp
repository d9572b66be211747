// The design report's builder's files: the rib CSV and the template saved whole or not at all
// (the template drawn off the window's thread), and the profile window.
#include "ui/ribfiles.h"

#include "calc/dishprofile.h"
#include "calc/ribcsv.h"
#include "calc/ribtemplate.h"
#include "render/ribtemplatedrawing.h"
#include "render/savedfile.h"
#include "runtime/drawingformat.h"
#include "runtime/exceptions.h"
#include "ui/backgroundwork.h"
#include "ui/dialogs.h"
#include "ui/profilewindow.h"

#include <QIODevice>

namespace {

// The captions also serve as keys: saveRibTemplate() compares the filter the dialog leaves behind
// with these same constants to choose format and paper, so the list offered and the comparison
// must share them.
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kA4Filter = QStringLiteral("PDF, A4 (*.pdf)");
const QString kLetterFilter = QStringLiteral("PDF, Letter (*.pdf)");
const QString kSvgFilter = QStringLiteral("SVG (*.svg)");

// The leading :: reaches the global function for std::string; without it the lookup would stop at
// this one, which takes a QString, and not compile.
QString withExtension(const QString &path, const char *extension)
{
    return QString::fromStdString(::withExtension(path.toStdString(), extension));
}

} // namespace

void saveRibCsv(Dialogs &dialogs, const RibDesign &design)
{
    QString filter = kCsvFilter;
    const QString path = dialogs.askSaveFileName(QStringLiteral("Сохранить таблицу CSV"), QStringLiteral("rib.csv"),
                                                 {kCsvFilter}, filter);
    if (path.isEmpty())
        return;
    const QByteArray csv = QByteArray::fromStdString(ribTableCsv(design));
    // write() gives the number of bytes taken, or -1, so a short write makes the callback return
    // false as a failed one does.
    saveFile(withExtension(path, "csv"), [&](QIODevice &file) { return file.write(csv) == csv.size(); });
}

void saveRibTemplate(Dialogs &dialogs, const RibDesign &design, QWidget *window)
{
    // Worked out before the file is asked for, so a design that gives no template is refused with
    // its message and no name is chosen in vain.
    const Outcome<RibTemplate> rib = ribTemplate(design);
    if (const auto *message = std::get_if<CheckMessage>(&rib)) {
        dialogs.showMessage(QString::fromStdString(message->text));
        return;
    }
    QString filter = kA4Filter;
    const QString path = dialogs.askSaveFileName(QStringLiteral("Сохранить шаблон ребра"), QStringLiteral("rib.pdf"),
                                                 {kA4Filter, kLetterFilter, kSvgFilter}, filter);
    if (path.isEmpty())
        return;
    // Either the filter or the typed name can ask for SVG: "rib.svg" under the A4 filter is drawn
    // as SVG. The paper then goes unused.
    const bool svg = filter == kSvgFilter || drawingFormatOf(path.toStdString()) == DrawingFormat::Svg;
    const Paper paper = filter == kLetterFilter ? Paper::Letter : Paper::A4;
    const QString file = withExtension(path, svg ? "svg" : "pdf");
    // A fine step draws for seconds: off the window's thread, with a progress and Cancel.
    runWithProgress(
        window, QStringLiteral("Шаблон ребра: ") + file,
        [template_ = std::get<RibTemplate>(rib), svg, paper, file](const DrawingProgress &progress) {
            // The job holds its own copies of the template, format, paper and name, so the drawing
            // thread reads none of this function's locals.
            if (svg)
                writeRibTemplateSvg(template_, file, progress);
            else
                writeRibTemplatePdf(template_, paper, file, progress);
        },
        [&dialogs](const std::optional<std::string> &failure) {
            // The failure arrives as bare text and is wrapped in an Exception again so that
            // defaultErrorText() can word it; without a text nothing is shown.
            if (failure)
                dialogs.showError(QString::fromStdString(defaultErrorText(Exception(*failure))));
        });
}

void showRibProfile(Dialogs &dialogs, const MathLibrary &math, const RibDesign &design, QWidget *window)
{
    // A diameter and f/D that give no profile end in a message, before any window is made.
    const Outcome<DishProfile> profile = dishProfile(design.diameter.value(), design.fd.value(), math);
    if (const auto *message = std::get_if<CheckMessage>(&profile)) {
        dialogs.showMessage(QString::fromStdString(message->text));
        return;
    }
    auto *profileWindow = new ProfileWindow(dialogs, std::get<DishProfile>(profile), window);
    profileWindow->show();
}

// The files the builder takes to the printer or the cutter, checked in their own coordinates.
#include "calc/ribtemplate.h"
#include "recordingsink.h"
#include "render/picturefile.h"
#include "render/profiledrawing.h"
#include "render/ribtemplatedrawing.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

RibTemplate templateOf(double diameter, double fd, double step)
{
    // Throws std::bad_variant_access if ribTemplate() returned something other than a template, so
    // the tests here must pass dimensions it accepts.
    return std::get<RibTemplate>(ribTemplate({diameter, fd, step, 0}));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file shows up in the caller's
    // content checks and not here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every polyline of an SVG, as its points.
QList<QList<QPointF>> polylines(const QByteArray &svg)
{
    QList<QList<QPointF>> lines;
    // [^>]* keeps the match within one tag, and the group captures only the text between the
    // quotes of points.
    static const QRegularExpression polyline(QStringLiteral("<polyline[^>]*points=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &match : polyline.globalMatch(QString::fromUtf8(svg))) {
        QList<QPointF> points;
        for (const QString &pair : match.captured(1).split(' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(',');
            points << QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
        }
        lines << points;
    }
    return lines;
}

// The page content streams of a PDF, inflated.
QList<QByteArray> pdfStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    static const QRegularExpression stream(QStringLiteral("stream\\r?\\n"));
    qsizetype at = 0;
    // Data begins after the keyword "stream" and its line end. The word anywhere else, with no
    // line break behind it, is stepped over by the last branch.
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        qsizetype begin = at + 6;
        if (pdf.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (pdf.mid(begin, 1) == "\n")
            begin += 1;
        else {
            at = begin;
            continue;
        }
        const qsizetype end = pdf.indexOf("endstream", begin);
        // qUncompress wants the expected size in front of the zlib data.
        QByteArray data = QByteArray::fromHex("00100000") + pdf.mid(begin, end - begin);
        // The four bytes in front are a big-endian size of 1 MiB. Data that does not inflate gives
        // an empty array, which is still appended, so positions in the list follow the order of
        // streams in the file.
        streams << qUncompress(data);
        // Skipping the nine characters of "endstream" keeps the search from finding the "stream"
        // inside it.
        at = end + 9;
    }
    return streams;
}

} // namespace

class TestTemplateFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void svgAtTrueSize();
    void pdfPages_data();
    void pdfPages();
    void calibrationSquareIs100mm();
    void failedWriteKeepsTheFile();
    void profilePictures();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTemplateFiles::init()
{
    // init() runs before each test function and each data row. Assigning a new directory destroys
    // the previous one and removes its files, so no test sees what another has written.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestTemplateFiles::svgAtTrueSize()
{
    // Focus is 1200 × 0.4 = 480 and the radius 600, so the rim stands at 600² / (4 × 480) = 187.5.
    // The expected numbers below follow from these.
    const RibTemplate rib = templateOf(1200, 0.4, 40);
    const QString path = dir_->filePath("rib.svg");
    writeRibTemplateSvg(rib, path);
    const QByteArray svg = readAll(path);
    QVERIFY(svg.contains(QStringLiteral("width=\"%1mm\" height=\"%2mm\"").arg(rib.sheet.width).arg(rib.sheet.height).toUtf8()));
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(rib.sheet.width).arg(rib.sheet.height).toUtf8()));

    // Sheet millimetres, y up, from the file's user units, y down.
    const auto toSheet = [&](QPointF p) { return QPointF(p.x() + rib.sheet.left, rib.sheet.top() - p.y()); };
    const QList<QList<QPointF>> lines = polylines(svg);
    // The curve is recognised as the polyline with the most points, since the ticks have only two.
    // The check for more than 16 points makes sure a short line was not picked instead.
    const auto curve = std::max_element(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
    QVERIFY(curve->size() > 16);
    const double focus = 480;
    QPointF previous = toSheet(curve->front());
    // The curve has to start at the dish's vertex, which is the origin of the sheet's coordinates.
    QVERIFY(qAbs(previous.x()) < 1e-3 && qAbs(previous.y()) < 1e-3);
    for (const QPointF &point : *curve) {
        const QPointF p = toSheet(point);
        QVERIFY(qAbs(p.y() - p.x() * p.x() / (4 * focus)) <= 0.01);
        const double middle = (p.x() + previous.x()) / 2;
        // A chord strays furthest from a parabola midway between its ends, so testing the middle
        // bounds the whole segment. The gap is dx² / (16 × focus): a 10 mm step at focus 480 gives
        // 100 / 7680, about 0.013 mm. In the first round both points are the same and the gap is
        // just the vertex's own error.
        QVERIFY(qAbs((p.y() + previous.y()) / 2 - middle * middle / (4 * focus)) <= kCurveTolerance);
        previous = p;
    }
    // After the loop, previous holds the last point, which has to be the rim.
    QVERIFY(qAbs(previous.x() - 600) < 1e-3 && qAbs(previous.y() - 187.5) < 1e-3);

    // The ticks: short upright lines going down from the baseline, one at each table step.
    QList<double> ticks;
    for (const QList<QPointF> &line : lines) {
        if (line.size() != 2)
            continue;
        const QPointF a = toSheet(line[0]);
        const QPointF b = toSheet(line[1]);
        // The tick's first point must be its upper end on the baseline; a line drawn from the
        // bottom up would not be counted. The -1 leaves out marks that go down by 1 mm or less.
        if (qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y()) < 1e-6 && b.y() < -1)
            ticks << a.x();
    }
    QList<double> table;
    for (const RibTick &tick : rib.ticks)
        table << tick.point.x;
    // A radius of 600 in steps of 40 gives 0, 40, ... 600, which is 16 ticks with both ends
    // counted. The loop then relies on the file listing them in the table's order.
    QCOMPARE(ticks.size(), 16);
    for (int i = 0; i < ticks.size(); ++i)
        QVERIFY2(qAbs(ticks[i] - table[i]) < 1e-3, qPrintable(QString::number(ticks[i])));
    // Finding the phrase shows that labels are written as UTF-8 text and not as outlines.
    QVERIFY(QString::fromUtf8(svg).contains("длина ребра"));
}

void TestTemplateFiles::pdfPages_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("mediaBox");

    // A cover page, then the tiles.
    QTest::newRow("1200 on A4") << 1200.0 << 0.4 << int(Paper::A4) << 5 << "0 0 595.27559 841.88976";
    QTest::newRow("1200 on Letter") << 1200.0 << 0.4 << int(Paper::Letter) << 5 << "0 0 612 792";
    // The cover and the pages that show part of the rib; the turned A4 takes fewer.
    QTest::newRow("3000 on A4") << 3000.0 << 0.5 << int(Paper::A4) << 14 << "0 0 841.88976 595.27559";
    // 15 pages are the cover and 14 tiles. The box is in points, 72 to the inch, so Letter's 8.5 ×
    // 11 inches are 612 × 792.
    QTest::newRow("3000 on Letter") << 3000.0 << 0.5 << int(Paper::Letter) << 15 << "0 0 612 792";
}

void TestTemplateFiles::pdfPages()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(int, paper);
    QFETCH(int, pages);
    QFETCH(QString, mediaBox);

    const QString path = dir_->filePath("rib.pdf");
    // The paper travels through the data table as an int and is cast back to Paper here.
    writeRibTemplatePdf(templateOf(diameter, fd, 50), Paper(paper), path);
    const QString pdf = QString::fromLatin1(readAll(path));
    // [^s] leaves out /Type /Pages, the node of the page tree, which would otherwise add to the
    // count.
    QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), pages);
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    for (const QRegularExpressionMatch &match : box.globalMatch(pdf)) {
        const QStringList numbers = match.captured(1).simplified().split(' ');
        const QStringList expected = mediaBox.split(' ');
        QCOMPARE(numbers.size(), 4);
        // Half a point, about 0.18 mm, allows for rounding in the file but still tells A4 from
        // Letter and upright from turned. Every box found is compared, so all pages must share one
        // orientation.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(numbers[i].toDouble() - expected[i].toDouble()) < 0.5, qPrintable(match.captured(1)));
    }
}

void TestTemplateFiles::calibrationSquareIs100mm()
{
    const QString path = dir_->filePath("rib.pdf");
    writeRibTemplatePdf(templateOf(3000, 0.5, 50), Paper::A4, path);
    const QList<QByteArray> streams = pdfStreams(readAll(path));
    QVERIFY(!streams.isEmpty());
    // The first page's rectangles; 100 mm is 283.46 points.
    static const QRegularExpression rect(QStringLiteral("([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) re"));
    bool found = false;
    // The operands of re are x, y, width and height, so groups 3 and 4 are the sides. 100 / 25.4 ×
    // 72 = 283.46, and 0.01 point is under 0.004 mm. Only the first stream is searched.
    for (const QRegularExpressionMatch &match : rect.globalMatch(QString::fromLatin1(streams.first())))
        found = found || (qAbs(match.captured(3).toDouble() - 283.46) < 0.01 && qAbs(match.captured(4).toDouble() - 283.46) < 0.01);
    QVERIFY(found);
}

void TestTemplateFiles::failedWriteKeepsTheFile()
{
    // A file the user made read-only stays as it was, and so does a folder in the file's place.
    const QString path = dir_->filePath("rib.pdf");
    {
        // The inner scope closes the file, so its content is on disk before the permissions change
        // and the writer tries to replace it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    QFile::setPermissions(path, QFile::ReadOwner);
    try {
        // A try block is used here because the message is compared as well; the later cases only
        // need some Exception to be thrown.
        writeRibTemplatePdf(templateOf(1200, 0.4, 40), Paper::A4, path);
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(error.message()), path + " に書き込めません（書き込みが許されていないファイルです）");
    }
    QCOMPARE(readAll(path), QByteArray("mine"));
    const QString folder = dir_->filePath("taken.svg");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY_THROWS_EXCEPTION(Exception, writeRibTemplateSvg(templateOf(1200, 0.4, 40), folder));
    QVERIFY(QFileInfo(folder).isDir());
    // Missing parent folders are not created for the user: the write has to fail.
    QVERIFY_THROWS_EXCEPTION(Exception, writeRibTemplateSvg(templateOf(1200, 0.4, 40), dir_->filePath("no/such/rib.svg")));
}

void TestTemplateFiles::profilePictures()
{
    RecordingSink sink;
    const DishProfile profile = std::get<DishProfile>(dishProfile(3000, 0.5, MathLibrary(sink)));
    const QString png = dir_->filePath("profile.png");
    // The lambda holds the profile by reference and serves both formats, so PNG and SVG come from
    // the same drawing code.
    const DrawPicture draw = [&](QPainter &painter, const QRectF &target) { drawProfile(painter, profile, target); };
    savePicture(png, DrawingFormat::Png, QSize(640, 400), "Профиль", draw);
    const QImage image(png);
    QCOMPARE(image.size(), QSize(640, 400));
    // Something was drawn on the white ground: the dish's own colour is there.
    bool dish = false;
    // Both loop conditions test dish, so the search ends at the first exact match. Blended edge
    // pixels do not count; one fully covered pixel is enough.
    for (int y = 0; y < image.height() && !dish; ++y)
        for (int x = 0; x < image.width() && !dish; ++x)
            dish = image.pixelColor(x, y) == QColor(30, 70, 140);
    QVERIFY(dish);

    const QString svg = dir_->filePath("profile.svg");
    savePicture(svg, DrawingFormat::Svg, QSize(640, 400), "Профиль", draw);
    const QString text = QString::fromUtf8(readAll(svg));
    // The angle is 4 × atan(1 / (4 × 0.5)) = 106.26°. The focus is 3000 × 0.5 = 1500 and the depth
    // 1500² / (4 × 1500) = 375.
    QVERIFY(text.contains("Угол раскрыва 106.26°"));
    QVERIFY(text.contains("Фокус 1500.00"));
    QVERIFY(text.contains("Глубина 375.00"));
    QVERIFY(text.contains("<title>Профиль</title>"));
    // A picture that cannot be written leaves what was there.
    QVERIFY_THROWS_EXCEPTION(Exception, savePicture(dir_->filePath("no/such/p.png"), DrawingFormat::Png, QSize(64, 64), "", draw));
}

QTEST_MAIN(TestTemplateFiles)
#include "tst_templatefiles.moc"

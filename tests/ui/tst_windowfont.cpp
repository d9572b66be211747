// The window's texts drawn with only the fonts the package depends on: every character has its
// glyph, so that a fresh install shows no empty boxes whatever else a machine has installed.
#include "ui/abouttext.h"
#include "ui/formlayout.h"
#include "ui/theorytext.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QSet>
#include <QTest>
#include <QTextLayout>

namespace {

// The characters of the text that no font the layout can reach draws.
QString missingGlyphs(const QString &text, const QFont &font)
{
    QSet<char32_t> seen;
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control || seen.contains(c))
            continue;
        seen.insert(c);
        const QString character = QString::fromUcs4(&c, 1);
        QTextLayout layout(character, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool drawn = !layout.glyphRuns().isEmpty();
        for (const QGlyphRun &run : layout.glyphRuns())
            drawn = drawn && !run.glyphIndexes().contains(0);
        if (!drawn)
            missing += character;
    }
    return missing;
}

} // namespace

class TestWindowFont : public QObject
{
    Q_OBJECT

private slots:
    void condensedFontForTheLayout();
    void everyCharacterHasAGlyph_data();
    void everyCharacterHasAGlyph();
};

void TestWindowFont::condensedFontForTheLayout()
{
    // The layout was designed for the condensed face: a wider one would cut the captions.
    QCOMPARE(QFontInfo(windowFont()).family(), QStringLiteral("DejaVu Sans Condensed"));
}

void TestWindowFont::everyCharacterHasAGlyph_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the theory page") << QString::fromUtf8(TheoryText);
    QTest::newRow("the windows' help") << QString::fromUtf8(WindowsHelpText);
    QTest::newRow("the about box") << aboutText();
    QTest::newRow("a message") << QStringLiteral("f/D が 0.25 以下では、cos^q の一次放射器は縁を照らせません。");
    QTest::newRow("the captions") << QStringLiteral("Вычисление 1 Немного теории Потери на краю Усил Уг.3дБ Ребро(x,y) "
                                                    "Длина ребра Шумомер… Отмена ±√°≈−τ");
}

void TestWindowFont::everyCharacterHasAGlyph()
{
    QFETCH(QString, text);
    const QString missing = missingGlyphs(text, windowFont());
    QVERIFY2(missing.isEmpty(), qPrintable("no glyph in the package's fonts for: " + missing));
}

QTEST_MAIN(TestWindowFont)
#include "tst_windowfont.moc"

// The layers of the tree, read from the #include lines: no folder includes one it may not,
// and the folders below the faces include no Qt.
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// What each folder may include besides itself: the arrows of the architecture note, followed
// through (render sees calc and so runtime).
const QMap<QString, QSet<QString>> kMayInclude{
    {"runtime", {}},
    {"physics", {"runtime"}},
    {"calc", {"physics", "runtime"}},
    {"settings", {"runtime"}},
    {"render", {"calc", "physics", "runtime"}},
    {"fetch", {"runtime"}},
    {"journal", {"calc", "physics", "runtime"}},
    {"audio", {"calc", "physics", "runtime"}},
    {"station", {"calc", "physics", "runtime", "settings"}},
    {"ui", {"calc", "physics", "runtime", "settings", "render", "fetch", "journal", "audio", "station"}},
    {"cli", {"calc", "physics", "runtime", "render", "fetch", "journal", "settings", "audio", "station"}},
};
// Folders whose includes in angle brackets may not start with Q. The others in the map, such as
// render and audio, may use Qt.
const QSet<QString> kWithoutQt{"runtime", "physics", "calc", "settings", "fetch", "station"};

// Every wrong include under the root, as "file: what it includes".
QStringList layerProblems(const QString &root)
{
    // Captures the opening bracket or quote, then the path. Spaces around the # are allowed, while
    // a line that starts with // does not match.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QStringList problems;
    // Walks the map's keys, not the folders on disk, so a new folder is checked once it has an
    // entry here. A key with no folder under the root yields no files, which lets a test plant a
    // single one.
    for (auto layer = kMayInclude.begin(); layer != kMayInclude.end(); ++layer) {
        QDirIterator files(root + '/' + layer.key(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            // The path from the root on, without the slash between: /t/calc/a.cpp under /t becomes
            // calc/a.cpp. The root must therefore come without a slash at its end.
            const QString name = path.mid(root.size() + 1);
            for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
                const QRegularExpressionMatch match = include.match(line);
                if (!match.hasMatch())
                    continue;
                const QString target = match.captured(2);
                if (match.captured(1) == "<") {
                    // Capital Q alone tells Qt from the rest: <QString> and <QtMath> are caught,
                    // <vector> passes.
                    if (kWithoutQt.contains(layer.key()) && target.startsWith('Q'))
                        problems << name + ": " + target;
                    // An include in angle brackets is never held against the map of folders.
                    continue;
                }
                // For calc/design.h this is calc. A name without a slash would come back whole, so
                // the condition below asks for a slash first and lets a plain neighbour such as
                // "testsupport.h" pass. A folder unknown to the map counts as a problem.
                const QString folder = target.section('/', 0, 0);
                if (target.contains('/') && folder != layer.key() && !layer.value().contains(folder))
                    problems << name + ": " + target;
            }
        }
    }
    return problems;
}

// Writes one include line into a file under the root, making its folders first. It aborts on
// failure, since a file that was never written would yield no problems and the rows that expect
// none would pass for nothing.
void plant(const QString &root, const QString &file, const QByteArray &line)
{
    QDir().mkpath(QFileInfo(root + '/' + file).path());
    QFile out(root + '/' + file);
    if (!out.open(QIODevice::WriteOnly) || out.write(line + "\n") < 0)
        qFatal("cannot plant %s", qPrintable(file));
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void theTreeKeepsItsLayers();
    void aWrongIncludeIsFound_data();
    void aWrongIncludeIsFound();
};

void TestLayers::theTreeKeepsItsLayers()
{
    // Proves that the root is the real source tree. With a wrong path the walk would find no
    // files, and the empty list below would pass without a line having been read.
    QVERIFY(QFileInfo::exists(QStringLiteral(ZORVAN_SOURCE_DIR "/calc/design.h")));
    QCOMPARE(layerProblems(QStringLiteral(ZORVAN_SOURCE_DIR)), QStringList());
}

// One planted line to a row, with whether it breaks the layers. The allowed rows matter as much as
// the wrong ones: they would catch a check that refuses too much.
void TestLayers::aWrongIncludeIsFound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("runtime on calc") << "runtime/a.cpp" << QByteArray("#include \"calc/design.h\"") << true;
    QTest::newRow("runtime on cli") << "runtime/a.h" << QByteArray("#include \"cli/commandline.h\"") << true;
    QTest::newRow("calc on render") << "calc/a.cpp" << QByteArray("#include \"render/painting.h\"") << true;
    QTest::newRow("calc on Qt") << "calc/a.cpp" << QByteArray("#include <QString>") << true;
    // The odd spacing is deliberate: the preprocessor accepts it, so the pattern must too.
    QTest::newRow("settings on calc") << "settings/a.cpp" << QByteArray("  #  include \"calc/design.h\"") << true;
    QTest::newRow("fetch on calc") << "fetch/a.cpp" << QByteArray("#include \"calc/fluxlist.h\"") << true;
    QTest::newRow("fetch on Qt") << "fetch/a.cpp" << QByteArray("#include <QNetworkReply>") << true;
    QTest::newRow("fetch on runtime") << "fetch/a.cpp" << QByteArray("#include \"runtime/xdgfolder.h\"") << false;
    // The two faces may not include each other, as this row and the next hold.
    QTest::newRow("cli on ui") << "cli/a.cpp" << QByteArray("#include \"ui/Main.h\"") << true;
    QTest::newRow("ui on cli") << "ui/a.cpp" << QByteArray("#include \"cli/command.h\"") << true;
    QTest::newRow("render on calc") << "render/a.cpp" << QByteArray("#include \"calc/ribtemplate.h\"") << false;
    // Allowed because runtime is written out in render's own entry; the check does not follow the
    // arrows from calc onwards by itself.
    QTest::newRow("render through to runtime")
        << "render/a.cpp" << QByteArray("#include \"runtime/formatting.h\"") << false;
    QTest::newRow("ui on fetch") << "ui/a.cpp" << QByteArray("#include \"fetch/download.h\"") << false;
    QTest::newRow("physics on calc") << "physics/a.cpp" << QByteArray("#include \"calc/gtseries.h\"") << true;
    QTest::newRow("physics on Qt") << "physics/a.h" << QByteArray("#include <QtMath>") << true;
    QTest::newRow("calc on physics") << "calc/a.cpp" << QByteArray("#include \"physics/radio.h\"") << false;
    QTest::newRow("physics on runtime") << "physics/a.cpp" << QByteArray("#include \"runtime/formatting.h\"") << false;
    QTest::newRow("calc on the standard library") << "calc/a.cpp" << QByteArray("#include <vector>") << false;
}

void TestLayers::aWrongIncludeIsFound()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, line);
    QFETCH(bool, wrong);
    // A fresh folder for each row, removed at the end, so a file planted by one row cannot add to
    // the count of the next.
    QTemporaryDir dir;
    plant(dir.path(), file, line);
    const QStringList problems = layerProblems(dir.path());
    // Exactly one, so a line reported twice fails as well as a line missed.
    QCOMPARE(problems.size(), wrong ? 1 : 0);
    if (wrong)
        QVERIFY(problems.first().startsWith(file + ": "));
}

// Needs no display: the test reads and writes files and opens no window.
QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"

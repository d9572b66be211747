// Every example that the README, the guide and zorvan-calc's manual pages show, run as a user
// would type it, in a clone's folder with the example files: it prints what the page shows.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Example
{
    QString where; // the document and line, for the failure
    QString command;
    QStringList shown;
};

// "$ " begins a command (a trailing backslash goes on to the next line); the lines up to the
// next command or the end of the block are what it prints.
QList<Example> examplesIn(const QStringList &lines, const QString &document, bool (*opens)(const QString &),
                          bool (*closes)(const QString &))
{
    QList<Example> examples;
    bool inBlock = false;
    bool afterCommand = false; // in the block of the last example
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!inBlock) {
            inBlock = opens(line);
            afterCommand = false;
        } else if (closes(line)) {
            inBlock = false;
        } else if (line.startsWith("$ ")) {
            Example example{document + ":" + QString::number(i + 1), line.mid(2), {}};
            while (example.command.endsWith('\\') && i + 1 < lines.size())
                example.command = example.command.chopped(1) + " " + lines[++i].trimmed();
            examples << example;
            afterCommand = true;
        } else if (afterCommand) {
            examples.last().shown << line;
        }
    }
    return examples;
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<Example> markdownExamples(const QString &path, const QString &name)
{
    const auto fence = [](const QString &line) { return line.startsWith("```"); };
    return examplesIn(linesOf(path), name, fence, fence);
}

// The manual's EXAMPLES as man shows them: roff's escapes undone, its examples' files where a
// clone has them.
QList<Example> manualExamples(const QString &option)
{
    QProcess program;
    program.start(QStringLiteral(ZORVAN_CALC), {option});
    program.waitForFinished();
    const QString page = QString::fromUtf8(program.readAllStandardOutput());
    QStringList lines;
    bool inExamples = false;
    for (QString line : page.split('\n')) {
        if (line.startsWith(".SH "))
            inExamples = line == ".SH EXAMPLES";
        else if (inExamples)
            lines << line.replace("\\:", "").replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")
                         .replace("/usr/share/doc/zorvan/examples/", "examples/");
    }
    return examplesIn(
        lines, "zorvan-calc " + option, [](const QString &line) { return line == ".nf"; },
        [](const QString &line) { return line == ".fi"; });
}

// The shown lines against the printed ones; "..." stands for any lines, none included.
bool matches(const QStringList &shown, const QStringList &printed)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == "...") {
            if (i + 1 == shown.size())
                return true;
            while (at < printed.size() && printed[at] != shown[i + 1])
                ++at;
            if (at == printed.size())
                return false;
            continue;
        }
        if (at == printed.size() || printed[at] != shown[i])
            return false;
        ++at;
    }
    return at == printed.size();
}

} // namespace

class TestExamples : public QObject
{
    Q_OBJECT

private slots:
    void printsWhatThePageShows_data();
    void printsWhatThePageShows();
};

void TestExamples::printsWhatThePageShows_data()
{
    QTest::addColumn<QList<Example>>("examples");
    // Each document's examples in turn, in one folder: a later one may read what an earlier wrote.
    QTest::newRow("README") << markdownExamples(ZORVAN_SOURCE "/README.md", "README.md");
    QTest::newRow("the guide") << markdownExamples(ZORVAN_SOURCE "/docs/guide.md", "docs/guide.md");
    QTest::newRow("the English manual") << manualExamples("--man");
    QTest::newRow("the Japanese manual") << manualExamples("--man-ja");
}

void TestExamples::printsWhatThePageShows()
{
    QFETCH(QList<Example>, examples);
    QVERIFY(!examples.isEmpty());
    QTemporaryDir clone;
    QVERIFY(QDir().mkpath(clone.filePath("examples")));
    for (const QString &name : QDir(ZORVAN_SOURCE "/examples").entryList(QDir::Files))
        QVERIFY(QFile::copy(ZORVAN_SOURCE "/examples/" + name, clone.filePath("examples/" + name)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QFileInfo(ZORVAN_CALC).path() + ":" + environment.value("PATH"));
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(variable, clone.filePath(QString(variable).toLower()));
    // Every example that fails, not only the first.
    QStringList failures;
    for (const Example &example : examples) {
        QProcess shell;
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(clone.path());
        shell.start("sh", {"-c", example.command});
        QVERIFY(shell.waitForFinished(60000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QStringList printed = QString::fromUtf8(shell.readAllStandardOutput()).split('\n');
        if (printed.last().isEmpty())
            printed.removeLast();
        if (shell.exitCode() != 0)
            failures << example.where + ": " + example.command + "\nexit status " + QString::number(shell.exitCode())
                            + ":\n" + err;
        else if (!matches(example.shown, printed))
            failures << example.where + ": " + example.command + "\nshown:\n" + example.shown.join('\n')
                            + "\nprinted:\n" + printed.join('\n');
    }
    QVERIFY2(failures.isEmpty(), qPrintable("\n" + failures.join("\n\n")));
}

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"

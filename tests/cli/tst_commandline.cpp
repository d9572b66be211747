// zorvan-calc: options, streams and exit statuses.
#include "cli/commandline.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>

#include <sstream>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void statuses_data();
    void statuses();
    void optionsAreFieldTexts_data();
    void optionsAreFieldTexts();
    void programPrintsStartValues();
};

void TestCommandLine::statuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("printsReport");
    QTest::addColumn<QString>("err");

    QTest::newRow("start values") << QStringList{"design"} << kExitSuccess << true << "";
    QTest::newRow("check message") << QStringList{"design", "--freq", ""} << kExitMessage << false
                                   << "周波数を入れて下さい\n";
    QTest::newRow("step bound") << QStringList{"design", "--step=-5"} << kExitMessage << false
                                << "ステップが負の値です\n";
    QTest::newRow("conversion error") << QStringList{"design", "--diameter", "1,5"} << kExitError << false
                                      << "'1,5' は浮動小数点数ではありません.\n";
    QTest::newRow("fault") << QStringList{"design", "--freq", "1e400"} << kExitError << false
                           << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n";
    QTest::newRow("math errors go on") << QStringList{"design", "--efficiency", "-55"} << kExitSuccess << true
                                       << "log10: DOMAIN error\nsqrt: DOMAIN error\n";
    QTest::newRow("unknown option") << QStringList{"design", "--colour", "red"} << kExitUsage << false
                                    << "zorvan-calc: 不明なオプションです: '--colour'（zorvan-calc --help を参照）\n";
    QTest::newRow("missing value") << QStringList{"design", "--fd"} << kExitUsage << false
                                   << "zorvan-calc: オプション '--fd' に値がありません（zorvan-calc --help を参照）\n";
    QTest::newRow("stray argument") << QStringList{"design", "3000"} << kExitUsage << false
                                    << "zorvan-calc: 余分な引数です: '3000'（zorvan-calc --help を参照）\n";
    QTest::newRow("unknown command") << QStringList{"build"} << kExitUsage << false
                                     << "zorvan-calc: 不明なコマンドです: 'build'（zorvan-calc --help を参照）\n";
    QTest::newRow("no command") << QStringList{} << kExitUsage << false
                                << "zorvan-calc: コマンドがありません（zorvan-calc --help を参照）\n";
}

void TestCommandLine::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, printsReport);
    QFETCH(QString, err);

    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(str(argument));
    std::ostringstream out;
    std::ostringstream errors;
    QCOMPARE(runCommandLine(args, out, errors), status);
    QCOMPARE(QString::fromStdString(errors.str()), err);
    QCOMPARE(out.str().empty(), !printsReport);
    if (printsReport)
        QCOMPARE(QString::fromStdString(out.str()).count('\n'), 44);
}

void TestCommandLine::optionsAreFieldTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("separate value") << QStringList{"design", "--freq", "5760"} << "Частота 5760.00 MHz";
    QTest::newRow("joined value") << QStringList{"design", "--freq=10368"} << "Частота 10368.00 MHz";
    QTest::newRow("blanks kept") << QStringList{"design", "--freq", " 144 "} << "Частота 144.00 MHz";
    QTest::newRow("negative value") << QStringList{"design", "--freq", "-432"} << "Частота -432.00 MHz";
    QTest::newRow("last one counts") << QStringList{"design", "--freq", "1", "--freq", "2"}
                                     << "Частота 2.00 MHz";
    QTest::newRow("help") << QStringList{"design", "--help"} << "使い方: zorvan-calc コマンド [--オプション 値]...";
    QTest::newRow("version") << QStringList{"--version"} << "zorvan-calc " ZORVAN_VERSION;
}

void TestCommandLine::optionsAreFieldTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(str(argument));
    std::ostringstream out;
    std::ostringstream errors;
    QCOMPARE(runCommandLine(args, out, errors), kExitSuccess);
    QCOMPARE(QString::fromStdString(out.str()).section('\n', 0, 0), firstLine);
}

void TestCommandLine::programPrintsStartValues()
{
    QProcess program;
    program.start(QStringLiteral(ZORVAN_CALC), {"design"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QFile expected(QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAllStandardOutput(), expected.readAll());
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

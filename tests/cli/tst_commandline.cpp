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
    QTest::addColumn<int>("reportLines");
    QTest::addColumn<QString>("err");

    QTest::newRow("start values") << QStringList{"design"} << kExitSuccess << 44 << "";
    QTest::newRow("check message") << QStringList{"design", "--freq", ""} << kExitMessage << 0
                                   << "周波数を入れて下さい\n";
    QTest::newRow("step bound") << QStringList{"design", "--step=-5"} << kExitMessage << 0
                                << "ステップが負の値です\n";
    QTest::newRow("conversion error") << QStringList{"design", "--diameter", "1,5"} << kExitError << 0
                                      << "'1,5' は浮動小数点数ではありません.\n";
    QTest::newRow("fault") << QStringList{"design", "--freq", "1e400"} << kExitError << 0
                           << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n";
    QTest::newRow("math errors go on") << QStringList{"design", "--efficiency", "-55"} << kExitSuccess << 44
                                       << "log10: DOMAIN error\nsqrt: DOMAIN error\n";
    QTest::newRow("existing: starts empty") << QStringList{"existing"} << kExitMessage << 0
                                           << "直径を入れて下さい\n";
    QTest::newRow("existing") << QStringList{"existing", "--diameter", "3000", "--depth", "468.75"}
                              << kExitSuccess << 4 << "";
    QTest::newRow("existing: fault") << QStringList{"existing", "--diameter", "1e200", "--depth", "1"}
                                     << kExitError << 0 << "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.\n";
    QTest::newRow("gt volts") << QStringList{"gt"} << kExitSuccess << 9 << "";
    QTest::newRow("gt decibels") << QStringList{"gt", "--sun-db", "4.14", "--flux", "100"} << kExitSuccess << 7 << "";
    QTest::newRow("gt: own message for a bad flux") << QStringList{"gt", "--flux", "3000000000"} << kExitMessage
                                                    << 0 << "ソーラーフラックスにエラーがあります\n";
    QTest::newRow("gt: zero cold sky is a fault") << QStringList{"gt", "--cold", "0"} << kExitError << 0
                                                  << "0 による浮動小数点数除算.\n";
    QTest::newRow("gt: zero sun voltage") << QStringList{"gt", "--sun", "0"} << kExitSuccess << 9
                                          << "log10: SING error\n";
    QTest::newRow("gt: volts and decibels together") << QStringList{"gt", "--cold", "1", "--sun-db", "3"}
                                                     << kExitUsage << 0
                                                     << "zorvan-calc: '--sun-db' と '--cold' は一緒に使えません（zorvan-calc --help を参照）\n";
    QTest::newRow("unknown option") << QStringList{"design", "--colour", "red"} << kExitUsage << 0
                                    << "zorvan-calc: 不明なオプションです: '--colour'（zorvan-calc --help を参照）\n";
    QTest::newRow("missing value") << QStringList{"design", "--fd"} << kExitUsage << 0
                                   << "zorvan-calc: オプション '--fd' に値がありません（zorvan-calc --help を参照）\n";
    QTest::newRow("stray argument") << QStringList{"design", "3000"} << kExitUsage << 0
                                    << "zorvan-calc: 余分な引数です: '3000'（zorvan-calc --help を参照）\n";
    QTest::newRow("unknown command") << QStringList{"build"} << kExitUsage << 0
                                     << "zorvan-calc: 不明なコマンドです: 'build'（zorvan-calc --help を参照）\n";
    QTest::newRow("no command") << QStringList{} << kExitUsage << 0
                                << "zorvan-calc: コマンドがありません（zorvan-calc --help を参照）\n";
}

void TestCommandLine::statuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(int, reportLines);
    QFETCH(QString, err);

    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(str(argument));
    std::ostringstream out;
    std::ostringstream errors;
    QCOMPARE(runCommandLine(args, out, errors), status);
    QCOMPARE(QString::fromStdString(errors.str()), err);
    QCOMPARE(QString::fromStdString(out.str()).count('\n'), reportLines);
}

void TestCommandLine::optionsAreFieldTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::newRow("separate value") << QStringList{"design", "--freq", "5760"} << "Частота 5760.00 MHz";
    QTest::newRow("joined value") << QStringList{"design", "--freq=10368"} << "Частота 10368.00 MHz";
    QTest::newRow("blanks kept") << QStringList{"design", "--freq", " 144 "} << "Частота 144.00 MHz";
    QTest::newRow("negative value") << QStringList{"design", "--freq", "-432"} << "Частота -432.00 MHz";
    QTest::newRow("last one counts") << QStringList{"design", "--freq", "1", "--freq", "2"}
                                     << "Частота 2.00 MHz";
    QTest::newRow("existing dish lines") << QStringList{"existing", "--diameter=3000", "--depth=468.75"}
                                         << "f/D 0.40";
    QTest::newRow("gt decibels page from --sun-db") << QStringList{"gt", "--sun-db", "4.140", "--freq", "1296.0"}
                                                    << "Шум Солнца = 4.140 db ";
    QTest::newRow("gt frequency as typed") << QStringList{"gt", "--freq", "1296.0"} << "Частота= 1296.0 MHz";
    QTest::newRow("help") << QStringList{"design", "--help"} << "使い方: zorvan-calc コマンド [--オプション 値]...";
    QTest::newRow("version") << QStringList{"--version"} << "zorvan-calc " ZORVAN_VERSION;
}

void TestCommandLine::optionsAreFieldTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(str(argument));
    std::ostringstream out;
    std::ostringstream errors;
    QCOMPARE(runCommandLine(args, out, errors), kExitSuccess);
    const QStringList lines = QString::fromStdString(out.str()).split('\n');
    QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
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

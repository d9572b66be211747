// A private module that cannot be loaded says which and why, in one message.
#include "runtime/exceptions.h"
#include "runtime/privatemodule.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class TestPrivateModule : public QObject
{
    Q_OBJECT

private slots:
    void unloadableModulesSaySo_data();
    void unloadableModulesSaySo();
};

void TestPrivateModule::unloadableModulesSaySo_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file beside the program; none if empty
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << "（見つかりません）";
    QTest::newRow("not a module") << QByteArray(4096, 'x') << "invalid ELF header";
    // A shared library of the system's, which has no such entry.
    Dl_info library{};
    QVERIFY(dladdr(reinterpret_cast<void *>(&qVersion), &library) != 0);
    QFile qtCore(QString::fromLocal8Bit(library.dli_fname));
    QVERIFY(qtCore.open(QIODevice::ReadOnly));
    QTest::newRow("no entry") << qtCore.readAll() << "undefined symbol: entry";
}

void TestPrivateModule::unloadableModulesSaySo()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("zorvan-test-module.so");
    // Looked for beside the program when its installed folder has none.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    QFile::remove(beside);
    if (!content.isEmpty()) {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    try {
        privateModuleEntry(name.toUtf8().constData(), "entry", "../nowhere", "試しのモジュール");
        QFAIL("loaded");
    } catch (const Exception &error) {
        const QString text = QString::fromStdString(error.message());
        QVERIFY2(text.startsWith("試しのモジュール zorvan-test-module.so を読み込めません（"), qPrintable(text));
        QVERIFY2(text.contains(reason) && text.endsWith("）"), qPrintable(text));
    }
    QFile::remove(beside);
}

QTEST_GUILESS_MAIN(TestPrivateModule)
#include "tst_privatemodule.moc"

// Helpers shared by the tests: readable failures for std::string, exact double comparison.
#pragma once

#include <QFile>
#include <QString>
// The class's header, not the module's, which reads all of Qt Core: seconds a test.
#include <QTest>

#include <bit>
#include <cstdint>
#include <string>

namespace QTest {
template <> inline char *toString(const std::string &text)
{
    return toString(QString::fromStdString(text));
}
} // namespace QTest

// The bit pattern of a double, so that -0 differs from 0 and each NaN shows its sign.
inline QString bitsOf(double value)
{
    return QStringLiteral("%1").arg(std::bit_cast<std::uint64_t>(value), 16, 16, QLatin1Char('0'));
}

inline std::string str(const QString &text)
{
    return text.toStdString();
}

// A file of tests/data, whole; the test stops when it is missing.
inline QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(ZORVAN_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

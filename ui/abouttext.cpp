// What the About box says.
#include "ui/abouttext.h"

#include "journal/measurementlogpath.h"
#include "runtime/exceptions.h"
#include "settings/settingslocation.h"
#include "ui/Main.h"

namespace {

// A folder the system cannot name is said so, not an exception in the middle of the box.
QString placeOf(const std::function<std::string()> &path)
{
    try {
        return QString::fromStdString(path());
    } catch (const Exception &error) {
        return QString::fromStdString(error.message());
    }
}

} // namespace

QString aboutText()
{
    return QStringLiteral("Zorvan " ZORVAN_VERSION "\n"
                          "パラボラアンテナの設計、今あるパラボラの計算、太陽雑音による G/T の測定\n"
                          "\n"
                          "ライセンス: GNU General Public License 第 3 版またはそれ以降（GPL-3.0-or-later）。"
                          "無保証です。\n"
                          "\n"
                          "設定: ")
           + placeOf([] { return settingsFilePath(SettingsFileName); }) + QStringLiteral("\n測定記録: ")
           + placeOf([] { return measurementLogPath(); });
}

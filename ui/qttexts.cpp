// Qt's Japanese translation from the system's Qt translations folder.
#include "ui/qttexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadJapaneseQtTexts(QTranslator &translator)
{
    return translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

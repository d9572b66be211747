// Qt's Japanese and Russian translations from the system's Qt translations folder.
#include "ui/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

bool loadJapaneseQtTexts(QTranslator &translator)
{
    return translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void russianStandardEntries(QMenu *menu, const char *context)
{
    static QTranslator russian;
    static const bool loaded = russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded)
        return;
    // An entry is found by its words as Qt wrote them (its English through the translation
    // installed); the English is the translations' key.
    for (const char *english : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}) {
        const QString written = QCoreApplication::translate(context, english);
        const QString words = russian.translate(context, english);
        if (words.isEmpty())
            continue;
        for (QAction *action : menu->actions()) {
            // The shortcut Qt writes after a tab stays.
            const qsizetype tab = action->text().indexOf(QLatin1Char('\t'));
            if (action->text().left(tab) == written)
                action->setText(words + (tab >= 0 ? action->text().mid(tab) : QString()));
        }
    }
}

// Qt's own texts (context menus, box buttons) in Japanese, like every message of the program.
#pragma once

class QMenu;
class QTranslator;

// Loads Qt's Japanese translation into the translator; false when it is not installed.
bool loadJapaneseQtTexts(QTranslator &translator);

// A standard context menu to which the program adds its own Russian entries: Qt's entries in
// Qt's own Russian words too (its Russian translation, where installed), so that one menu
// speaks one language. `context` is the widget's translation context ("QLineEdit",
// "QWidgetTextControl").
void russianStandardEntries(QMenu *menu, const char *context);

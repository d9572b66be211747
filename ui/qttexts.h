// Qt's own texts (context menus, box buttons) in Japanese, like every message of the program.
#pragma once

class QTranslator;

// Loads Qt's Japanese translation into the translator; false when it is not installed.
bool loadJapaneseQtTexts(QTranslator &translator);

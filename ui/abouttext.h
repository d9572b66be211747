// The About box's text: the version, the licence and where the user's files live.
#pragma once

#include <QString>

QString aboutText();

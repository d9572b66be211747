// A GUI application for the time of a drawing, unless there is one already.
#include "render/guisession.h"

#include <QGuiApplication>

namespace {

int argumentCount = 1;
char programName[] = "zorvan-calc";
char *arguments[] = {programName, nullptr};

} // namespace

GuiSession::GuiSession()
{
    if (QGuiApplication::instance())
        return;
    // Files are drawn, nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    own_ = std::make_unique<QGuiApplication>(argumentCount, arguments);
}

GuiSession::~GuiSession() = default;

// A GUI application for the time of a drawing, unless there is one already.
#include "render/guisession.h"

#include <QGuiApplication>

namespace {

// Qt's own lines (a missing XDG_RUNTIME_DIR, a font it falls back from) are none of the user's:
// the command line prints its own messages only.
void quietly(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg)
        return;
    qInstallMessageHandler(nullptr);
    qt_message_output(type, context, text);
}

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
    qInstallMessageHandler(quietly);
    own_ = std::make_unique<QGuiApplication>(argumentCount, arguments);
}

GuiSession::~GuiSession() = default;

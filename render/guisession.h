// Drawing text needs a GUI application; a command-line run makes one that needs no display.
#pragma once

#include <memory>

class QGuiApplication;

class GuiSession
{
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession &) = delete;
    GuiSession &operator=(const GuiSession &) = delete;

private:
    std::unique_ptr<QGuiApplication> own_;
};

// CSV, rib template and profile from the design report's context menu.
#include "ui/buildersoutputs.h"

#include "ui/toolwindows.h"

#include <QMenu>

// Keeps the last design and builds menu entries that hand it to the tool windows' file functions,
// looking up both the design and the windows when an entry is chosen.
BuildersOutputs::BuildersOutputs(Dialogs &dialogs, const MathLibrary &math, ToolWindowsSource windows, QWidget *window)
    : dialogs_(dialogs),
      math_(math),
      windows_(windows),
      window_(window)
{}

void BuildersOutputs::addTo(QMenu *menu, const std::function<void(const std::function<void()> &)> &guard)
{
    menu->addSeparator();
    const auto add = [&](const QString &text, const std::function<void(const ToolWindows &)> &output) {
        QAction *action = menu->addAction(text);
        action->setEnabled(design_.has_value());
        // The guard and the output are captured by copy because they outlive addTo(), while this
        // object must outlive the menu. windows_() is called inside the guard, so a failure to get
        // the windows falls under it too.
        QObject::connect(action, &QAction::triggered, menu,
                         [this, guard, output] { guard([this, output] { output(windows_()); }); });
    };
    add(QStringLiteral("Сохранить таблицу CSV…"),
        [this](const ToolWindows &windows) { windows.files.saveRibCsv(dialogs_, *design_); });
    add(QStringLiteral("Сохранить шаблон ребра…"),
        [this](const ToolWindows &windows) { windows.files.saveRibTemplate(dialogs_, *design_, window_); });
    add(QStringLiteral("Показать профиль…"),
        [this](const ToolWindows &windows) { windows.files.showProfile(dialogs_, math_, *design_, window_); });
}

#include "widgets/slot_menu.h"

#include "model/skin_commands.h"
#include "widgets/controls.h"
#include "windows/doctor_window.h"

#include <QMenu>

QMenu* CreateSlotMenu(QWidget& window, TSkinCommands& commands, int slot)
{
    auto* menu = new QMenu(&window);
    menu->setObjectName("slotMenu");
    QAction* import = menu->addAction("Import &Artwork...", &window, [&commands, slot] { commands.ImportArtwork(slot); });
    import->setObjectName("importArtwork");
    QAction* settings = menu->addAction("Artwork &Settings...", &window, [&commands] { commands.EditArtworkSettings(); });
    settings->setObjectName("artworkSettings");
    menu->addSeparator();
    QAction* inspect = menu->addAction("I&nspect...", &window, [&window, &commands, slot] { OpenInspector(window, commands, slot); });
    inspect->setObjectName("inspect");
    return menu;
}

void InstallSlotMenu(TToolBar& toolBar, QWidget& window, TSkinCommands& commands)
{
    // Disabled slot buttons pass the request on to the toolbar, so it asks for all of them.
    toolBar.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&toolBar, &QWidget::customContextMenuRequested, &window, [&toolBar, &window, &commands](QPoint position) {
        auto* button = dynamic_cast<TToolButton*>(toolBar.childAt(position));
        if (!button)
            return;
        QMenu* menu = CreateSlotMenu(window, commands, button->Tag());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(toolBar.mapToGlobal(position));
    });
}

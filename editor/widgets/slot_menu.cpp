#include "widgets/slot_menu.h"

#include "model/skin_commands.h"
#include "widgets/keyboard.h"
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

void InstallSlotMenu(TToolBar& toolBar, const TFormControls& controls, const TKeyboard& keyboard, QWidget& window,
                     TSkinCommands& commands)
{
    auto popUp = [&window, &commands](int slot, QPoint place) {
        QMenu* menu = CreateSlotMenu(window, commands, slot);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(place);
    };
    // Disabled slot buttons pass the request on to the toolbar, so it asks for all of them.
    toolBar.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&toolBar, &QWidget::customContextMenuRequested, &window, [&toolBar, popUp](QPoint position) {
        if (auto* button = dynamic_cast<TToolButton*>(toolBar.childAt(position)))
            popUp(button->Tag(), toolBar.mapToGlobal(position));
    });
    QObject::connect(&keyboard, &TKeyboard::slotMenuRequested, &window, [buttons = controls.slotButtons, popUp](int slot) {
        const TToolButton* button = buttons[std::size_t(slot)];
        popUp(slot, button->mapToGlobal(button->rect().center()));
    });
}

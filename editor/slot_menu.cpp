/*
 * Builds a slot's context menu, whose actions call straight into the form.
 */
#include "slot_menu.h"

#include "FormMain.h"

#include <QMenu>

QMenu* CreateSlotMenu(TMainForm& form, int slot)
{
    // The form is the parent, so the menu is deleted with it at the latest.
    auto* menu = new QMenu(&form);
    menu->setObjectName("slotMenu");
    // The slot is captured by value, as the action fires after this function has returned. The
    // form is also the connection's context, so the connection ends with it.
    QAction* import = menu->addAction("Import &Artwork...", &form, [&form, slot] { form.ImportArtwork(slot); });
    import->setObjectName("importArtwork");
    QAction* settings = menu->addAction("Artwork &Settings...", &form, [&form] { form.EditArtworkSettings(); });
    settings->setObjectName("artworkSettings");
    menu->addSeparator();
    QAction* inspect = menu->addAction("I&nspect...", &form, [&form, slot] { form.InspectSlot(slot); });
    inspect->setObjectName("inspect");
    return menu;
}

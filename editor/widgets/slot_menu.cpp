#include "widgets/slot_menu.h"

#include "model/skin_commands.h"
#include "seam/clipboard.h"
#include "widgets/keyboard.h"
#include "windows/doctor_window.h"

#include <QMenu>

#include <functional>

namespace {

// The command runs once the menu's trigger handler has returned. The menu deletes itself when it
// closes, and a modal dialog's event loop (the desktop's native file dialogs among them) may close
// and delete it while the handler that started the dialog is still running in it.
QAction* AddQueuedAction(QMenu& menu, const char* text, const char* name, QObject& context,
                         std::function<void()> command)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, &context, std::move(command), Qt::QueuedConnection);
    return action;
}

}  // namespace

QMenu* CreateSlotMenu(QWidget& window, TSkinCommands& commands, int slot)
{
    auto* menu = new QMenu(&window);
    menu->setObjectName("slotMenu");
    AddQueuedAction(*menu, "Import &Artwork...", "importArtwork", window,
                    [&commands, slot] { commands.ImportArtwork(slot); });
    AddQueuedAction(*menu, "Artwork &Settings...", "artworkSettings", window,
                    [&commands] { commands.EditArtworkSettings(); });
    menu->addSeparator();
    // The slot's artwork with other programs; Paste where an Add-mode click could import.
    const bool filled = slot < commands.Skin().Count();
    AddQueuedAction(*menu, "Cu&t", "cut", window, [&commands, slot] { commands.CutSlot(slot); })->setEnabled(filled);
    AddQueuedAction(*menu, "&Copy", "copy", window, [&commands, slot] { commands.CopySlot(slot); })->setEnabled(filled);
    AddQueuedAction(*menu, "&Paste", "paste", window, [&commands, slot] {
        commands.PasteIntoSlot(slot);
    })->setEnabled(commands.MayPutInto(slot) && ClipboardHasPicture());
    // Only the dark toolbar shows what a slot's own dark artwork is.
    AddQueuedAction(*menu, "Use &Light Artwork", "useLightArtwork", window, [&commands, slot] {
        commands.UseLightArtwork(slot);
    })->setEnabled(commands.Toolbar() == TToolbar::Dark && filled && commands.Skin().HasDarkArtwork(slot));
    menu->addSeparator();
    AddQueuedAction(*menu, "I&nspect...", "inspect", window,
                    [&window, &commands, slot] { OpenInspector(window, commands, slot); });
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
    QObject::connect(&keyboard, &TKeyboard::slotMenuRequested, &window,
                     [buttons = controls.slotButtons, popUp](int slot) {
                         const TToolButton* button = buttons[std::size_t(slot)];
                         popUp(slot, button->mapToGlobal(button->rect().center()));
                     });
}

#pragma once

#include "widgets/controls.h"

class QMenu;
class QWidget;
class TKeyboard;
class TSkinCommands;

// The context menu of slot `slot`: its artwork commands, the clipboard and the doctor.
QMenu* CreateSlotMenu(QWidget& window, TSkinCommands& commands, int slot);

// Each slot of the toolbar has that menu, disabled ones included: by the mouse's right button, and
// from the keyboard (Shift+F10, the Menu key) at the focused slot.
void InstallSlotMenu(TToolBar& toolBar, const TFormControls& controls, const TKeyboard& keyboard, QWidget& window,
                     TSkinCommands& commands);

#pragma once

class QMenu;
class QWidget;
class TSkinCommands;
class TToolBar;

// The context menu of slot `slot`: its artwork commands and the doctor.
QMenu* CreateSlotMenu(QWidget& window, TSkinCommands& commands, int slot);

// Each slot of the toolbar has that menu, disabled ones included.
void InstallSlotMenu(TToolBar& toolBar, QWidget& window, TSkinCommands& commands);

#pragma once

class QMenu;
class TMainForm;

// The context menu of slot `slot`: its artwork commands.
QMenu* CreateSlotMenu(TMainForm& form, int slot);

#include "model/close_guard.h"

#include "app_info.h"

bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, bool canSave, const std::function<bool()>& save)
{
    if (!document.Modified())
        return true;
    if (!canSave)
        return dialogs.ask("The skin is empty; close without saving it?", kApplicationTitle, {"Discard", "Cancel"}) == 0;
    switch (dialogs.ask("Save the changes to the skin before closing?", kApplicationTitle, {"Save", "Discard", "Cancel"})) {
    case 0:
        return save();
    case 1:
        return true;
    default:
        return false;
    }
}

#include "model/close_guard.h"

#include "app_info.h"

bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, const std::function<bool()>& save)
{
    if (!document.Modified())
        return true;
    switch (dialogs.ask("Save the changes to the skin before closing?", kApplicationTitle, {"Save", "Discard", "Cancel"})) {
    case 0:
        return save();
    case 1:
        return true;
    default:
        return false;
    }
}

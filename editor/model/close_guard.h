#pragma once

#include "model/skin_document.h"
#include "seam/dialogs.h"

#include <functional>

// Whether the window may close: at once when the skin has no unsaved changes; otherwise after
// asking "Save the changes to the skin before closing?" — Save closes only when `save` succeeded,
// Discard closes, Cancel stays. A skin that cannot be saved (`canSave` false: it is empty) is
// asked about without Save: "The skin is empty; close without saving it?", Discard or Cancel.
bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, bool canSave, const std::function<bool()>& save);

#pragma once

#include "model/skin_document.h"
#include "seam/dialogs.h"

#include <functional>

// Whether the window may close: at once when the skin has no unsaved changes; otherwise after
// asking "Save the changes to the skin before closing?" — Save closes only when `save` succeeded,
// Discard closes, Cancel stays.
bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, const std::function<bool()>& save);

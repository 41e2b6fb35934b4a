#pragma once

#include "model/skin_document.h"
#include "seam/dialogs.h"

#include <functional>

// Whether the window may close: at once when the skin has no unsaved changes; otherwise after
// asking "Save the changes to the skin before closing?", where the BMP skin is kept (KeepsBmp) — Save closes only when
// `save` succeeded, Discard closes, Cancel stays. A skin that cannot be saved (`canSave` false: it is empty) is asked
// about without Save: "The skin is empty; close without saving it?", Discard or Cancel. Then, unless the user discarded
// the skin, a skin source file of its own with unsaved changes (kSourceChangesQuestion), or else artwork whose soft
// edges no skin source keeps (kSourceQuestion), or dark artwork no skin source keeps (kSourceChangesQuestion), is
// asked about too: Save Source closes only when `saveSource` succeeded.
bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, bool canSave, const std::function<bool()>& save,
                  const std::function<bool()>& saveSource);

inline constexpr const char* kSourceChangesQuestion = "Save the changes to the skin source before closing?";
inline constexpr const char* kSourceQuestion =
    "The artwork's soft edges are kept only in a skin source, and it has not been saved. Save the skin source "
    "before closing?";

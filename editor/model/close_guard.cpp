#include "model/close_guard.h"

#include "app_info.h"

bool ConfirmClose(const TSkinDocument& document, TDialogs& dialogs, bool canSave, const std::function<bool()>& save,
                  const std::function<bool()>& saveSource)
{
    if (document.KeepsBmp() && document.Modified()) {
        if (!canSave)
            return dialogs.ask("The skin is empty; close without saving it?", kApplicationTitle,
                               {"Discard", "Cancel"}) == 0;
        switch (dialogs.ask("Save the changes to the skin before closing?", kApplicationTitle,
                            {"Save", "Discard", "Cancel"})) {
        case 0:
            if (!save())
                return false;
            break;
        case 1:
            return true;
        default:
            return false;
        }
    }
    // A source file of its own is asked about as a document is; without one, only what no other
    // file keeps is: soft edges, or dark artwork, which the BMP skin never holds.
    const bool ownFile = !document.SourceFileName().empty();
    const bool softEdges = !ownFile && document.AlphaUnsaved();
    if (ownFile ? !document.SourceModified() : !softEdges && !document.DarkArtworkUnsaved())
        return true;
    switch (dialogs.ask(softEdges ? kSourceQuestion : kSourceChangesQuestion, kApplicationTitle,
                        {"Save Source", "Discard", "Cancel"})) {
    case 0:
        return saveSource();
    case 1:
        return true;
    default:
        return false;
    }
}

#pragma once

#include "model/known_file.h"
#include "seam/dialogs.h"

#include <string>

// Whether a save may write `fileName`: at once when no file has that name, or when it is the
// skin's own file (`ownFile`, empty for none) as this window last read or wrote it, which the user
// is saving again; otherwise only when the user answers "NAME already exists. Do you want to
// replace it?", or for the own file that another program has written since, "NAME has been changed
// by another program since it was opened or saved here. Do you want to replace it?", with Yes.
// Return answers the first question Yes, the second No.
bool MayOverwrite(TDialogs& dialogs, const std::string& fileName, const TKnownFile& ownFile, const std::string& title);

#pragma once

#include "seam/dialogs.h"

#include <string>

// Whether a save may write `fileName`: at once when no file has that name, or when it is the
// skin's own file (`ownFile`, empty for none), which the user is saving again; otherwise only when
// the user answers "NAME already exists. Do you want to replace it?" with Yes.
bool MayOverwrite(TDialogs& dialogs, const std::string& fileName, const std::string& ownFile, const std::string& title);

#pragma once

#include "seam/dialogs.h"

#include <exception>
#include <string>

// The text the application's error box shows: the message, with a full stop added when its last
// character comes after "." in the character table (letters and digits do; "!", ")" and "." do not).
std::string ErrorBoxText(const std::string& message);

// The one place where an error raised by a command becomes a message for the user.
void ShowException(TDialogs& dialogs, const std::exception& error);
void ShowUnknownException(TDialogs& dialogs);

#pragma once

#include "seam/dialogs.h"

#include <exception>
#include <string>

// The text the application's error box shows: the message, with a full stop added when its last
// character comes after "." in the character table (letters and digits do; "!", ")" and "." do not).
std::string ErrorBoxText(const std::string& message);

// What the box says beneath an error about a file: its name, and the reader's detail where there is
// one ("File: /skins/a.png" and "The file is cut short.").
std::string FileProblemText(const std::string& fileName, const std::string& detail);

// The one place where an error raised by a command becomes a message for the user. An error about
// a file (EFileProblem) shows its own text, the file and the detail beneath it.
void ShowException(TDialogs& dialogs, const std::exception& error);
void ShowUnknownException(TDialogs& dialogs);

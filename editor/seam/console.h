#pragma once

// A run that only answers (--help, --version) or only writes a skin (--save) prints to the console
// it was started from. A POSIX program has it already (console_posix.cpp); a Windows GUI program
// starts without one and attaches to its parent's, unless its output goes to a file or a pipe
// (console_windows.cpp). Started from no console at all, Qt shows the help in a message box.
void UseStartingConsole();

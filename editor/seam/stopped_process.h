#pragma once

#include <string>

// How a child process that crashed or was stopped ended, as a message says it: "the reader
// stopped (SIGSEGV)". `code` is what QProcess gives as the exit code of a crash: the signal on
// POSIX (stopped_process_posix.cpp), the exception's status on Windows (stopped_process_windows.cpp).
std::string HowTheReaderStopped(int code);

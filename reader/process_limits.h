#pragma once

// The limits the artwork reader puts on itself before it parses anything, so that a hostile file
// takes at most this much of the machine: process_limits_posix.cpp and process_limits_windows.cpp
// each implement them, with kReaderMemoryBytes and kReaderCpuSeconds. The parent adds a bound on
// the time the reader takes in all.

#include "picture_limits.h"

// Sets the limits and makes standard output binary, for `files` files to be read one after another
// (the memory limit holds throughout, the processor-time limit for each file, AllowNextFile giving
// each its own). False when a limit could not be set; the reader then refuses to read.
bool LimitThisProcess(int files = 1);
// Gives the next file its own kReaderCpuSeconds. False where this system cannot, or past `files`.
bool AllowNextFile();

#pragma once

#include "command_line.h"

// tovrin-skin's commands: each one's forms, options and what it runs.
const TCliProgram& TovrinSkinProgram();

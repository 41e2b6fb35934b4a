/*
 * Leaves the standard streams alone, so callers need no platform check.
 */
#include "seam/console.h"

void UseStartingConsole()
{
}

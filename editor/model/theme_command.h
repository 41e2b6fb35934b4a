#pragma once

#include "artwork_icon.h"

#include <QString>

// tovrin-skin-builder --from-theme NAME --save OUT and/or --save-source SOURCE: the skin from the
// theme, flattened with `settings`, written to OUT, and its artwork as a skin source to SOURCE,
// with no window. An empty name writes nothing there. Reports on standard error; returns the exit
// status, 0 or 1.
int SaveThemeSkin(const QString& theme, const QString& output, const QString& sourceOutput,
                  const TArtworkSettings& settings);

#pragma once

#include <QString>

// tovrin-skin-builder --from-theme NAME --save OUT: the skin from the theme written to OUT, with no
// window. Reports on standard error; returns the exit status, 0 or 1.
int SaveThemeSkin(const QString& theme, const QString& output);

#pragma once

#include "preview.h"

#include <QBrush>

class QWidget;

// The preview background as Qt draws it, and on the slot toolbar.

// A solid brush, or a tiled checkerboard.
QBrush BackgroundBrush(const TPreviewBackground& background);
// Captions stay readable: dark text on light backgrounds, light text on dark ones.
QColor TextColourOn(const TPreviewBackground& background);
// The colour the panel under a hovered or pressed slot is drawn from, so that the caption on it
// stays as readable as on the background.
QColor HoverPanelColourOn(const TPreviewBackground& background);
// Paints `widget` (the slot toolbar) with the background and sets its captions' colour to suit.
void ApplyPreviewBackground(QWidget* widget, const TPreviewBackground& background);

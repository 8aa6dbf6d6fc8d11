#pragma once
// When a click closes a window, the rest of that click must not reach the window that appears
// beneath it: the second click of a child's double-click, or a lone release, would press
// whatever lies there.
#include <QPoint>

// For one double-click interval, swallows the mouse presses, double-clicks and releases that
// arrive near `global` (within the double-click distance). Once a press has been swallowed,
// its release is swallowed too, wherever it comes; the guard ends with that release.
void avaler_fin_de_clic(const QPoint& global);

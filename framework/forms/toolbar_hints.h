#pragma once

// The standard tooltips of the toolbars' icons.

#include <QString>

class TKvoToolBar;

// Gives every button of the toolbar without a tooltip the standard tooltip of
// its icon number.
void NastavHinty(TKvoToolBar* toolbar);

// The standard tooltip of an icon number of the large or the small set; empty
// when the number has none.
QString StandardHint(bool smallSet, int imageIndex);

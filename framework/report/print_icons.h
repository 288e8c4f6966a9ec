#pragma once

// Icons of the print window and the preview, by the numbers of the program's
// large icon set (1 edit, 3 print, 11 show). The program's own icon set is
// installed by the layer that owns it (setPrintIconProvider); without it the
// icons are drawn here.

#include <QIcon>

#include <functional>

namespace report {

QIcon printIcon(int number);
// The large icon set by number; an empty provider brings back the drawn icons.
void setPrintIconProvider(std::function<QIcon(int number)> provider);

// Drawn icons of the preview's own buttons.
enum class PreviewIcon { Save, First, Previous, Next, Last };
QIcon previewIcon(PreviewIcon icon);

} // namespace report

#pragma once

// Icons of the print window and the preview, by the numbers of the program's
// large icon set (1 edit, 3 print, 11 show). A shared icon set in the resources
// (":/icons/large/<n>.png") wins; otherwise the icon is drawn here.

#include <QIcon>

namespace report {

QIcon printIcon(int number);

// Drawn icons of the preview's own buttons.
enum class PreviewIcon { Save, First, Previous, Next, Last };
QIcon previewIcon(PreviewIcon icon);

} // namespace report

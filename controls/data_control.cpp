/*
 * Gives a widget's data-control face through a dynamic cast, or null for any other widget.
 */
#include "controls/data_control.h"

#include <QWidget>

namespace controls {

DataControl* dataControl(QWidget* widget)
{
    return dynamic_cast<DataControl*>(widget);
}

} // namespace controls

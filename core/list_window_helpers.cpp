#include "core/list_window_helpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

void StatusBarAutoSize(QStatusBar* bar)
{
    if (!bar)
        return;
    bar->setSizeGripEnabled(false);
    const QFontMetrics fm(bar->font());
    // The bar's panels are its labels, in the order they were added.
    for (QLabel* panel : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        panel->setFixedWidth(fm.horizontalAdvance(panel->text()) + 6);
}

void SaveSQL(fb::Query& /*query*/, const QString& /*name*/)
{
}

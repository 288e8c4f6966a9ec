/*
 * Checks that StatusBarAutoSize turns off the bar's size grip and sets each panel, normal or
 * permanent, to its text's width in the bar's font plus six pixels.
 */
#include "core/list_window_helpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(StatusBar, PanelsFitTheirTextsAndTheGripGoes)
{
    QStatusBar bar;
    auto* p1 = new QLabel(QStringLiteral("Počet záznamov: 12345"));
    auto* p2 = new QLabel(QStringLiteral("x"));
    bar.addWidget(p1);
    bar.addPermanentWidget(p2);
    StatusBarAutoSize(&bar);
    EXPECT_FALSE(bar.isSizeGripEnabled());
    const QFontMetrics fm(bar.font());
    EXPECT_EQ(p1->width(), fm.horizontalAdvance(p1->text()) + 6);
    EXPECT_EQ(p2->width(), fm.horizontalAdvance(QStringLiteral("x")) + 6);
}

#include "core/wait_window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

TEST(WaitWindow, SingleWindowReplacedAndRemoved)
{
    CreateWaitWindow();
    QPointer<QWidget> first = WaitWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Čakajte prosím, pracujem..."));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->close());  // the user cannot close it

    // A second call without removing: the first one must not stay on screen forever.
    CreateWaitWindow();
    QPointer<QWidget> second = WaitWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    RemoveWaitWindow();
    EXPECT_FALSE(second);
    EXPECT_EQ(WaitWindow(), nullptr);
    RemoveWaitWindow();  // harmless when there is none
}

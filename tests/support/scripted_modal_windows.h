#pragma once

// Runs the modal windows a test expects: each window that opens gets the next
// scripted action; an unexpected window fails the test and is cancelled, and
// so is one the action leaves open.

#include "core/messages.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

class ScriptedModalWindows {
public:
    using Action = std::function<void(QDialog&)>;

    // The next modal window gets this action.
    void expectModal(Action action) { actions.push_back(std::move(action)); }

    // The next modal window must be a W; it gets this action.
    template <class W>
    void expect(std::function<void(W&)> action)
    {
        expectModal([action](QDialog& d) {
            auto* w = qobject_cast<W*>(&d);
            ASSERT_NE(w, nullptr) << "expected " << W::staticMetaObject.className() << ", got "
                                  << d.metaObject()->className();
            action(*w);
        });
    }

    template <class W>
    static W& as(QDialog& d)
    {
        auto* w = qobject_cast<W*>(&d);
        if (!w)
            throw std::runtime_error(std::string("unexpected window ") + d.metaObject()->className());
        return *w;
    }

    static void activate(QWidget* w)
    {
        w->show();
        // Under X without a window manager a window takes the focus once it is mapped.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The modal runner: shows the window, runs its action, returns its result.
    int runModal(QDialog& d)
    {
        opened << QString::fromLatin1(d.metaObject()->className());
        if (actions.empty()) {
            ADD_FAILURE() << "unexpected modal window " << d.metaObject()->className();
            return mrCancel;
        }
        Action action = std::move(actions.front());
        actions.pop_front();
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        action(d);
        if (d.isVisible()) {
            ADD_FAILURE() << d.metaObject()->className() << " stayed open";
            d.done(mrCancel);
        }
        QWidget* owner = d.parentWidget() ? d.parentWidget()->window() : nullptr;
        if (owner && owner->isVisible())
            QApplication::setActiveWindow(owner);
        return d.result();
    }

    std::deque<Action> actions;
    QStringList opened;  // class names of the modal windows, in the order they opened
};

} // namespace testsupport

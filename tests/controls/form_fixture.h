#pragma once

// A shown and active window holding a column of controls, ended by an OK and
// a cancel button; a recording presenter and a per-user store of its own.

#include "controls/kvo_button.h"
#include "platform/user_store.h"
#include "tests/support/recording_presenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A form class of its own, so keys made from the form's class name are real.
class TfrmTestPridaj : public QWidget {
    Q_OBJECT
public:
    TfrmTestPridaj() = default;
};

namespace controls_test {

class FormFixture : public ::testing::Test {
protected:
    FormFixture()
    {
        platform::UserStore::setFileName(storeDir.filePath(QStringLiteral("user.ini")));
        form = std::make_unique<TfrmTestPridaj>();
        form->resize(420, 300);
        layout = new QVBoxLayout(form.get());
    }
    ~FormFixture() override
    {
        form.reset();
        platform::UserStore::setFileName(QString());
    }

    template <class T>
    T* add(T* widget)
    {
        layout->addWidget(widget);
        return widget;
    }

    // Adds the closing buttons and a plain edit between, shows and activates the form.
    void show()
    {
        other = add(new QLineEdit);
        other->setObjectName(QStringLiteral("other"));
        btnZapis = add(new TKvoBtn(QStringLiteral(" &OK")));
        btnNezapis = add(new TKvoBtn(QStringLiteral("&Nezapíš")));
        btnNezapis->setCancel(true);
        // The window opens with the focus on the plain edit, so no control
        // under test is entered before the test means it to be.
        other->setFocus();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // After a modal window the form is active again only once the events ran.
    void reactivate()
    {
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(widget->hasFocus());
    }

    // Codes of the numbered messages shown, in order.
    std::vector<long> codes() const
    {
        std::vector<long> c;
        for (const auto& r : presenter.requests)
            c.push_back(r.code);
        return c;
    }
    QString lastText() const { return presenter.empty() ? QString() : presenter.last().text; }

    QTemporaryDir storeDir;
    testsupport::RecordingPresenter presenter;
    std::unique_ptr<TfrmTestPridaj> form;
    QVBoxLayout* layout = nullptr;
    QLineEdit* other = nullptr;
    TKvoBtn* btnZapis = nullptr;
    TKvoBtn* btnNezapis = nullptr;
};

// Types the characters one by one, letters beyond Latin-1 included (which
// QTest::keyClicks cannot send).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Runs fn on the modal window of class T as soon as it is open; a window
// that fails to appear or to close is a test failure, never a hang. Nothing
// runs once the context is gone.
template <class T>
void onModal(QObject* context, std::function<void(T*)> fn)
{
    QTimer::singleShot(0, context, [fn] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
            return;
        }
        fn(w);
        if (w->isVisible()) {
            ADD_FAILURE() << T::staticMetaObject.className() << " stayed open";
            w->close();
        }
    });
}

inline QColor base(const QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::Base);
}

inline QColor textColor(const QWidget* w)
{
    return w->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace controls_test

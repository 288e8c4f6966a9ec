#pragma once

// A window that must see keys before its controls do (F12, Escape, its own
// keys) filters the whole application while it is shown, and only then.

#include <QCoreApplication>
#include <QObject>

namespace framework {

class ApplicationKeys {
public:
    explicit ApplicationKeys(QObject* window)
        : m_window(window)
    {
    }
    ~ApplicationKeys() { Stop(); }
    ApplicationKeys(const ApplicationKeys&) = delete;
    ApplicationKeys& operator=(const ApplicationKeys&) = delete;

    void Start()
    {
        if (!m_on)
            QCoreApplication::instance()->installEventFilter(m_window);
        m_on = true;
    }
    void Stop()
    {
        if (m_on)
            QCoreApplication::instance()->removeEventFilter(m_window);
        m_on = false;
    }

private:
    QObject* m_window;
    bool m_on = false;
};

} // namespace framework

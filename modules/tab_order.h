#pragma once

// The entry form's base creates its three buttons before the module's
// controls, so a form chains its controls, then the buttons, itself.

#include <QWidget>

#include <initializer_list>

namespace modules {

inline void TabOrder(std::initializer_list<QWidget*> chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace modules

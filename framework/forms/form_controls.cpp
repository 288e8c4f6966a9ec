/*
 * Works over all descendant widgets of an entry form. HasError asks the data controls that take
 * part in the form check whether they hold an invalid value. CompSetReadOnly switches each kind of
 * widget to its own read-only treatment.
 */
#include "framework/forms/form_controls.h"

#include "controls/focus_tracker.h"
#include "controls/data_control.h"
#include "controls/embedded_button.h"
#include "controls/kvo_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

bool HasError(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        controls::DataControl* c = controls::dataControl(w);
        // IsError is asked last, and only of controls in the check that can take the focus. The
        // first one reporting an error ends the walk, so later controls are not asked.
        if (c && c->InFormCheck() && controls::canTakeFocus(w) && c->IsError())
            return true;
    }
    return false;
}

bool HasError(QWidget* form)
{
    return HasError(form->findChildren<QWidget*>());
}

void CompSetReadOnly(QWidget* form)
{
    // Built once; these are the buttons that close the form, which must stay usable in a read-only
    // form.
    static const QStringList closing{QStringLiteral("btnDalsi"), QStringLiteral("btnZapis"),
                                     QStringLiteral("btnNezapis")};
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (controls::DataControl* c = controls::dataControl(w)) {
            c->setViewOnly();
        } else if (auto* b = qobject_cast<TKvoBtn*>(w)) {
            // Of the three closing buttons, btnNezapis is hidden and the other two are left as
            // they are; every other TKvoBtn is disabled.
            if (!closing.contains(b->objectName()))
                b->setEnabled(false);
            else if (b->objectName() == QLatin1String("btnNezapis"))
                b->hide();
        } else if (qobject_cast<QToolButton*>(w) && !qobject_cast<controls::EmbeddedButton*>(w)
                   && !qobject_cast<QLineEdit*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget())) {
            // The "..." buttons beside the fields; the controls' own buttons follow their read-only state.
            w->hide();
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // A plain memo has no read-only look of its own.
            w->setEnabled(false);
        }
    }
}

#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"

#include <QLineEdit>

namespace controls {

class EmbeddedButton;

// What the date and the time field have in common: a fixed width, digits
// typed by position up to a count, F5 for now, the "..." button (also
// Ctrl+Enter), the state colours and the checks on leaving. Each field keeps
// its own value and says how it is shown, read back and checked.
class StampEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    ~StampEdit() override;

    QVariant Tag = 0;

    bool Required() const override { return m_required; }
    void setRequired(bool required) override;
    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnExit;
    TNotifyEvent OnEnter;
    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnClick;
    TNotifyEvent OnButtonClick;  // replaces the field's own button action

    // Nothing typed: the text is blank.
    bool IsEmpty() const override { return text().trimmed().isEmpty(); }
    bool Modified() const { return m_modified; }
    QToolButton* button() const;

protected:
    struct Shape {
        int width;
        int digits;              // the most digits the edited text holds
        bool cancelSkipsChecks;  // leaving for a Cancel button skips the checks
    };
    StampEdit(const Shape& shape, QWidget* parent);

    // Entered, even while a modal window (the calendar, a message) has the focus.
    bool editing() const { return m_tracker.entered() && !m_readOnly; }
    void message(const QString& text);
    // The button's action: the form's handler when set, else the field's own.
    void pressButton();
    // The current moment into the field, all selected for typing over.
    void takeNow();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    controls::FocusTracker m_tracker{this};
    bool m_required = false;
    bool m_readOnly = false;

private:
    // Writes the value into the text: edited form while editing, shown form otherwise.
    virtual void showValue() = 0;
    virtual void setNow() = 0;
    virtual void rememberEntry() = 0;
    virtual bool changedSinceEntry() const = 0;
    // Besides digits, which typed characters the field lets through.
    virtual bool acceptsSign(QChar) const { return false; }
    virtual void ownButtonAction() {}

    void DoEnter();
    void DoExit();
    void updateColor();

    controls::EmbeddedButton* m_button;
    const Shape m_shape;
    bool m_modified = false;
};

} // namespace controls

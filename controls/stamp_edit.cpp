/*
 * Implements the shared behaviour of the fixed-width date and time fields: key filtering by digit
 * count, F5, the embedded button, state colours and the enter and exit sequence. Focus events pass
 * through m_tracker, which decides when a real entry or exit happens and then calls DoEnter or
 * DoExit. The derived field supplies showValue, setNow, rememberEntry, changedSinceEntry,
 * acceptsSign and ownButtonAction. DoEnter calls rememberEntry so that DoExit can ask
 * changedSinceEntry and set m_modified, and DoExit runs the derived IsError through the tracker.
 */
#include "controls/stamp_edit.h"

#include "controls/embedded_button.h"
#include "core/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace controls {

StampEdit::StampEdit(const Shape& shape, QWidget* parent)
    : QLineEdit(parent)
    , m_button(new EmbeddedButton(this))
    , m_shape(shape)
{
    // Minimum and maximum width are both shape.width, so no layout can stretch or shrink the
    // field; the height follows the size hint of the data-entry font.
    setFont(dataEntryFont());
    setMinimumWidth(shape.width);
    setMaximumWidth(shape.width);
    resize(shape.width, sizeHint().height());
    m_button->setShown(true);
    connect(m_button, &QToolButton::clicked, this, &StampEdit::pressButton);
    // textChanged also fires for programmatic setText, so OnChange runs whenever showValue
    // rewrites the text, not only when the user types.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    updateColor();
}

StampEdit::~StampEdit() = default;

QToolButton* StampEdit::button() const
{
    return m_button;
}

void StampEdit::updateColor()
{
    // The focus colour needs both widget focus and an entry the tracker has counted; focus without
    // a counted entry shows the resting colour.
    const bool focused = hasFocus() && m_tracker.entered();
    setBackground(this, focused ? focusColor(m_required) : restingColor(m_required, m_readOnly));
}

void StampEdit::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void StampEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    // ClickFocus lets a read-only field be clicked into while Tab passes over it.
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_button->setShown(!readOnly);
    updateColor();
    // The text is rewritten because editing(), which picks the edited or the shown form, depends
    // on m_readOnly.
    showValue();
}

void StampEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->place();
}

void StampEdit::message(const QString& text)
{
    // The tracker is told first, since the modal box takes the focus away from the field.
    m_tracker.beforeMessage();
    PlainMessage(text, mtCustom);
}

void StampEdit::takeNow()
{
    setNow();
    showValue();
    selectAll();
}

void StampEdit::pressButton()
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        // The field that had the focus may have kept it for a correction.
        if (!hasFocus())
            return;
    }
    // With a handler set only the handler can run, and not on a read-only field; ownButtonAction
    // runs only when no handler is set.
    if (OnButtonClick) {
        if (!m_readOnly)
            OnButtonClick(this);
        return;
    }
    if (!m_readOnly)
        ownButtonAction();
}

void StampEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        // OnKeyDown swallows the key by setting it to 0.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const Qt::KeyboardModifiers mods = plainModifiers(event);
    if (isEnterKey(event)) {
        event->accept();
        // Enter alone moves on and Ctrl+Enter acts as the button; Enter with any other modifiers
        // is accepted and does nothing.
        if (mods == Qt::NoModifier)
            focusNextChild();
        else if (mods == Qt::ControlModifier)
            pressButton();
        return;
    }
    if (event->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        event->accept();
        // F5 is consumed even when the field is not editing, so a read-only field ignores it.
        if (editing())
            takeNow();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        QChar ch = typed.at(0);
        const bool allowed = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || acceptsSign(ch);
        if (allowed && OnKeyPress)
            OnKeyPress(this, ch);
        // Counts what remains once the selection is typed over; with digits 4, text "1230" and "0"
        // selected, length is 3 and one more digit goes in.
        const qsizetype length = text().size() - selectedText().size();
        if (!allowed || ch.isNull() || length >= m_shape.digits) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void StampEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (OnClick)
        OnClick(this);
}

void StampEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void StampEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_tracker.leaving(event))
        DoExit();
}

void StampEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // Hiding an entered field ends the entry without DoExit: no checks and no OnExit, only the
    // resting colour and the shown form.
    if (m_tracker.entered()) {
        m_tracker.reset();
        setBackground(this, restingColor(m_required, m_readOnly));
        showValue();
    }
}

void StampEdit::DoEnter()
{
    setBackground(this, focusColor(m_required));
    rememberEntry();
    if (!m_readOnly)
        showValue();
    selectAll();
    if (OnEnter)
        OnEnter(this);
}

void StampEdit::DoExit()
{
    setBackground(this, restingColor(m_required, m_readOnly));
    // Leaving for a Cancel button, where the shape allows it, also skips m_modified and OnExit.
    if (m_shape.cancelSkipsChecks && focusGoesToCancelButton()) {
        showValue();
        return;
    }
    if (m_tracker.exitCheckFails([this] { return IsError(); })) {
        // The user corrects the value in place: it is all selected.
        setBackground(this, focusColor(m_required));
        selectAll();
        return;
    }
    showValue();
    // m_modified is only ever set to true here, never cleared.
    if (changedSinceEntry())
        m_modified = true;
    if (OnExit)
        OnExit(this);
}

} // namespace controls

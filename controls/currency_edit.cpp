/*
 * A number field built on TNumEdit that colours itself by state, checks its value on exit and
 * opens the calculator on K. Focus events pass through FocusTracker. A real entry runs DoEnter,
 * which remembers the value, clears the flags and paints the focus colour. A real exit runs
 * DoExit, which restores the colour, turns a blank field into 0 and runs IsError inside
 * exitCheckFails. A failed check flashes red, shows its message, pulls the focus back and marks
 * m_error. Enter runs DoExit itself; m_checksJustRan stops the focus-out that follows from
 * checking a second time.
 */
#include "controls/currency_edit.h"

#include "controls/calculator_dialog.h"
#include "core/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

#include <cmath>

namespace {
// sizeHint also reports this width, so layouts keep the field 121 pixels wide.
constexpr int kWidth = 121;
constexpr int kMaxLength = 14;
// The regional count of currency digits; Slovak and most others use two.
constexpr int kCurrencyDigits = 2;
// "Zadané číslo je dlhšie, ako položka dovoľuje. …"
constexpr int kTooLong = 1060;
} // namespace

TIBCurrencyEdit::TIBCurrencyEdit(QWidget* parent)
    : TNumEdit(parent)
{
    setFont(controls::dataEntryFont());
    setDecimals(kCurrencyDigits);
    setMaxLength(kMaxLength);
    resize(kWidth, sizeHint().height());
    // Every text change, including one made by setValue, sets m_modified. DoEnter resets it, so it
    // means "changed since entry".
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_modified = true;
        if (OnChange)
            OnChange(this);
    });
    updateColor();
}

QSize TIBCurrencyEdit::sizeHint() const
{
    QSize s = TNumEdit::sizeHint();
    s.setWidth(kWidth);
    return s;
}

int TIBCurrencyEdit::AsInteger() const
{
    return int(std::trunc(Value()));
}

QColor TIBCurrencyEdit::resting() const
{
    // The money green applies only while the field is editable; otherwise read-only wins over
    // required.
    if (!m_readOnly && m_moneyColor)
        return controls::kMoneyColor;
    return controls::restingColor(m_required, m_readOnly);
}

void TIBCurrencyEdit::updateColor()
{
    // While the field really holds the focus, the saved colour is refreshed, so a setting changed
    // meanwhile shows its new resting colour on exit. A read-only field keeps its current colour.
    const bool focused = hasFocus() && m_tracker.entered();
    if (focused && !m_readOnly)
        controls::setBackground(this, controls::focusColor(m_required));
    else if (!focused)
        controls::setBackground(this, resting());
    if (focused)
        m_savedColor = resting();
}

void TIBCurrencyEdit::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void TIBCurrencyEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    // A read-only field can still be clicked into, but Tab passes it by.
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    updateColor();
}

void TIBCurrencyEdit::setMoneyColor(bool on)
{
    m_moneyColor = on;
    updateColor();
}

void TIBCurrencyEdit::Clear()
{
    // Clearing sets the lower bound, which is 0 unless MinValue says otherwise.
    setValue(MinValue);
}

void TIBCurrencyEdit::setDataValue(const QVariant& value)
{
    // Null or invalid clears the field; strings are parsed, and anything else is read as a double.
    if (value.isNull() || !value.isValid())
        Clear();
    else if (value.typeId() == QMetaType::QString)
        setValue(parse(value.toString()));
    else
        setValue(value.toDouble());
}

void TIBCurrencyEdit::fail(const std::function<void()>& show)
{
    // The tracker is warned before the message is shown. The flash lives only around the message,
    // so the colours are restored before the text is selected and the focus is taken back.
    m_tracker.beforeMessage();
    {
        controls::ErrorFlash flash(this);
        if (show)
            show();
    }
    selectAll();
    m_tracker.takeFocus();
    HasError();
}

void TIBCurrencyEdit::minusRefused()
{
    m_tracker.beforeMessage();
    {
        controls::ErrorFlash flash(this);
        if (AllowNegativeErrorText)
            ErrorMessage(AllowNegativeErrorText, mtError);
    }
    m_tracker.takeFocus();
}

bool TIBCurrencyEdit::IsError()
{
    if (m_readOnly)
        return false;
    // Every check needs a control that can take the focus; a hidden or disabled field passes.
    const bool active = controls::canTakeFocus(this);
    const double v = Value();
    const QLocale locale;
    // The checks run in order: zero, maximum, minimum, sign, and the first failure wins. A bound
    // of 0 means no bound; with MaxValue 100, a value of 150 gets the maximum message.
    if (!AllowZero && v == 0 && active) {
        const int code = AllowZeroErrorText;
        fail(code ? std::function<void()>([code] { ErrorMessage(code, mtError); }) : nullptr);
        return true;
    }
    if (MaxValue > 0 && v > MaxValue && active) {
        const QString text = QStringLiteral("Zadaná hodnota je väčšia ako povolená. (Najviac %1)")
                                 .arg(locale.toString(MaxValue, 'f', 2));
        fail([text] { PlainMessage(text, mtCustom); });
        return true;
    }
    if (MinValue != 0 && v < MinValue && active) {
        const QString text = QStringLiteral("Zadaná hodnota je menšia ako povolená. (Najmenej %1)")
                                 .arg(locale.toString(MinValue, 'f', 2));
        fail([text] { PlainMessage(text, mtCustom); });
        return true;
    }
    if (!AllowNegative && v < 0 && active) {
        const int code = AllowNegativeErrorText;
        fail(code ? std::function<void()>([code] { ErrorMessage(code, mtError); }) : nullptr);
        return true;
    }
    return false;
}

void TIBCurrencyEdit::TooLong()
{
    // The message is given the field's length and its largest number, written with the field's
    // decimals.
    const QStringList limit{QString::number(MaxLength()), QLocale().toString(Largest(), 'f', Decimals())};
    m_tracker.beforeMessage();
    {
        controls::ErrorFlash flash(this);
        ErrorMessage(kTooLong, mtError, limit);
    }
    m_tracker.takeFocus();
}

void TIBCurrencyEdit::openCalculator()
{
    TCalculatorDialog calculator(this);
    calculator.setValue(Value());
    // The result is applied only when the dialog was accepted and the field is still editable.
    if (calculator.exec() == QDialog::Accepted && !m_readOnly)
        setValue(calculator.value());
}

void TIBCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = controls::plainModifiers(event);
    int key = event->key();
    bool swallow = false;
    // Enter never reaches TNumEdit. Ctrl+Enter only fires OnCtrlEnter; plain Enter runs the exit
    // checks and moves on only if they passed and the field still has the focus.
    if (controls::isEnterKey(event)) {
        swallow = true;
        if (mods == Qt::ControlModifier) {
            if (OnCtrlEnter)
                OnCtrlEnter(this);
        } else if (mods == Qt::NoModifier) {
            if (OnClickEnter)
                OnClickEnter(this);
            const bool passed = DoExit(true);
            if (hasFocus() && passed) {
                // Tells focusOutEvent that the checks for this exit have already run.
                m_checksJustRan = true;
                focusNextChild();
                m_checksJustRan = false;
            }
        }
    } else if (mods == Qt::NoModifier) {
        // Up and Down only select the text; they never reach TNumEdit.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            swallow = true;
            selectAll();
        } else if (key == Qt::Key_F8 || key == Qt::Key_V) {
            swallow = true;
            Clear();
            selectAll();
        } else if (key == Qt::Key_K) {
            swallow = true;
            openCalculator();
            selectAll();
        }
    }
    // The handler can set key to 0 to keep the key from TNumEdit.
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
        if (key == 0)
            swallow = true;
    }
    if (!swallow)
        TNumEdit::keyPressEvent(event);
    else
        event->accept();
    // The value is always a number: a wiped field shows 0, ready to be typed over.
    if (text().isEmpty()) {
        setValue(0);
        selectAll();
    }
}

void TIBCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    TNumEdit::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void TIBCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    TNumEdit::focusOutEvent(event);
    // When Enter already ran the checks, this exit only restores the colour and the 0.
    if (m_tracker.leaving(event))
        DoExit(!m_checksJustRan);
}

void TIBCurrencyEdit::hideEvent(QHideEvent* event)
{
    TNumEdit::hideEvent(event);
    // A field hidden while focused forgets its entry and goes back to its resting colour.
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, resting());
    }
}

void TIBCurrencyEdit::DoEnter()
{
    m_entryValue = Value();
    m_error = false;
    m_modified = false;
    if (!m_readOnly) {
        m_savedColor = controls::backgroundOf(this);
        controls::setBackground(this, controls::focusColor(m_required));
    }
    if (OnEnter)
        OnEnter(this);
    selectAll();
}

bool TIBCurrencyEdit::DoExit(bool runChecks)
{
    // The colour is restored only when the focus has really left; on the Enter path the focus
    // colour stays.
    if (!m_readOnly && !hasFocus())
        controls::setBackground(this, m_savedColor);
    if (text().trimmed().isEmpty())
        setValue(0);
    // With the checks skipped, or the focus heading to a cancel button, the exit passes without
    // OnExit.
    if (!runChecks || controls::focusGoesToCancelButton())
        return true;

    if (m_tracker.exitCheckFails([this] { return IsError(); })) {
        // The focus is back on the field after a failed check, so it is painted with the focus
        // colour again.
        if (!m_readOnly)
            controls::setBackground(this, controls::focusColor(m_required));
        HasError();
        return false;
    }
    if (OnExit)
        OnExit(this);
    controls::keepFocusInWindow(this);
    return true;
}

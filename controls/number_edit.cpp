/*
 * A numeric line edit whose text stays a well-formed number in the regional decimal format.
 * Printable keys go through typeChar, which checks each character against the separator, decimal
 * and length rules. The validator normalises pasted or dropped text. Value and parse read the text
 * back as a double, while formatted and setValue write it rounded to m_decimals. Losing the focus
 * reformats the text. TooLong and minusRefused are hooks for a derived edit to report refusals.
 */
#include "controls/number_edit.h"

#include "controls/control_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <cmath>

namespace {

// Keeps pasted and dropped text well formed; a point or comma becomes the
// regional separator.
class NumberValidator : public QValidator {
public:
    explicit NumberValidator(const TNumEdit* edit)
        : QValidator(const_cast<TNumEdit*>(edit))
        , m_edit(edit)
    {
    }

    State validate(QString& input, int&) const override
    {
        // Points and commas both become the regional separator before matching. For example, with
        // two decimals and separator ',', "-,5" and "" are Acceptable but "12,345" is Invalid.
        const QChar sep = controls::decimalSeparator();
        input.replace(QLatin1Char('.'), sep);
        input.replace(QLatin1Char(','), sep);
        if (!m_edit->negativeAllowed() && input.startsWith(QLatin1Char('-')))
            return Invalid;
        const int decimals = m_edit->Decimals();
        const QString pattern = decimals > 0
                                  ? QStringLiteral("^-?[0-9]*(%1[0-9]{0,%2})?$")
                                        .arg(QRegularExpression::escape(QString(sep)))
                                        .arg(decimals)
                                  : QStringLiteral("^-?[0-9]*$");
        return QRegularExpression(pattern).match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    const TNumEdit* m_edit;
};

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new NumberValidator(this));
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

double TNumEdit::parse(const QString& text)
{
    QString t = text.trimmed();
    t.replace(controls::decimalSeparator(), QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") || t == QLatin1String("-."))
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

double TNumEdit::Value() const
{
    return parse(text());
}

QString TNumEdit::formatted(double value) const
{
    const double scale = std::pow(10.0, m_decimals);
    // Rounds half away from zero at m_decimals places. A result of -0 is turned into 0; for
    // example, -0.001 with two decimals shows "0,00" when the separator is a comma.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;  // no "-0,00"
    QString s = QString::number(rounded, 'f', m_decimals);
    s.replace(QLatin1Char('.'), controls::decimalSeparator());
    return s;
}

double TNumEdit::Largest() const
{
    // The digits before the separator are maxLength less the decimals and the separator, capped at
    // 17. For example, maxLength 10 and 2 decimals give 7 digits, so 10^7 - 0.01 = 9999999.99. A
    // positive MaxValue wins when it is smaller.
    const int digits = qMax(0, maxLength() - (m_decimals > 0 ? m_decimals + 1 : 0));
    const double byLength = std::pow(10.0, qMin(digits, 17)) - std::pow(10.0, -m_decimals);
    return MaxValue > 0 ? qMin(MaxValue, byLength) : byLength;
}

QString TNumEdit::afterTyping(const QString& typed) const
{
    const QString t = text();
    // A selection is replaced; without one, the typed text is inserted at the cursor.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    return t.left(start) + typed + t.mid(start + length);
}

bool TNumEdit::fits(const QString& text)
{
    if (text.size() <= maxLength())
        return true;
    TooLong();
    return false;
}

void TNumEdit::pasteWhole()
{
    // The clipboard text is normalised only to check its length. paste() then inserts the
    // clipboard text through the validator.
    QString pasted = QGuiApplication::clipboard()->text().trimmed();
    pasted.replace(QLatin1Char('.'), controls::decimalSeparator());
    pasted.replace(QLatin1Char(','), controls::decimalSeparator());
    if (fits(afterTyping(pasted)))
        paste();
}

void TNumEdit::setValue(double value)
{
    setText(formatted(value));
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read with the old decimals and reformatted with the new ones. For example,
    // "3,70" with decimals set to 0 becomes "4".
    const double v = Value();
    m_decimals = qMax(0, decimals);
    setValue(v);
}

void TNumEdit::toggleSign()
{
    const int cursor = cursorPosition();
    const bool hadSelection = hasSelectedText();
    const int selStart = selectionStart();
    const int selLength = int(selectedText().size());
    QString t = text();
    int shift;
    // Removing or adding the minus shifts the cursor or selection by one, so it stays on the same
    // digits. Adding the minus is refused if the text would no longer fit.
    if (t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        shift = -1;
    } else {
        t.prepend(QLatin1Char('-'));
        shift = 1;
        if (!fits(t))
            return;
    }
    setText(t);
    if (hadSelection)
        setSelection(qMax(0, selStart + shift), selLength);
    else
        setCursorPosition(qMax(0, cursor + shift));
}

bool TNumEdit::typeChar(QChar ch)
{
    const QChar sep = controls::decimalSeparator();
    if (ch == QLatin1Char('-')) {
        // Taking a stored minus away is always allowed.
        if (!negativeAllowed() && !text().startsWith(QLatin1Char('-'))) {
            minusRefused();
            return false;
        }
        toggleSign();
        return true;
    }
    const QString t = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    // kept is the text without the selection, because the selection would be replaced by the typed
    // character.
    const QString kept = t.left(selStart) + t.mid(selStart + selLength);
    if (ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch == sep) {
        if (m_decimals == 0 || kept.contains(sep))
            return false;
        // A separator is refused if more than m_decimals digits would follow it. For example, with
        // text "5", the cursor at 0 and ',' typed: kept "5" leaves one digit after, which passes.
        // The separator is leading, so "0," is inserted and the text becomes "0,5".
        if (kept.size() - selStart > m_decimals)
            return false;
        // A separator typed first reads as "0,".
        const bool leading = selStart == 0 || (selStart == 1 && kept.startsWith(QLatin1Char('-')));
        const QString typed = leading ? QStringLiteral("0") + sep : QString(sep);
        if (!fits(afterTyping(typed)))
            return false;
        insert(typed);
        return true;
    }
    // Only ASCII digits pass; isDigit alone would also accept digits of other scripts.
    if (!ch.isDigit() || ch.unicode() > '9')
        return false;
    const qsizetype sepAt = kept.indexOf(sep);
    // A digit typed after the separator is refused once the fraction already holds m_decimals
    // digits.
    if (sepAt >= 0 && selStart > sepAt && kept.size() - sepAt - 1 >= m_decimals)
        return false;
    // A lone zero gives way to the digit typed after it.
    if (selLength == 0 && (t == QLatin1String("0") || t == QLatin1String("-0")) && selStart == t.size()) {
        setText(t.left(t.size() - 1) + ch);
        return true;
    }
    if (!fits(afterTyping(QString(ch))))
        return false;
    insert(QString(ch));
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    // The paste shortcut goes through pasteWhole's length check. A read-only edit falls through to
    // QLineEdit.
    if (event == QKeySequence::Paste && !isReadOnly()) {
        pasteWhole();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // A printable character without Ctrl, Alt or Meta is always consumed, even when typeChar drops
    // it.
    if (typed.size() == 1 && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        typeChar(typed.at(0));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the field rewrites the text in its formatted form, e.g. "5," becomes "5,00".
    setValue(Value());
}

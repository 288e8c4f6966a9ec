/*
 * A four-function calculator dialog that keeps the number being typed as text in m_entry and the
 * running result as a double in m_accumulator, with at most one pending operator between them. The
 * on-screen buttons and keyPressEvent both call the same public input methods, which change this
 * state and redraw the read-only display. m_startNew means no entry is being typed, so the next
 * digit starts a fresh one. m_failed marks a non-finite result, shown as "Chyba"; it blocks
 * operations until a digit, separator or clearAll. value() finishes a pending operation before
 * reading the result, so a caller can read it after exec().
 */
#include "controls/calculator_dialog.h"

#include "controls/control_colors.h"
#include "controls/control_keys.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Only digits count toward this limit, not the sign or the separator, so digit() refuses a
// sixteenth digit.
constexpr int kMaxDigits = 15;

// Writes v with ten fixed decimals and then trims trailing zeros and a bare point. So 2.5 becomes
// "2.5000000000" and then "2.5", and 3 becomes "3". A tiny negative that rounds to "-0" is shown
// as "0". The regional separator is swapped in last, so the trimming only ever sees '.'.
QString formatNumber(double v)
{
    QString s = QString::number(v, 'f', 10);
    // Trims only when there is a point, so the zeros of an integer such as "100" stay.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), controls::decimalSeparator());
    return s;
}

} // namespace

TCalculatorDialog::TCalculatorDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kalkulačka..."));
    auto* layout = new QVBoxLayout(this);
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    // Keeps the display from taking the keyboard focus; the buttons below do the same at their own
    // line.
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFont(controls::dataEntryFont());
    layout->addWidget(m_display);

    auto* grid = new QGridLayout;
    struct Key {
        const char* caption;
        int row, column;
        std::function<void()> action;
    };
    const QString sep(controls::decimalSeparator());
    // Each key has a caption, a grid cell and an action. The "," caption is replaced by the
    // regional separator when the button is made, and "=" spans two columns, so it fills columns 2
    // and 3 of row 4.
    const std::vector<Key> keys = {
        {"C", 0, 0, [this] { clearAll(); }},      {"←", 0, 1, [this] { backspace(); }},
        {"±", 0, 2, [this] { toggleSign(); }},    {"÷", 0, 3, [this] { operation(QLatin1Char('/')); }},
        {"7", 1, 0, [this] { digit(7); }},        {"8", 1, 1, [this] { digit(8); }},
        {"9", 1, 2, [this] { digit(9); }},        {"×", 1, 3, [this] { operation(QLatin1Char('*')); }},
        {"4", 2, 0, [this] { digit(4); }},        {"5", 2, 1, [this] { digit(5); }},
        {"6", 2, 2, [this] { digit(6); }},        {"−", 2, 3, [this] { operation(QLatin1Char('-')); }},
        {"1", 3, 0, [this] { digit(1); }},        {"2", 3, 1, [this] { digit(2); }},
        {"3", 3, 2, [this] { digit(3); }},        {"+", 3, 3, [this] { operation(QLatin1Char('+')); }},
        {"0", 4, 0, [this] { digit(0); }},        {",", 4, 1, [this] { separator(); }},
        {"=", 4, 2, [this] { equals(); }},
    };
    for (const Key& k : keys) {
        auto* b = new QPushButton(k.caption[0] == ',' ? sep : QString::fromUtf8(k.caption), this);
        b->setFocusPolicy(Qt::NoFocus);
        // Keeps the button from becoming the dialog's default button, so Enter is left to
        // keyPressEvent's own handling.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, k.action);
        grid->addWidget(b, k.row, k.column, 1, k.caption[0] == '=' ? 2 : 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // OK first finishes any pending operation, so the display shows the result the caller will
    // read.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        equals();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showEntry();
}

double TCalculatorDialog::entryValue() const
{
    QString t = m_entry;
    t.replace(controls::decimalSeparator(), QLatin1Char('.'));
    return t.toDouble();
}

// Shows a computed number, or "Chyba" after a failure. Unlike showEntry, it leaves m_entry
// untouched.
void TCalculatorDialog::show(double value)
{
    m_display->setText(m_failed ? QStringLiteral("Chyba") : formatNumber(value));
}

void TCalculatorDialog::showEntry()
{
    m_display->setText(m_entry);
}

QString TCalculatorDialog::displayText() const
{
    return m_display->text();
}

// After a failure this returns 0. When no entry is being typed it returns the accumulator;
// otherwise it returns the entry. For example, setValue(5), then "+", then "3" gives 8, because
// equals runs first.
double TCalculatorDialog::value()
{
    if (!m_pending.isNull())
        equals();
    return m_failed ? 0 : (m_startNew ? m_accumulator : entryValue());
}

// clearAll leaves m_startNew true, so the first digit replaces the seeded number, while an
// operator keeps it as the left operand.
void TCalculatorDialog::setValue(double value)
{
    clearAll();
    m_accumulator = value;
    m_entry = formatNumber(value);
    showEntry();
}

void TCalculatorDialog::digit(int d)
{
    // A digit typed after a result or an error starts a new entry from "0".
    if (m_startNew || m_failed) {
        m_entry = QStringLiteral("0");
        m_startNew = false;
        m_failed = false;
    }
    if (m_entry.count(QRegularExpression(QStringLiteral("[0-9]"))) >= kMaxDigits)
        return;
    // A lone "0" is replaced, so typing 7 gives "7", and "-0" followed by 7 gives "-7". "0," keeps
    // its zero.
    if (m_entry == QLatin1String("0"))
        m_entry.clear();
    else if (m_entry == QLatin1String("-0"))
        m_entry = QStringLiteral("-");
    m_entry += QChar(u'0' + d);
    showEntry();
}

void TCalculatorDialog::separator()
{
    if (m_startNew || m_failed) {
        m_entry = QStringLiteral("0");
        m_startNew = false;
        m_failed = false;
    }
    // At most one separator is allowed; pressing it right after a result gives "0,".
    if (!m_entry.contains(controls::decimalSeparator()))
        m_entry += controls::decimalSeparator();
    showEntry();
}

void TCalculatorDialog::operation(QChar op)
{
    if (m_failed)
        return;
    // When an entry is typed and an operator is pending, the two are worked out first: "2 + 3 ×"
    // shows 5 with × pending. With no operator pending, the entry simply becomes the accumulator.
    if (!m_startNew) {
        if (!m_pending.isNull()) {
            equals();
        } else {
            m_accumulator = entryValue();
            m_startNew = true;
        }
        // A chained division by zero leaves the error set and does not record the new operator.
        if (m_failed)
            return;
    }
    // Two operations in a row: the second one counts.
    m_pending = op;
    m_startNew = true;
    show(m_accumulator);
}

void TCalculatorDialog::equals()
{
    if (m_failed)
        return;
    // With no operator pending, "=" only commits the typed entry as the result.
    if (m_pending.isNull()) {
        if (!m_startNew)
            m_accumulator = entryValue();
        m_startNew = true;
        show(m_accumulator);
        return;
    }
    // When nothing has been typed since the operator, the accumulator is its own right operand, so
    // "5 + =" gives 10.
    const double b = m_startNew ? m_accumulator : entryValue();
    double r = m_accumulator;
    switch (m_pending.unicode()) {
    case '+': r = m_accumulator + b; break;
    case '-': r = m_accumulator - b; break;
    case '*': r = m_accumulator * b; break;
    // Division by zero becomes NaN, so the finiteness check below catches it together with
    // overflow to infinity.
    case '/': r = b == 0 ? NAN : m_accumulator / b; break;
    }
    // The operator is cleared, so a second "=" only shows the result again and does not repeat the
    // operation.
    m_pending = QChar();
    m_startNew = true;
    m_failed = !std::isfinite(r);
    m_accumulator = m_failed ? 0 : r;
    show(m_accumulator);
}

void TCalculatorDialog::clearAll()
{
    m_entry = QStringLiteral("0");
    m_accumulator = 0;
    m_pending = QChar();
    m_startNew = true;
    m_failed = false;
    showEntry();
}

void TCalculatorDialog::backspace()
{
    // Only an entry being typed can be shortened; a shown result cannot.
    if (m_startNew || m_failed)
        return;
    m_entry.chop(1);
    // "-5" shortens to "-" and "7" shortens to an empty string; both become "0".
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
    showEntry();
}

void TCalculatorDialog::toggleSign()
{
    if (m_failed)
        return;
    // On a shown result, the sign flip negates it and turns it into an editable entry, so further
    // digits are added to the negated number.
    if (m_startNew) {
        m_accumulator = -m_accumulator;
        m_entry = formatNumber(m_accumulator);
        m_startNew = false;
    } else if (m_entry.startsWith(QLatin1Char('-'))) {
        m_entry.remove(0, 1);
    } else {
        m_entry.prepend(QLatin1Char('-'));
    }
    showEntry();
}

void TCalculatorDialog::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // The key's text is read rather than its code, so the digits and operators of both the main
    // keyboard and the keypad work.
    const QChar c = t.size() == 1 ? t.at(0) : QChar();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        digit(c.unicode() - '0');
    } else if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == controls::decimalSeparator()) {
        separator();
    } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')) {
        operation(c);
    } else if (c == QLatin1Char('=')) {
        equals();
    } else if (controls::isEnterKey(event)) {
        // Enter with no operator pending closes with OK. Otherwise it computes and the dialog
        // stays open, so a second Enter closes it.
        if (m_pending.isNull())
            accept();
        else
            equals();
    } else if (event->key() == Qt::Key_Backspace) {
        backspace();
    } else if (event->key() == Qt::Key_Delete) {
        clearAll();
    } else {
        // Any other key goes to QDialog, which closes the dialog on Escape. The early return
        // leaves accepting the event to QDialog.
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

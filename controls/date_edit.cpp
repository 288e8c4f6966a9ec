#include "controls/date_edit.h"

#include "controls/date_entry.h"
#include "controls/embedded_button.h"
#include "controls/month_calendar.h"
#include "shell/kvo_unit.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace {
constexpr int kWidth = 105;
constexpr int kDigits = 8;

QDate toDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return {};
}

} // namespace

TIBDate::TIBDate(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new controls::EmbeddedButton(this))
    , m_date(QDate::currentDate())
{
    setFont(controls::dataEntryFont());
    resize(kWidth, sizeHint().height());
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    m_button->setShown(true);
    connect(m_button, &QToolButton::clicked, this, &TIBDate::ButtonClick);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    showDate();
    updateColor();
}

TIBDate::~TIBDate() = default;

QToolButton* TIBDate::button() const
{
    return m_button;
}

QVariant TIBDate::Date() const
{
    return m_date.isValid() ? QVariant(m_date) : QVariant();
}

void TIBDate::setDate(const QVariant& date)
{
    m_date = toDate(date);
    showDate();
}

void TIBDate::Clear()
{
    m_date = QDate();
    showDate();
}

void TIBDate::showDate()
{
    if (!m_date.isValid())
        setText(QString());
    else
        setText(m_date.toString(editing() ? QStringLiteral("ddMMyyyy") : QStringLiteral("dd.MM.yyyy")));
}

void TIBDate::setToday()
{
    m_date = QDate::currentDate();
    showDate();
    selectAll();
}

void TIBDate::updateColor()
{
    const bool focused = hasFocus() && m_tracker.entered();
    controls::setBackground(this, focused ? controls::focusColor(m_required)
                                          : controls::restingColor(m_required, m_readOnly));
}

void TIBDate::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void TIBDate::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_button->setShown(!readOnly);
    updateColor();
    showDate();
}

void TIBDate::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->place();
}

void TIBDate::message(const QString& text)
{
    m_tracker.beforeMessage();
    PlainMessage(text, mtCustom);
}

bool TIBDate::ConvertDate(bool quiet)
{
    const controls::DateEntry entry = controls::parseDateEntry(text(), m_date, QDate::currentDate());
    switch (entry.status) {
    case controls::DateEntry::Ok:
        m_date = entry.date;
        showDate();
        return true;
    case controls::DateEntry::NoDateToShift:
        if (!quiet)
            message(QStringLiteral("Nebol zadaný žiadny dátum! Funkciu nie je možné vykonať."));
        return false;
    case controls::DateEntry::UnknownCommand:
        if (!quiet)
            message(QStringLiteral("Neznámy príkaz!\r\n\r\nMusíte použiť napr. +13 alebo -7."));
        return false;
    case controls::DateEntry::Invalid:
        if (!quiet)
            message(QStringLiteral("Nesprávny dátum! Opravte hodnotu."));
        showDate();
        return false;
    }
    return false;
}

bool TIBDate::IsError()
{
    if (!text().trimmed().isEmpty()) {
        if (!ConvertDate(false)) {
            m_tracker.takeFocus();
            return true;
        }
    } else if (m_required && !m_readOnly) {
        m_tracker.takeFocus();
        message(QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
        return true;
    } else {
        m_date = QDate();
    }
    if (!m_readOnly && m_date.isValid()) {
        const QDate min = toDate(MinDate);
        const QDate max = toDate(MaxDate);
        if (min.isValid() && m_date < min) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný dátum je menší ako je povolené! (%1)")
                        .arg(QLocale().toString(min, QLocale::ShortFormat)));
            return true;
        }
        if (max.isValid() && m_date > max) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný dátum je väčší ako je povolené! (%1)")
                        .arg(QLocale().toString(max, QLocale::ShortFormat)));
            return true;
        }
    }
    return false;
}

void TIBDate::ButtonClick()
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        // The field that had the focus may have kept it for a correction.
        if (!hasFocus())
            return;
    }
    if (OnButtonClick) {
        if (!m_readOnly)
            OnButtonClick(this);
        return;
    }
    if (m_readOnly)
        return;
    const controls::DateEntry entry = controls::parseDateEntry(text(), m_date, QDate::currentDate());
    TfrmMonthCalendar calendar(this);
    calendar.setDate(entry.status == controls::DateEntry::Ok ? entry.date : QDate::currentDate());
    if (calendar.exec() != QDialog::Accepted)
        return;
    m_date = calendar.date();
    showDate();
    if (editing())
        selectAll();
}

void TIBDate::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const Qt::KeyboardModifiers mods = controls::plainModifiers(event);
    if (controls::isEnterKey(event)) {
        event->accept();
        if (mods == Qt::NoModifier)
            focusNextChild();
        else if (mods == Qt::ControlModifier)
            ButtonClick();
        return;
    }
    if (event->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        event->accept();
        if (editing())
            setToday();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        QChar ch = typed.at(0);
        const bool allowed = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+')
                          || ch == QLatin1Char('-');
        if (allowed && OnKeyPress)
            OnKeyPress(this, ch);
        const qsizetype length = text().size() - selectedText().size();
        if (!allowed || ch.isNull() || length >= kDigits) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TIBDate::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (OnClick)
        OnClick(this);
}

void TIBDate::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OnDblClick) {
        OnDblClick(this);
        return;
    }
    if (!m_readOnly) {
        setToday();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TIBDate::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void TIBDate::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_tracker.leaving(event))
        DoExit();
}

void TIBDate::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
        showDate();
    }
}

void TIBDate::DoEnter()
{
    controls::setBackground(this, controls::focusColor(m_required));
    m_entryDate = m_date;
    if (!m_readOnly)
        showDate();
    selectAll();
    if (OnEnter)
        OnEnter(this);
}

void TIBDate::DoExit()
{
    controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
    if (controls::focusGoesToCancelButton()) {
        showDate();
        return;
    }
    m_tracker.beginExitCheck();
    const bool failed = IsError();
    m_tracker.endExitCheck(!failed);
    if (failed) {
        // The user corrects the value in place: it is all selected.
        controls::setBackground(this, controls::focusColor(m_required));
        selectAll();
        return;
    }
    showDate();
    if (m_date != m_entryDate)
        m_modified = true;
    if (OnExit)
        OnExit(this);
}

void Vymen_Datumy(TIBDate& first, TIBDate& second)
{
    QDate a = first.Date().toDate();
    QDate b = second.Date().toDate();
    if (::Vymen_Datumy(a, b)) {
        first.setDate(a);
        second.setDate(b);
    }
}

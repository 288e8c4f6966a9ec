#include "controls/time_edit.h"

#include "controls/date_entry.h"
#include "controls/embedded_button.h"
#include "shell/kvo_unit.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace {
constexpr int kWidth = 65;
constexpr int kDigits = 4;

QTime toTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    return {};
}

} // namespace

TIBTime::TIBTime(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new controls::EmbeddedButton(this))
{
    setFont(controls::dataEntryFont());
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    resize(kWidth, sizeHint().height());
    m_button->setShown(true);
    connect(m_button, &QToolButton::clicked, this, &TIBTime::buttonClick);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    setTime(QTime::currentTime());
    updateColor();
}

TIBTime::~TIBTime() = default;

QToolButton* TIBTime::button() const
{
    return m_button;
}

QVariant TIBTime::Time() const
{
    return hasTime() ? QVariant(QTime(m_hour, m_minute)) : QVariant();
}

void TIBTime::setTime(const QVariant& time)
{
    const QTime t = toTime(time);
    m_hour = t.isValid() ? t.hour() : kNoHour;
    m_minute = t.isValid() ? t.minute() : kNoMinute;
    showTime();
}

void TIBTime::Clear()
{
    setTime(QVariant());
}

void TIBTime::showTime()
{
    if (!hasTime())
        setText(QString());
    else
        setText(QTime(m_hour, m_minute).toString(editing() ? QStringLiteral("HHmm") : QStringLiteral("HH:mm")));
}

void TIBTime::updateColor()
{
    const bool focused = hasFocus() && m_tracker.entered();
    controls::setBackground(this, focused ? controls::focusColor(m_required)
                                          : controls::restingColor(m_required, m_readOnly));
}

void TIBTime::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void TIBTime::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_button->setShown(!readOnly);
    updateColor();
    showTime();
}

void TIBTime::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->place();
}

void TIBTime::message(const QString& text)
{
    m_tracker.beforeMessage();
    PlainMessage(text, mtCustom);
}

bool TIBTime::ConvertTime(bool quiet)
{
    const QTime t = controls::parseTimeEntry(text(), m_hour, m_minute);
    if (!t.isValid()) {
        if (!quiet)
            message(QStringLiteral("Nesprávny čas! Opravte hodnotu."));
        showTime();
        return false;
    }
    m_hour = t.hour();
    m_minute = t.minute();
    showTime();
    return true;
}

bool TIBTime::IsError()
{
    if (!text().trimmed().isEmpty()) {
        if (!ConvertTime(false)) {
            m_tracker.takeFocus();
            return true;
        }
    } else if (m_required && !m_readOnly) {
        m_tracker.takeFocus();
        message(QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
        return true;
    } else {
        m_hour = kNoHour;
        m_minute = kNoMinute;
    }
    if (!m_readOnly && hasTime()) {
        const QTime t(m_hour, m_minute);
        const QTime min = toTime(MinTime);
        const QTime max = toTime(MaxTime);
        if (min.isValid() && t < min) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný čas je menší ako je povolené! (%1)")
                        .arg(QLocale().toString(min, QLocale::ShortFormat)));
            return true;
        }
        if (max.isValid() && t > max) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný čas je väčší ako je povolené! (%1)")
                        .arg(QLocale().toString(max, QLocale::ShortFormat)));
            return true;
        }
    }
    return false;
}

void TIBTime::buttonClick()
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return;
    }
    if (OnButtonClick && !m_readOnly)
        OnButtonClick(this);
}

void TIBTime::keyPressEvent(QKeyEvent* event)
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
            buttonClick();
        return;
    }
    if (event->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        event->accept();
        if (editing()) {
            const QTime now = QTime::currentTime();
            m_hour = now.hour();
            m_minute = now.minute();
            showTime();
            selectAll();
        }
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        QChar ch = typed.at(0);
        const bool allowed = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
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

void TIBTime::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (OnClick)
        OnClick(this);
}

void TIBTime::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void TIBTime::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_tracker.leaving(event))
        DoExit();
}

void TIBTime::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
        showTime();
    }
}

void TIBTime::DoEnter()
{
    controls::setBackground(this, controls::focusColor(m_required));
    m_entryTime = Time().toTime();
    if (!m_readOnly)
        showTime();
    selectAll();
    if (OnEnter)
        OnEnter(this);
}

void TIBTime::DoExit()
{
    controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
    m_tracker.beginExitCheck();
    const bool failed = IsError();
    m_tracker.endExitCheck(!failed);
    if (failed) {
        // The user corrects the value in place: it is all selected.
        controls::setBackground(this, controls::focusColor(m_required));
        selectAll();
        return;
    }
    showTime();
    if (Time().toTime() != m_entryTime)
        m_modified = true;
    if (OnExit)
        OnExit(this);
}

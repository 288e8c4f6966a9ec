/*
 * Implements TIBEdit, the general text field: a fixed-height QLineEdit with an embedded button,
 * input filtering, state colours and checks run on leaving. Typed characters pass filterChar
 * before QLineEdit sees them, and GuardLineEdit cleans whatever the user types or pastes. Focus
 * changes pass through m_tracker, which triggers DoEnter and DoExit; DoExit runs IsError, which
 * checks the required state and the minimum length and then calls IsUnique, which asks the
 * database for a row with the same value. A failed check on exit keeps the focus colour and marks
 * the field with HasError.
 */
#include "controls/validated_edit.h"

#include "controls/text_input.h"

#include "controls/embedded_button.h"
#include "controls/lookup_sql.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"
#include "core/text_helpers.h"
#include "core/unit_of_work.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {
constexpr int kHeight = 21;
// 32767 is QLineEdit's own default limit, used here for no limit.
constexpr int kNoLimit = 32767;
} // namespace

TIBEdit::TIBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new controls::EmbeddedButton(this))
{
    setFont(controls::dataEntryFont());
    setFixedHeight(kHeight);
    // 0 means no limit; see setMaxLength.
    setMaxLength(0);
    controls::GuardLineEdit(this);
    connect(m_button, &QToolButton::clicked, this, [this] {
        // A click does nothing on a read-only field or when the button is meant to be hidden.
        if (!m_readOnly && m_buttonVisible && OnButtonClick)
            OnButtonClick(this);
    });
    updateColor();
}

TIBEdit::~TIBEdit() = default;

QToolButton* TIBEdit::button() const
{
    return m_button;
}

void TIBEdit::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    applyDisplayAlignment(hasFocus());
}

void TIBEdit::applyDisplayAlignment(bool focused)
{
    Qt::Alignment a = Qt::AlignLeft;
    // While focused the text is always left-aligned; the chosen alignment shows only at rest.
    if (!focused && m_alignment == taRightJustify)
        a = Qt::AlignRight;
    else if (!focused && m_alignment == taCenter)
        a = Qt::AlignHCenter;
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
}

void TIBEdit::setButtonVisible(bool visible)
{
    m_buttonVisible = visible;
    updateButton();
}

void TIBEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QLineEdit::setReadOnly(readOnly);
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    updateButton();
    updateColor();
}

void TIBEdit::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void TIBEdit::setMaxLength(int length)
{
    // A negative length counts as 0, which m_maxLength keeps for no limit while QLineEdit gets
    // kNoLimit.
    m_maxLength = qMax(0, length);
    QLineEdit::setMaxLength(m_maxLength > 0 ? m_maxLength : kNoLimit);
}

void TIBEdit::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    // Only the existing text is converted here; characters typed later are converted in
    // filterChar.
    if (charCase == ecUpperCase)
        setText(text().toUpper());
    else if (charCase == ecLowerCase)
        setText(text().toLower());
}

void TIBEdit::updateColor()
{
    const QColor c = hasFocus() && m_tracker.entered() ? controls::focusColor(m_required)
                                                       : controls::restingColor(m_required, m_readOnly);
    controls::setBackground(this, c);
    // While focused, the colour DoExit restores is refreshed, so a change of required or read-only
    // during entry shows after leaving.
    if (hasFocus())
        m_savedColor = controls::restingColor(m_required, m_readOnly);
}

void TIBEdit::updateButton()
{
    m_button->setShown(m_buttonVisible && !m_readOnly);
}

void TIBEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_button->place();
}

QString TIBEdit::UpperCSY(const QString& text)
{
    return ::UpperCSY(text);
}

bool TIBEdit::IsEmpty() const
{
    return text().trimmed().isEmpty();
}

void TIBEdit::HasError()
{
    m_error = true;
}

void TIBEdit::fail(const std::function<void()>& show)
{
    m_tracker.beforeMessage();
    {
        // The flash lasts only while the message is shown; the focus is taken back after it ends.
        controls::ErrorFlash flash(this);
        show();
    }
    m_tracker.takeFocus();
    HasError();
}

bool TIBEdit::IsError()
{
    // Required and minimum length apply only to a writable field that can take the focus; IsUnique
    // runs in every case.
    const bool active = controls::canTakeFocus(this) && !m_readOnly;
    if (m_required && IsEmpty() && active) {
        fail([this] { ErrorMessage(EmptyErrorText, mtError); });
        return true;
    }
    const qsizetype length = text().trimmed().size();
    // Empty text passes; with MinLength 3, "ab" fails and " abc " passes, as the trimmed length is
    // 3.
    if (MinLength > 0 && length > 0 && length < MinLength && active) {
        fail([this] { PlainMessage(QStringLiteral("Zadajte minimálne %1 znakov").arg(MinLength), mtInformation); });
        return true;
    }
    return IsUnique();
}

bool TIBEdit::IsUnique()
{
    if (!UniqueTest || !Database)
        return false;

    controls::UniqueQuery q;
    q.selectColumn = UniqueColumn;
    q.table = UTableName;
    q.keyColumn = UniqueColumn;
    q.ownKey = UniqueColumnValue.toLongLong();
    q.testColumn = UTestColumn;
    q.additional = UAdditionalToWhere;
    // UBezDiakritiky wins over OnlyNumbers; without either the text is compared collated.
    const controls::UniqueMatch match = UBezDiakritiky ? controls::UniqueMatch::Folded
                                        : OnlyNumbers  ? controls::UniqueMatch::Number
                                                       : controls::UniqueMatch::TextCollated;
    const auto statement = controls::uniqueStatement(q, match, text().trimmed());
    // When no statement can be built, the value passes.
    if (!statement)
        return false;

    controls::WaitCursor wait;
    fb::Transaction tr(*Database);
    tr.params = core::ListReadTransaction();
    fb::Query query(*Database, tr);
    bool duplicate = false;
    try {
        tr.start();
        statement->applyTo(query);
        query.execute();
        // Any row returned counts as a duplicate.
        duplicate = !query.eof();
        query.close();
        tr.commit();
    } catch (const fb::Error& e) {
        // The wait cursor is released before any message; a handled reconnect counts as a failed
        // check, otherwise the field name and the SQL are shown and the error is rethrown.
        wait.release();
        m_tracker.beforeMessage();
        if (controls::reconnectAfterLostCheck(e))
            return true;
        PlainMessage(objectName() + QStringLiteral(": Error in \"IsUnique\" function"), mtError);
        PlainMessage(statement->lines.join(QStringLiteral("\r\n")), mtError);
        throw;
    }
    wait.release();
    if (!duplicate)
        return false;

    m_tracker.beforeMessage();
    {
        controls::ErrorFlash flash(this);
        ErrorMessage(UniqueErrorText, mtError);
    }
    // A duplicate in a field that cannot take the focus still fails, with only the message shown.
    if (controls::canTakeFocus(this)) {
        if (hasFocus())
            selectAll();
        else
            m_tracker.takeFocus();
    }
    return true;
}

bool TIBEdit::filterChar(QChar& ch)
{
    const QChar separator = controls::decimalSeparator();
    const bool isSeparator = ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch == separator;
    // A dot, a comma or the locale separator becomes the locale separator; with "1,2" already
    // typed and separator ',', a second one is refused.
    if (OnlyNumbers && WithDecimals && isSeparator) {
        ch = separator;
        if (text().contains(separator))
            return false;
    }
    if (OnKeyPress) {
        OnKeyPress(this, ch);
        // OnKeyPress can change the character or refuse it by setting it to null.
        if (ch.isNull())
            return false;
    }
    if (OnlyNumbers) {
        if (ch == separator) {
            if (!WithDecimals)
                return false;
        } else if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            return false;
        }
    }
    // When OnlyTheseChars is set, '/' is always let through as well.
    if (!OnlyTheseChars.isEmpty() && !OnlyTheseChars.contains(ch) && ch != QLatin1Char('/'))
        return false;
    if (m_charCase == ecUpperCase)
        ch = ch.toUpper();
    else if (m_charCase == ecLowerCase)
        ch = ch.toLower();
    return true;
}

void TIBEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (controls::isEnterKey(event)) {
        const auto mods = controls::plainModifiers(event);
        // Enter alone runs OnClickEnter and moves on; Ctrl+Enter runs only OnCtrlEnter; other
        // modifier combinations reach QLineEdit.
        if (mods == Qt::NoModifier) {
            event->accept();
            if (OnClickEnter)
                OnClickEnter(this);
            focusNextChild();
            return;
        }
        if (mods == Qt::ControlModifier) {
            event->accept();
            if (OnCtrlEnter)
                OnCtrlEnter(this);
            return;
        }
    }
    const QString typed = event->text();
    // Only single printable characters without Ctrl are filtered; every other key goes to
    // QLineEdit unchanged.
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        QChar ch = typed.at(0);
        if (!filterChar(ch)) {
            event->accept();
            return;
        }
        // A character that filterChar changed is typed by a copy of the event carrying the new
        // text, and its accepted state is copied back.
        if (ch != typed.at(0)) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(ch), event->isAutoRepeat(),
                              ushort(event->count()));
            QLineEdit::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TIBEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void TIBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_tracker.leaving(event))
        DoExit();
}

void TIBEdit::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // Hiding an entered field ends the entry without checks or OnExit, restoring the saved colour
    // and the resting alignment.
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, m_savedColor);
        applyDisplayAlignment(false);
    }
}

void TIBEdit::DoEnter()
{
    // The current background is saved for DoExit to restore; m_error is cleared on each entry.
    m_savedColor = controls::backgroundOf(this);
    m_error = false;
    controls::setBackground(this, controls::focusColor(m_required));
    applyDisplayAlignment(true);
    selectAll();
    if (OnEnter)
        OnEnter(this);
}

void TIBEdit::DoExit()
{
    controls::setBackground(this, m_savedColor);
    applyDisplayAlignment(false);
    // Leaving for a Cancel button skips trimming, all checks and OnExit.
    if (controls::focusGoesToCancelButton())
        return;
    // Trimming comes before the checks, so IsError and OnExit see the trimmed text.
    if (Trimmed && !m_readOnly && text() != text().trimmed())
        setText(text().trimmed());

    // A std::exception thrown by IsError counts as a failed check, so the exit stops instead of
    // passing the exception on.
    const bool failed = m_tracker.exitCheckFails([this] {
        try {
            return IsError();
        } catch (const std::exception&) {
            // IsUnique has shown the database error; the user stays on the field.
            return true;
        }
    });
    if (failed) {
        controls::setBackground(this, controls::focusColor(m_required));
        applyDisplayAlignment(true);
        HasError();
        return;
    }
    if (OnExit)
        OnExit(this);
    controls::keepFocusInWindow(this);
}

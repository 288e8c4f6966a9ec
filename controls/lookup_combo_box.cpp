/*
 * Implements the editable lookup combo box over a table. Typed text is completed from the table,
 * the list is filled from it when opened, and the chosen row's key columns are kept in m_keys for
 * the form to read. Every read uses one query and read-only transaction, built lazily by
 * ensureQuery and run through lookUp, which reports database errors, offers a reconnect when the
 * connection is lost and keeps the transaction open. While the user types, Change, DoSearch and
 * AppendText complete the text. On leaving, DoExit makes the text the row's own and runs IsError,
 * whose existence and uniqueness lookups can refuse the exit.
 */
#include "controls/lookup_combo_box.h"

#include "controls/text_input.h"

#include "controls/lookup_sql.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "platform/user_store.h"
#include "core/messages.h"
#include "core/unit_of_work.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The line edit's length limit when MaxLength is zero, meaning no limit.
constexpr int kNoLimit = 32767;
constexpr int kDefaultRows = 30;
// The typing pause, in milliseconds, before a timed lookup runs.
constexpr int kDefaultPause = 500;

QString statementText(const controls::SqlStatement& statement)
{
    return statement.lines.join(QStringLiteral("\r\n"));
}

// The box whose last look-up found no connection: its text was not checked,
// so it is not offered as a new entry of the code list either.
const TIBComboBox* uncheckedForLostConnection = nullptr;

// The box only reads: its transaction is started on demand and never committed.
bool lookUp(fb::Transaction& transaction, const std::function<void()>& read, const core::ErrorHandling& handling)
{
    // Callers treat a false answer as a lookup that failed.
    return core::RunUnitOfWork(transaction, read, core::UnitEnd::KeepOpen, handling);
}

// Only the database's errors are the box's to report; any other goes on.
std::function<bool(const std::exception&)> databaseErrors(const std::function<bool(const fb::Error&)>& report)
{
    return [report](const std::exception& error) {
        const auto* e = dynamic_cast<const fb::Error*>(&error);
        return e && report(*e);
    };
}

} // namespace

TIBComboBox::TIBComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Editable, with no inserting and no completer: the box completes text itself through
    // AppendText and Change.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setFont(controls::dataEntryFont());
    setMaxVisibleItems(kDefaultRows);
    setMaxLength(0);
    m_timer.setInterval(kDefaultPause);
    connect(&m_timer, &QTimer::timeout, this, &TIBComboBox::searchTimerFired);
    // textEdited fires only for the user's own edits, so setTextQuietly does not run Change again.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TIBComboBox::textEdited);
    // A long name set while the user is elsewhere shows its beginning, not its end.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!hasFocus() && !m_tracker.entered())
            lineEdit()->setCursorPosition(0);
    });
    // activated is emitted only when the user picks a row, not when setCurrentIndex is called.
    connect(this, qOverload<int>(&QComboBox::activated), this, &TIBComboBox::itemActivated);
    updateColor();
}

TIBComboBox::~TIBComboBox()
{
    // The static mark must not keep pointing at a destroyed box.
    if (uncheckedForLostConnection == this)
        uncheckedForLostConnection = nullptr;
    // The query goes before the transaction it was built on.
    m_query.reset();
    m_transaction.reset();
}

// --- settings ---

void TIBComboBox::setAutoComplete(bool on)
{
    m_autoComplete = on;
    // AutoComplete, which matches the loaded items, and SAutoAppend, which looks up the table,
    // exclude each other: turning one on turns the other off.
    if (on)
        m_sAutoAppend = false;
}

void TIBComboBox::setSAutoAppend(bool on)
{
    m_sAutoAppend = on;
    if (on)
        m_autoComplete = false;
}

void TIBComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    lineEdit()->setReadOnly(readOnly);
    // A read-only box still takes the focus on a click but is skipped by Tab.
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    updateColor();
}

void TIBComboBox::setRequired(bool required)
{
    m_required = required;
    updateColor();
}

void TIBComboBox::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    lineEdit()->setMaxLength(m_maxLength > 0 ? m_maxLength : kNoLimit);
}

void TIBComboBox::updateColor()
{
    // The focus colour shows only while the box is entered and writable; an entered read-only box
    // keeps its colour. While entered, the resting colour is stored for the exit.
    const bool focused = hasFocus() && m_tracker.entered();
    if (focused && writable())
        controls::setBackground(this, controls::focusColor(m_required));
    else if (!focused)
        controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
    if (focused)
        m_savedColor = controls::restingColor(m_required, m_readOnly);
}

// --- keys of the chosen row ---

QVariant TIBComboBox::keyValue(int slot) const
{
    // A slot outside m_keys gives an invalid value. A row picked from the loaded list answers from
    // that item's own keys, which take precedence over m_keys from the last lookup.
    if (slot < 0 || slot >= int(m_keys.size()))
        return {};
    if (m_selectedItem >= 0 && m_selectedItem < count()) {
        const QVariant data = itemData(m_selectedItem);
        if (data.canConvert<TKvoComboObject>())
            return data.value<TKvoComboObject>().keys[slot];
    }
    return m_keys[slot];
}

void TIBComboBox::clearKeys()
{
    for (QVariant& k : m_keys)
        k = QVariant();
}

controls::LookupSource TIBComboBox::source() const
{
    controls::LookupSource s;
    s.table = STableName;
    s.field = SAppendFromField;
    // Nine key columns in slot order; a statement's keySlots tells which of them it selects.
    s.keys = {SKeyField, SKeyField2, SKeyField3, SKeyField4, SKeyField5, SKeyField6, SKeyField7, SKeyField8, SKeyField9};
    s.where = SWhere;
    s.orderBy = SOrderBy;
    s.basicAscii = SUseBasicASCIIColumn;
    s.onlyNumbers = OnlyNumbers;
    s.distinct = SDistinct;
    return s;
}

void TIBComboBox::ensureQuery()
{
    // The query is rebuilt only when Database now points elsewhere than when it was built, and the
    // old transaction is dropped with it.
    if (m_query && m_queryDatabase == Database)
        return;
    m_query.reset();
    m_transaction.reset();
    m_transaction = std::make_unique<fb::Transaction>(*Database);
    m_transaction->params = core::ListReadTransaction();
    m_query = std::make_unique<fb::Query>(*Database, *m_transaction);
    m_queryDatabase = Database;
}

void TIBComboBox::closeQuery()
{
    if (m_query)
        m_query->close();
}

// The key columns of the current row, by the statement's slots.
void TIBComboBox::takeKeys(const controls::SqlStatement& statement)
{
    // Column 0 is the shown text and the key columns follow from 1; keySlots maps each one to its
    // slot. With keySlots {0, 2}, column 1 goes to slot 0 and column 2 to slot 2.
    for (int i = 0; i < statement.keySlots.size(); ++i)
        m_keys[statement.keySlots[i]] = m_query->field(i + 1).asVariant();
}

void TIBComboBox::adjustMaxLength()
{
    // A char or varchar display column gives its declared size as the typing limit; other types,
    // and size 0, leave the limit as it is.
    const fb::Field f = m_query->field(0);
    if (f.type() != fb::FieldType::Char && f.type() != fb::FieldType::VarChar)
        return;
    if (f.size() > 0 && f.size() != m_maxLength)
        setMaxLength(f.size());
}

void TIBComboBox::setTextQuietly(const QString& text)
{
    // setText does not emit textEdited, so the text changes without running Change.
    lineEdit()->setText(text);
}

// --- completion ---

void TIBComboBox::AppendText()
{
    // Only a box that lists a table looks things up in it.
    if (!m_sAutoAppend)
        return;
    const QString text = currentText();
    // Text that is too short, or a backspace or space as the last character, only drops the
    // previous match, so deleting does not bring back what was just removed.
    if (text.size() < SMinSearchLength || m_lastChar == QLatin1Char('\b') || m_lastChar == QLatin1Char(' ')) {
        m_found.clear();
        clearKeys();
        if (m_lastChar == QLatin1Char('\b') && hasFocus() && writable())
            controls::setBackground(this, controls::focusColor(m_required));
        return;
    }
    if (!Database)
        return;
    ensureQuery();
    const controls::SqlStatement statement = controls::appendTextStatement(source(), text);
    controls::WaitCursor wait;
    const auto read = [&] {
        statement.applyTo(*m_query);
        m_query->execute();
        adjustMaxLength();
        // No row means the typed text matches nothing, and it shows the error colour unless it
        // starts with "*", which the list reads as a word search.
        if (m_query->eof()) {
            m_found.clear();
            clearKeys();
            if (hasFocus() && writable() && !text.isEmpty() && !text.startsWith(QLatin1Char('*')))
                controls::setBackground(this, controls::kErrorColor);
        } else {
            if (hasFocus() && writable())
                controls::setBackground(this, controls::focusColor(m_required));
            // Only the first row counts: its text becomes the completion and its columns the keys.
            m_found = m_query->field(0).asString();
            clearKeys();
            takeKeys(statement);
        }
        closeQuery();
    };
    const auto report = [&](const std::exception& error) {
        // Any failure empties the match and keys, so no key from an earlier lookup stays beside
        // text that was not checked.
        m_found.clear();
        clearKeys();
        m_tracker.beforeMessage();
        const auto* e = dynamic_cast<const fb::Error*>(&error);
        if (!e) {
            PlainMessage(QStringLiteral("Chyba v TIBComboBox.AppendText: ") + statementText(statement), mtError);
            return true;
        }
        // Completion is only a help: after the question the text stays as typed.
        if (controls::reconnectAfterLostCheck(*e))
            return true;
        PlainMessage(objectName() + QStringLiteral(": Error in \"AppendText\" procedure"), mtError);
        PlainMessage(statementText(statement), mtError);
        return true;
    };
    // The first handler releases the wait cursor and closes the query before the report speaks.
    lookUp(*m_transaction, read,
           {.first = [&](const std::exception&) { wait.release(); closeQuery(); },
            .report = report,
            .keepOnDatabaseError = true});
}

void TIBComboBox::DoSearch()
{
    // Runs only when a change is pending. With "abc" typed and the match "abcdef", the text
    // becomes "abc" plus "def", and "def" is selected so that typing on replaces the suggestion.
    if (!m_pending)
        return;
    // The length before completion; the selection of the suggested rest starts here.
    m_typedLength = int(currentText().size());
    AppendText();
    if (!m_found.isEmpty()) {
        const QString typed = currentText().left(m_typedLength);
        const QString completed = typed + m_found.mid(m_typedLength);
        setTextQuietly(completed);
        lineEdit()->setSelection(m_typedLength, int(completed.size()) - m_typedLength);
    }
    m_pending = false;
}

void TIBComboBox::searchTimerFired()
{
    // While the list is open the user is choosing there; look up later.
    if (popupOpen())
        return;
    // The timer is left running while the list is open, so the lookup comes on the first tick
    // after the list closes.
    m_timer.stop();
    DoSearch();
}

// --- text changes ---

void TIBComboBox::textEdited()
{
    controls::CleanLineEditNow(lineEdit());
    // An edit by hand breaks the tie to a picked row, so keyValue falls back to m_keys.
    m_selectedItem = -1;
    Change();
}

void TIBComboBox::itemActivated(int index)
{
    // A row picked from the list brings its own keys; no lookup can pick
    // another row of the same name.
    m_selectedItem = index;
    const QVariant data = itemData(index);
    clearKeys();
    if (data.canConvert<TKvoComboObject>())
        m_keys = data.value<TKvoComboObject>().keys;
    m_found = itemText(index);
    // Clearing m_pending keeps a later timer tick from looking up over the picked row.
    m_pending = false;
    if (hasFocus() && writable())
        controls::setBackground(this, controls::focusColor(m_required));
    if (OnChange)
        OnChange(this);
}

void TIBComboBox::Change()
{
    // A read-only box undoes any edit by putting back the text it had on entry.
    if (m_readOnly && hasFocus()) {
        setTextQuietly(m_entryText);
        lineEdit()->selectAll();
    }
    // Marks a search as due, for DoSearch or the timer.
    m_pending = true;
    const QString text = currentText();
    const bool formVisible = window()->isVisible();
    if (text.isEmpty()) {
        clearKeys();
        m_found.clear();
        if (formVisible && hasFocus() && writable())
            controls::setBackground(this, controls::focusColor(m_required));
    }
    // Lookups run only on a visible form, while the user types in this box with the list closed,
    // and not after Delete.
    if (formVisible && hasFocus() && !popupOpen() && !text.isEmpty() && writable() && m_lastKey != Qt::Key_Delete) {
        // Without AutoComplete the table is looked up at once, unless the timer is used; then the
        // key release starts the timer and searchTimerFired runs the search.
        if (!m_autoComplete) {
            m_typedLength = int(text.size());
            if (!STimerUse)
                DoSearch();
        } else if (m_lastKey != Qt::Key_Backspace && m_lastKey != Qt::Key_Delete && m_lastKey != Qt::Key_Return
                   && m_lastKey != Qt::Key_Enter) {
            // With AutoComplete, the first loaded item that starts with the text, ignoring case,
            // is taken and its rest selected. Editing keys skip this, so deleting does not bring
            // the completion back.
            for (int i = 0; i < count(); ++i) {
                const QString item = itemText(i);
                if (item.startsWith(text, Qt::CaseInsensitive)) {
                    m_selectedItem = i;
                    setTextQuietly(item);
                    lineEdit()->setSelection(int(text.size()), int(item.size() - text.size()));
                    break;
                }
            }
        }
    }
    if (OnChange)
        OnChange(this);
}

// --- setting the box from keys ---

bool TIBComboBox::readyToFind(const QVariant& key)
{
    // A null key empties the box. Without SAutoAppend or a database nothing is looked up, and a
    // non-null key leaves the box unchanged.
    if (!m_sAutoAppend)
        return false;
    if (key.isNull() || !key.isValid()) {
        Clear();
        return false;
    }
    if (!Database)
        return false;
    ensureQuery();
    return true;
}

void TIBComboBox::FindIt(const QVariant& key)
{
    if (readyToFind(key))
        showFound(controls::findItStatement(source(), key), key, QStringLiteral("FindIt"), false);
}

void TIBComboBox::FindIt2(const QVariant& key, const QVariant& key2)
{
    if (readyToFind(key))
        showFound(controls::findIt2Statement(source(), key, key2), key, QStringLiteral("FindIt2"), true);
}

void TIBComboBox::showFound(const controls::SqlStatement& statement, const QVariant& key, const QString& procedure,
                            bool rethrow)
{
    // A stored key is shown again on a connection made again: an empty box
    // would be saved over the row's value.
    for (bool retried = false;; retried = true) {
        bool again = false;
        const auto read = [&] {
            statement.applyTo(*m_query);
            m_query->execute();
            m_selectedItem = -1;
            {
                // The index is reset with signals blocked, so index-change handlers do not see the
                // reset.
                const QSignalBlocker block(this);
                setCurrentIndex(-1);
            }
            clearKeys();
            if (m_query->eof()) {
                setTextQuietly(QString());
            } else {
                setTextQuietly(m_query->field(0).asString());
                // Slot 0 takes the key searched for; takeKeys then fills the slots the statement
                // selects.
                m_keys[0] = key;
                takeKeys(statement);
            }
            closeQuery();
            // Change marks a search as due and fires OnChange, as typing would.
            Change();
        };
        const auto report = [&](const fb::Error& e) {
            m_tracker.beforeMessage();
            const controls::LostConnection lost = controls::offerReconnectAfter(e);
            // A retry is asked for only on the first pass.
            again = lost == controls::LostConnection::Reconnected && !retried;
            if (again)
                return true;
            if (lost == controls::LostConnection::Other) {
                PlainMessage(objectName() + QStringLiteral(": Error in \"%1\" procedure").arg(procedure), mtError);
                PlainMessage(statementText(statement), mtError);
            }
            // For FindIt2 the report answers false, so the error is not taken as handled; FindIt
            // answers true.
            return !rethrow;
        };
        // The loop ends unless the read failed and a retry was asked for.
        if (lookUp(*m_transaction, read,
                   {.first = [&](const std::exception&) { closeQuery(); }, .report = databaseErrors(report)})
            || !again)
            return;
    }
}

void TIBComboBox::Clear()
{
    {
        // The items are removed with signals blocked; the text, keys, match and pick are cleared
        // after.
        const QSignalBlocker block(this);
        QComboBox::clear();
    }
    setTextQuietly(QString());
    clearKeys();
    m_found.clear();
    m_selectedItem = -1;
}

void TIBComboBox::setDataText(const QString& text)
{
    // setEditText changes only the shown text; m_keys keep what they held.
    setEditText(text);
    // The same text again leaves the cursor where setText put it: at the end.
    if (!hasFocus() && !m_tracker.entered())
        lineEdit()->setCursorPosition(0);
}

void TIBComboBox::setDataValue(const QVariant& key)
{
    if (key.isNull() || !key.isValid())
        Clear();
    else
        FindIt(key);
}

// --- the list ---

bool TIBComboBox::popupOpen() const
{
    return view() && view()->isVisible();
}

QString TIBComboBox::dropDownCountKey() const
{
    // The list size is stored per user, under the application's title and the window's class, one
    // value for each box by its objectName.
    return QStringLiteral("Software\\Vermo s.r.o.\\") + ApplicationTitle() + QStringLiteral("\\ComboBox Settings\\")
         + QString::fromLatin1(window()->metaObject()->className());
}

QString TIBComboBox::dropDownCountName() const
{
    return objectName() + QStringLiteral(".DropDownCount");
}

void TIBComboBox::changeDropDownCount(int delta)
{
    // The stored count is the one the user sees, even before the list was opened.
    int rows = platform::UserStore::value(dropDownCountKey(), dropDownCountName(), maxVisibleItems()).toInt();
    // Shrinking beeps once the count is below four, so the list keeps at least three rows: 4 goes
    // to 3, and 3 only beeps.
    if (delta < 0 && rows < 4) {
        QApplication::beep();
        return;
    }
    rows += delta;
    setMaxVisibleItems(rows);
    platform::UserStore::setValue(dropDownCountKey(), dropDownCountName(), rows);
}

int TIBComboBox::fetchInto(const controls::SqlStatement& statement, QList<QPair<QString, TKvoComboObject>>& rows)
{
    // The rows are read into pairs of shown text and keys by keySlots, and the count is the
    // answer.
    rows.clear();
    const auto read = [&] {
        statement.applyTo(*m_query);
        m_query->execute();
        adjustMaxLength();
        while (!m_query->eof()) {
            TKvoComboObject object;
            for (int i = 0; i < statement.keySlots.size(); ++i)
                object.keys[statement.keySlots[i]] = m_query->field(i + 1).asVariant();
            rows.append({m_query->field(0).asString(), object});
            m_query->next();
        }
        closeQuery();
    };
    const auto report = [&](const fb::Error& e) {
        m_tracker.beforeMessage();
        // The list stays closed; opened again, it reads on the new connection.
        if (!controls::reconnectAfterLostCheck(e))
            PlainMessage(objectName() + QStringLiteral(": Error in \"DropDown\" event\r\n\r\n")
                             + statementText(statement),
                         mtError);
        return false;
    };
    lookUp(*m_transaction, read, {.first = [&](const std::exception&) { closeQuery(); }, .report = databaseErrors(report)});
    return int(rows.size());
}

void TIBComboBox::loadList()
{
    ensureQuery();
    const QString text = currentText();
    // Text that is wholly selected, as it is after entering, does not filter the list.
    const bool allSelected = lineEdit()->selectedText() == text;
    // "*abc" asks for a word search, "abc" for rows beginning with it, and empty text for all
    // rows.
    const controls::ListFilter filter = text.isEmpty() || allSelected ? controls::ListFilter::None
                                        : text.startsWith(QLatin1Char('*')) ? controls::ListFilter::Words
                                                                             : controls::ListFilter::Prefix;
    QList<QPair<QString, TKvoComboObject>> rows;
    controls::WaitCursor wait;
    fetchInto(controls::dropDownStatement(source(), filter, text, m_typedLength), rows);
    bool selectAll = false;
    if (rows.isEmpty() && filter != controls::ListFilter::None) {
        // An empty list helps nobody: show all rows instead.
        fetchInto(controls::dropDownStatement(source(), controls::ListFilter::None, text, m_typedLength), rows);
        selectAll = true;
    }
    wait.release();

    // The selection and cursor are saved because refilling the items disturbs the edit; they are
    // put back after the typed text is restored.
    const int selStart = lineEdit()->selectionStart();
    const int selLength = int(lineEdit()->selectedText().size());
    const int cursor = lineEdit()->cursorPosition();
    {
        const QSignalBlocker block(this);
        QComboBox::clear();
        for (const auto& row : rows)
            addItem(row.first, QVariant::fromValue(row.second));
        // Index -1 keeps any row from showing as chosen until the user picks one.
        setCurrentIndex(-1);
    }
    m_selectedItem = -1;
    setTextQuietly(text);
    if (selectAll)
        lineEdit()->selectAll();
    else if (selStart >= 0)
        lineEdit()->setSelection(selStart, selLength);
    else
        lineEdit()->setCursorPosition(cursor);
}

void TIBComboBox::showPopup()
{
    // A read-only box, or one with DropDownList off, never opens its list.
    if (m_readOnly || !DropDownList)
        return;
    // The stored row count is applied before each opening.
    setMaxVisibleItems(
        platform::UserStore::value(dropDownCountKey(), dropDownCountName(), maxVisibleItems()).toInt());
    if (m_sAutoAppend && Database) {
        try {
            loadList();
        } catch (const std::exception&) {
            // Reported in the list's own words; the list stays closed.
            return;
        }
    }
    if (DropDownWidth > 0)
        view()->setMinimumWidth(DropDownWidth);
    QComboBox::showPopup();
    if (OnDropDown)
        OnDropDown(this);
}

// --- checks ---

bool TIBComboBox::IsEmpty() const
{
    return currentText().trimmed().isEmpty();
}

void TIBComboBox::HasError()
{
    // A failed box answers no key and no match.
    m_error = true;
    clearKeys();
    m_found.clear();
}

void TIBComboBox::fail(const std::function<void()>& show)
{
    // Brings the focus back before the message and flashes the box while the message shows, then
    // makes sure the focus is here.
    m_tracker.beforeMessage();
    {
        controls::ErrorFlash flash(this);
        show();
    }
    m_tracker.takeFocus();
    HasError();
}

bool TIBComboBox::IsError()
{
    // Only a box that can take the focus and is writable is checked against its rules; the other
    // checks are skipped.
    const bool active = controls::canTakeFocus(this) && writable();
    const QString trimmed = currentText().trimmed();
    if (m_required && trimmed.isEmpty() && active) {
        fail([this] { ErrorMessage(EmptyErrorText, mtError); });
        return true;
    }
    if (MinLength > 0 && !trimmed.isEmpty() && trimmed.size() < MinLength && active) {
        fail([this] { PlainMessage(QStringLiteral("Zadajte minimálne %1 znakov").arg(MinLength), mtInformation); });
        return true;
    }
    bool result = false;
    if (active)
        result = (IsNotExist(true) && SSearchIfFound) || IsUnique();
    // A lookup cut off by a lost connection fails the check even when the rest passed, and the
    // mark is cleared so the next check starts fresh.
    if (uncheckedForLostConnection == this) {
        uncheckedForLostConnection = nullptr;
        return true;
    }
    // OnNotFound fires when no key was found for typed text, or for a required box, whatever the
    // result.
    if (OnNotFound && GetSKeyValue().isNull() && (!currentText().isEmpty() || m_required) && writable())
        OnNotFound(this);
    return result;
}

bool TIBComboBox::IsNotExist(bool takeFocus)
{
    const QString text = currentText();
    if (!m_sAutoAppend || !SSearchIfFound || text.isEmpty() || !controls::canTakeFocus(this) || !writable())
        return false;
    clearKeys();
    m_found.clear();

    const auto statement = controls::notExistStatement(source(), text);
    bool found = false;
    if (statement && Database) {
        ensureQuery();
        controls::WaitCursor wait;
        const auto read = [&] {
            statement->applyTo(*m_query);
            m_query->execute();
            // With OnlyNumbers the values are compared through numberParam instead of as text;
            // otherwise the text is compared ignoring case.
            const auto number = OnlyNumbers ? controls::numberParam(text) : std::nullopt;
            while (!m_query->eof()) {
                const QString value = m_query->field(0).asString();
                const bool same = number ? controls::numberParam(value) == number
                                         : QString::compare(value, text, Qt::CaseInsensitive) == 0;
                // Rows that differ are passed over; the first equal row gives the keys.
                if (same) {
                    takeKeys(*statement);
                    found = true;
                    break;
                }
                m_query->next();
            }
            closeQuery();
        };
        const auto report = [&](const fb::Error& e) {
            m_tracker.beforeMessage();
            // Not checked counts as not passed: the form keeps what was typed
            // and the next save checks on the new connection.
            if (controls::reconnectAfterLostCheck(e)) {
                uncheckedForLostConnection = this;
                HasError();
                return true;
            }
            PlainMessage(objectName() + QStringLiteral(": Error in \"IsNotExist\" function\n")
                             + statementText(*statement),
                         mtError);
            return false;
        };
        // A lookup that failed fails the check.
        if (!lookUp(*m_transaction, read,
                    {.first = [&](const std::exception&) { wait.release(); closeQuery(); },
                     .report = databaseErrors(report)}))
            return true;
    }
    if (found)
        return false;

    clearKeys();
    // When SNotFoundErrorText is 0 no message is shown.
    if (SNotFoundErrorText != 0) {
        m_tracker.beforeMessage();
        controls::ErrorFlash flash(this);
        ErrorMessage(SNotFoundErrorText, mtError);
    }
    if (takeFocus && SetFocusIfNotFound)
        m_tracker.takeFocus();
    // Without SetFocusIfNotFound a missing row is reported but does not fail the check.
    if (!SetFocusIfNotFound)
        return false;
    HasError();
    return true;
}

bool TIBComboBox::IsUnique()
{
    // Asks whether another row already holds the value, with UniqueColumnValue as the own key.
    if (!UniqueTest || !Database)
        return false;
    controls::UniqueQuery q;
    q.selectColumn = QStringLiteral("jedin");
    q.table = UTableName;
    q.keyColumn = UniqueColumn;
    q.ownKey = UniqueColumnValue.toLongLong();
    q.testColumn = UniqueTestSKeyValue ? UniqueTestSKeyField : UTestColumn;
    q.additional = UAdditionalToWhere;
    // The match is by key when UniqueTestSKeyValue is set, otherwise folded, then numeric, then
    // plain text, in that order.
    const controls::UniqueMatch match = UniqueTestSKeyValue ? controls::UniqueMatch::Key
                                        : UBezDiakritiky    ? controls::UniqueMatch::Folded
                                        : OnlyNumbers       ? controls::UniqueMatch::Number
                                                            : controls::UniqueMatch::Text;
    const auto statement = controls::uniqueStatement(q, match, currentText(), m_keys[0]);
    // When the builder gives no statement, nothing is checked.
    if (!statement)
        return false;

    ensureQuery();
    bool duplicate = false;
    {
        controls::WaitCursor wait;
        const auto read = [&] {
            statement->applyTo(*m_query);
            m_query->execute();
            // Any row at all counts as a duplicate.
            duplicate = !m_query->eof();
            closeQuery();
        };
        const auto report = [&](const fb::Error& e) {
            m_tracker.beforeMessage();
            if (controls::reconnectAfterLostCheck(e)) {
                uncheckedForLostConnection = this;
                return true;
            }
            PlainMessage(objectName() + QStringLiteral(": Error in \"IsUnique\" function\r\n\r\n")
                             + statementText(*statement),
                         mtError);
            return false;
        };
        if (!lookUp(*m_transaction, read,
                    {.first = [&](const std::exception&) { wait.release(); closeQuery(); },
                     .report = databaseErrors(report)}))
            return true;
    }
    if (!duplicate)
        return false;
    m_tracker.beforeMessage();
    if (UniqueErrorText != 0) {
        controls::ErrorFlash flash(this);
        ErrorMessage(UniqueErrorText, mtError);
    }
    if (controls::canTakeFocus(this)) {
        // A focused box selects its text for retyping; otherwise the focus is brought back.
        if (hasFocus())
            lineEdit()->selectAll();
        else
            m_tracker.takeFocus();
    }
    return true;
}

// --- keys ---

bool TIBComboBox::filterChar(QChar& ch)
{
    // Case is applied first, so OnKeyPress and the filters see the converted character.
    if (CharCase == ecUpperCase)
        ch = ch.toUpper();
    else if (CharCase == ecLowerCase)
        ch = ch.toLower();
    if (OnKeyPress) {
        OnKeyPress(this, ch);
        // OnKeyPress refuses a key by setting it to null.
        if (ch.isNull())
            return false;
    }
    if (OnlyNumbers && (ch < QLatin1Char('0') || ch > QLatin1Char('9')))
        return false;
    // "/" always passes OnlyTheseChars, but OnlyNumbers refuses it before this.
    if (!OnlyTheseChars.isEmpty() && !OnlyTheseChars.contains(ch) && ch != QLatin1Char('/'))
        return false;
    return true;
}

void TIBComboBox::keyPressEvent(QKeyEvent* event)
{
    // A key press stops the typing pause; the key release starts it again.
    if (STimerUse)
        m_timer.stop();
    const Qt::KeyboardModifiers mods = controls::plainModifiers(event);
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    int key = event->key();
    bool swallow = false;

    if (controls::isEnterKey(event)) {
        swallow = true;
        // Plain Enter closes an open list keeping its text, then runs the exit checks at once.
        // When they pass, it moves the focus on with m_checksJustRan set, so the focus-out does
        // not run the same checks again.
        if (mods == Qt::ControlModifier) {
            if (OnCtrlEnter)
                OnCtrlEnter(this);
        } else if (mods == Qt::NoModifier) {
            if (popupOpen() && writable()) {
                hidePopup();
                Change();
            }
            if (OnClickEnter)
                OnClickEnter(this);
            m_error = false;
            const bool passed = DoExit(true);
            if (hasFocus() && passed) {
                m_checksJustRan = true;
                focusNextChild();
                m_checksJustRan = false;
            }
        }
    } else if (key == Qt::Key_Down && mods == Qt::NoModifier) {
        swallow = true;
        if (!popupOpen()) {
            m_timer.stop();
            showPopup();
        }
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (popupOpen())
            hidePopup();
        // Delete with a selection, often the completed rest, drops the match and keys, because the
        // text no longer names the row.
        if (lineEdit()->hasSelectedText()) {
            clearKeys();
            m_found.clear();
        }
    } else if (keypad && mods == Qt::ControlModifier && key == Qt::Key_Plus) {
        swallow = true;
        changeDropDownCount(+1);
    } else if (keypad && mods == Qt::ControlModifier && key == Qt::Key_Minus) {
        swallow = true;
        changeDropDownCount(-1);
    } else if (m_readOnly && (key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        swallow = true;
    }

    m_lastKey = key;
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
        // OnKeyDown swallows a key by setting it to 0.
        if (key == 0)
            swallow = true;
    }
    if (swallow) {
        event->accept();
        return;
    }

    if (key == Qt::Key_Backspace) {
        // AppendText reads a backspace as a reason not to complete.
        m_lastChar = QLatin1Char('\b');
    } else {
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
            if (popupOpen())
                hidePopup();
            QChar ch = typed.at(0);
            if (!filterChar(ch)) {
                event->accept();
                return;
            }
            m_lastChar = ch;
            // When case conversion or OnKeyPress replaced the character, a copy of the event with
            // the new text goes on in its place.
            if (ch != typed.at(0)) {
                QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(ch),
                                  event->isAutoRepeat(), ushort(event->count()));
                QComboBox::keyPressEvent(&changed);
                event->setAccepted(changed.isAccepted());
                return;
            }
        }
    }
    QComboBox::keyPressEvent(event);
}

void TIBComboBox::keyReleaseEvent(QKeyEvent* event)
{
    QComboBox::keyReleaseEvent(event);
    // The timer starts on the release of a plain key other than Delete; a timer already running is
    // not restarted.
    if (STimerUse && hasFocus() && controls::plainModifiers(event) == Qt::NoModifier
        && event->key() != Qt::Key_Delete && !m_timer.isActive())
        m_timer.start();
    if (OnKeyUp) {
        int key = event->key();
        OnKeyUp(this, key, event->modifiers());
    }
}

void TIBComboBox::wheelEvent(QWheelEvent* event)
{
    // A read-only box leaves the wheel event to its parent.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// --- entering and leaving ---

void TIBComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (m_tracker.entering(event))
        DoEnter();
}

void TIBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (m_tracker.leaving(event)) {
        // The checks are skipped when Enter has just run them.
        DoExit(!m_checksJustRan);
        // Left for good: the beginning of the chosen row's name is what tells it apart.
        if (!hasFocus())
            lineEdit()->setCursorPosition(0);
    }
}

void TIBComboBox::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    // Hidden while entered, the box gets no exit, so the tracker, timer and colour are reset here.
    if (m_tracker.entered() && !isVisible()) {
        m_tracker.reset();
        m_timer.stop();
        controls::setBackground(this, controls::restingColor(m_required, m_readOnly));
    }
}

void TIBComboBox::DoEnter()
{
    // A read-only box remembers its text so that Change can undo edits.
    if (m_readOnly)
        m_entryText = currentText();
    m_pending = false;
    m_error = false;
    if (DropDownWidth > 0)
        view()->setMinimumWidth(DropDownWidth);
    m_savedColor = controls::backgroundOf(this);
    if (writable())
        controls::setBackground(this, controls::focusColor(m_required));
    lineEdit()->selectAll();
    if (OnEnter)
        OnEnter(this);
}

bool TIBComboBox::DoExit(bool runChecks)
{
    // Before the checks, the text is made the row's own. With the timer, typed text that was not
    // picked from the list is completed from the table; then a found key reloads the row. Errors
    // in these steps are reported where they happen, and the checks still run.
    const QColor resting = controls::restingColor(m_required, m_readOnly);
    try {
        if (writable() && STimerUse) {
            m_timer.stop();
            const bool pickedFromList = m_selectedItem >= 0 && m_selectedItem < count()
                                     && itemText(m_selectedItem) == currentText();
            if (!currentText().isEmpty() && !pickedFromList) {
                AppendText();
                if (!m_found.isEmpty())
                    setTextQuietly(m_found);
            }
        }
        if (writable()) {
            // The text becomes the row's own, exactly as the table holds it.
            const QVariant key = GetSKeyValue();
            const QVariant key2 = GetSKeyValue2();
            if (!key.isNull() && !key2.isNull())
                FindIt2(key, key2);
            else if (!key.isNull())
                FindIt(key);
        }
    } catch (const std::exception&) {
        // Reported where it happened; the checks below still decide.
    }
    // When the checks are skipped, because Enter ran them or the focus goes to a cancel button,
    // the resting colour is still restored once the focus has gone.
    if (!runChecks || controls::focusGoesToCancelButton()) {
        if (!hasFocus())
            controls::setBackground(this, resting);
        return true;
    }

    // The checks run inside the exit check, so a message brings the focus back here and a pass
    // lets it go on; an exception counts as a failure.
    const bool failed = m_tracker.exitCheckFails([this] {
        try {
            return IsError();
        } catch (const std::exception&) {
            return true;
        }
    });
    if (failed) {
        if (writable())
            controls::setBackground(this, controls::focusColor(m_required));
        HasError();
        return false;
    }
    if (OnExit)
        OnExit(this);
    controls::setBackground(this, resting);
    // After a pass, the focus is brought back to this box if it left the window altogether.
    controls::keepFocusInWindow(this);
    return true;
}

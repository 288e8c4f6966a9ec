#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"

#include <QComboBox>
#include <QTimer>

#include <array>
#include <memory>

namespace controls {
struct LookupSource;
struct SqlStatement;
} // namespace controls
namespace fb {
class Database;
class Query;
class Transaction;
} // namespace fb

// The keys of one row of the list.
struct TKvoComboObject {
    std::array<QVariant, 9> keys;
};
Q_DECLARE_METATYPE(TKvoComboObject)

// The combo box through which the entry forms pick a row of another table:
// completes the typed name from the table after a pause, lists the matching
// rows, keeps the chosen row's keys and checks on leaving that the text names
// a row.
class TIBComboBox : public QComboBox, public controls::DataControl {
    Q_OBJECT
public:
    explicit TIBComboBox(QWidget* parent = nullptr);
    ~TIBComboBox() override;

    // --- settings that act only when used ---
    QString MessagesSource = QStringLiteral("Messages");
    TEditCharCase CharCase = ecNormal;
    bool OnlyNumbers = false;
    QString OnlyTheseChars;
    int EmptyErrorText = 1001;
    int MinLength = 0;
    int DropDownWidth = 0;
    fb::Database* Database = nullptr;
    bool UniqueTest = false;
    QString UTableName;
    int UniqueErrorText = 0;
    QString UTestColumn;
    bool UniqueTestSKeyValue = false;
    QString UniqueTestSKeyField;
    QString UniqueColumn;
    QVariant UniqueColumnValue = 0;
    QString UAdditionalToWhere;
    bool UBezDiakritiky = false;
    QString STableName;
    QString SAppendFromField;
    bool SDistinct = false;
    int SMinSearchLength = 0;
    bool SSearchIfFound = true;
    int SNotFoundErrorText = 1019;
    bool SUseBasicASCIIColumn = false;
    bool SetFocusIfNotFound = true;
    QString SKeyField, SKeyField2, SKeyField3, SKeyField4, SKeyField5, SKeyField6, SKeyField7, SKeyField8, SKeyField9;
    QString SOrderBy;
    QString SWhere;
    bool STimerUse = true;
    // false: a plain text field whose drop-down list never opens.
    bool DropDownList = true;
    QVariant Tag = 0;

    // --- events ---
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnNotFound;
    TNotifyEvent OnCtrlEnter;
    TNotifyEvent OnClickEnter;
    TNotifyEvent OnChange;

    // --- settings that act at once ---
    bool AutoComplete() const { return m_autoComplete; }
    void setAutoComplete(bool on);  // excludes SAutoAppend
    bool SAutoAppend() const { return m_sAutoAppend; }
    void setSAutoAppend(bool on);   // excludes AutoComplete
    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;
    bool Required() const override { return m_required; }
    void setRequired(bool required) override;
    unsigned STimerInterval() const { return unsigned(m_timer.interval()); }
    void setSTimerInterval(unsigned ms) { m_timer.setInterval(int(ms)); }
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);  // 0: no limit
    int DropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int count) { setMaxVisibleItems(count); }

    // --- the chosen row ---
    QVariant GetSKeyValue() const { return keyValue(0); }
    QVariant GetSKeyValue2() const { return keyValue(1); }
    QVariant GetSKeyValue3() const { return keyValue(2); }
    // Key value of a slot (0 for SKeyField ... 8 for SKeyField9).
    QVariant keyValue(int slot) const;
    void FindIt(const QVariant& key);
    void FindIt2(const QVariant& key, const QVariant& key2);
    void Clear() override;

    // --- the data control: the chosen key, or the text where that is stored ---
    controls::DataKind dataKind() const override { return controls::DataKind::Key; }
    QVariant dataValue() const override { return GetSKeyValue(); }
    // The row of that key (FindIt); a null key empties the control.
    void setDataValue(const QVariant& key) override;
    QString dataText() const override { return currentText(); }
    void setDataText(const QString& text) override;

    // --- the validation contract ---
    bool IsEmpty() const override;
    bool IsError() override;
    bool InFormCheck() const override { return true; }
    bool IsUnique();
    void HasError();
    bool IsNotExist(bool takeFocus);
    bool InError() const { return m_error; }

    // --- completion ---
    void AppendText();
    void DoSearch();
    QString FoundText() const { return m_found; }
    int TypedLength() const { return m_typedLength; }

    // The pause timer; tests and the form may fire it at once.
    QTimer* searchTimer() { return &m_timer; }
    void searchTimerFired();

    // Where the list's row count is kept for the user.
    QString dropDownCountKey() const;
    QString dropDownCountName() const;

    // The drop-down list, loaded from the table at each opening.
    void showPopup() override;
    bool popupOpen() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    controls::LookupSource source() const;
    void ensureQuery();
    void closeQuery();
    void takeKeys(const controls::SqlStatement& statement);
    void clearKeys();
    // Checks shared by FindIt and FindIt2; true when the lookup may run.
    bool readyToFind(const QVariant& key);
    // Runs a lookup of the row by its keys and shows it; a database error is
    // reported, and passed on to the caller when rethrow is set.
    void showFound(const controls::SqlStatement& statement, const QVariant& key, const QString& procedure,
                   bool rethrow);
    void setTextQuietly(const QString& text);
    void Change();
    void textEdited();
    void itemActivated(int index);
    void DoEnter();
    bool DoExit(bool runChecks);
    void fail(const std::function<void()>& show);
    bool filterChar(QChar& ch);
    void loadList();
    int fetchInto(const controls::SqlStatement& statement, QList<QPair<QString, TKvoComboObject>>& rows);
    void adjustMaxLength();
    void changeDropDownCount(int delta);
    void updateColor();
    bool writable() const { return !m_readOnly; }

    controls::FocusTracker m_tracker{this};
    QTimer m_timer;
    std::unique_ptr<fb::Transaction> m_transaction;
    std::unique_ptr<fb::Query> m_query;
    fb::Database* m_queryDatabase = nullptr;
    std::array<QVariant, 9> m_keys;
    QString m_found;
    QString m_entryText;
    QColor m_savedColor;
    int m_selectedItem = -1;
    int m_typedLength = 0;
    int m_maxLength = 0;
    int m_lastKey = 0;
    QChar m_lastChar;
    bool m_pending = false;
    bool m_error = false;
    bool m_checksJustRan = false;
    bool m_autoComplete = false;
    bool m_sAutoAppend = false;
    bool m_readOnly = false;
    bool m_required = false;
};

#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"
#include "controls/number_edit.h"

namespace fb {
class Database;
}

// The validated number field of the entry forms: amounts, counts, years.
// Checks zero, the bounds and the sign on leaving; V or F8 clears it, K opens
// the calculator.
class TIBCurrencyEdit : public TNumEdit, public controls::DataControl {
    Q_OBJECT
public:
    explicit TIBCurrencyEdit(QWidget* parent = nullptr);

    // --- settings that act only when used ---
    QString MessagesSource = QStringLiteral("Messages");
    int EmptyErrorText = 0;  // carried
    fb::Database* Database = nullptr;  // carried
    bool AllowZero = true;
    int AllowZeroErrorText = 1043;
    bool AllowNegative = true;
    int AllowNegativeErrorText = 1036;
    QVariant Tag = 0;

    // --- events ---
    TKeyEvent OnKeyDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnCtrlEnter;
    TNotifyEvent OnClickEnter;
    TNotifyEvent OnChange;

    // --- settings that change the look at once ---
    bool Required() const override { return m_required; }
    void setRequired(bool required) override;
    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;
    bool MoneyColor() const { return m_moneyColor; }
    void setMoneyColor(bool on);

    int AsInteger() const;
    void setAsInteger(int value) { setValue(value); }
    int MaxLength() const { return maxLength(); }
    void setMaxLength(int length) { QLineEdit::setMaxLength(length > 0 ? length : 32767); }

    // --- the data control: the number ---
    controls::DataKind dataKind() const override { return controls::DataKind::Number; }
    QVariant dataValue() const override { return Value(); }
    // A number, or its text with either separator; null clears.
    void setDataValue(const QVariant& value) override;
    void Clear() override;

    // --- the validation contract ---
    // The text is blank (leaving the field makes it 0).
    bool IsEmpty() const override { return text().trimmed().isEmpty(); }
    bool IsError() override;
    bool InFormCheck() const override { return true; }
    void HasError() { m_error = true; }
    bool InError() const { return m_error; }

    bool Modified() const { return m_modified; }
    double EntryValue() const { return m_entryValue; }

    QSize sizeHint() const override;

    bool negativeAllowed() const override { return AllowNegative; }

protected:
    // A minus typed where negatives are not allowed: the sign message at once.
    void minusRefused() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // ERR1060 with the field's length and its largest number.
    void TooLong() override;

private:
    QColor resting() const;
    void updateColor();
    void fail(const std::function<void()>& show);
    void DoEnter();
    bool DoExit(bool runChecks);
    void openCalculator();

    controls::FocusTracker m_tracker{this};
    QColor m_savedColor;
    double m_entryValue = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_moneyColor = false;
    bool m_error = false;
    bool m_modified = false;
    bool m_checksJustRan = false;
};

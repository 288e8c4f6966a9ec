#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"

#include <QLineEdit>

namespace controls {
class EmbeddedButton;
}
namespace fb {
class Database;
}

// The single-line text edit of the entry forms: required, minimum-length and
// uniqueness checks, a key filter, Enter moving on, the "..." button.
class TIBEdit : public QLineEdit, public controls::DataControl {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TIBEdit(QWidget* parent = nullptr);
    ~TIBEdit() override;

    // --- settings that act only when used ---
    QString MessagesSource = QStringLiteral("Messages");
    bool OnlyNumbers = false;
    QString OnlyTheseChars;
    bool WithDecimals = false;
    int EmptyErrorText = 1001;
    int MinLength = 0;
    fb::Database* Database = nullptr;
    bool UniqueTest = false;
    QString UTableName;
    int UniqueErrorText = 1004;
    QString UTestColumn;
    QString UniqueColumn;
    QVariant UniqueColumnValue = 0;
    QString UAdditionalToWhere;
    bool UBezDiakritiky = false;
    // The text is kept and stored without blanks around it (a serial number).
    bool Trimmed = false;
    // Carried for the forms that set them; the edit does not look things up.
    QString STableName;
    QString SAppendFromField;
    bool SAutoAppendText = false;
    bool SAutoAppend = false;
    int SMinSearchLength = 3;
    bool SSearchIfFound = true;
    int SNotFoundErrorText = 1019;
    QString SWhere;
    bool SetFocusIfNotFound = true;
    QVariant Tag = 0;

    // --- events ---
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnNotFound;  // carried, never fired by the edit
    TNotifyEvent OnCtrlEnter;
    TNotifyEvent OnClickEnter;
    TNotifyEvent OnButtonClick;

    // --- settings that change the look at once ---
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    bool ButtonVisible() const { return m_buttonVisible; }
    void setButtonVisible(bool visible);
    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;
    bool Required() const override { return m_required; }
    void setRequired(bool required) override;
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);  // 0: no limit
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);

    // --- the data control: the text ---
    controls::DataKind dataKind() const override { return controls::DataKind::Text; }
    // A unique-checked name is compared and stored without leading or
    // trailing blanks ("  Agro" is no second "Agro"), as is a Trimmed text.
    QVariant dataValue() const override { return UniqueTest || Trimmed ? text().trimmed() : text(); }
    void setDataValue(const QVariant& value) override { setText(value.toString()); }
    void Clear() override { clear(); }

    // --- the validation contract ---
    bool IsEmpty() const override;
    bool IsError() override;
    bool InFormCheck() const override { return true; }
    bool IsUnique();
    void HasError();
    bool InError() const { return m_error; }

    static QString UpperCSY(const QString& text);

    QToolButton* button() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DoEnter();
    void DoExit();
    // The red flash around the message, then the focus and the error state.
    void fail(const std::function<void()>& show);
    // The key filter; false when the character is dropped.
    bool filterChar(QChar& ch);
    void updateColor();
    void updateButton();
    void applyDisplayAlignment(bool focused);

    controls::FocusTracker m_tracker{this};
    controls::EmbeddedButton* m_button;
    TAlignment m_alignment = taLeftJustify;
    TEditCharCase m_charCase = ecNormal;
    QColor m_savedColor;
    int m_maxLength = 0;
    bool m_buttonVisible = false;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_error = false;
};

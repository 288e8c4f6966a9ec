#pragma once

// The one face every data-entry control shows the forms and the lists: its
// value in and out, emptying it, the read-only and required states and the
// checks of the validation contract. The entry-form and list bases and the
// shared procedures know the controls only through it; each control is a Qt
// widget of its own kind and carries this beside its widget base.

#include <QString>
#include <QVariant>

class QWidget;

namespace controls {

// The shape of a control's value; a column is read into the control in it.
enum class DataKind {
    Text,    // QString: the text edit, the memo
    Date,    // QDate: the date field
    Time,    // QTime: the time field
    Number,  // double with at most Decimals digits after the point: the currency edit
    Key,     // the chosen row's key (GetSKeyValue): the lookup combo box
    Flag,    // int, 1 ticked and 0 not (CheckedValue): the check box
};

class DataControl {
public:
    virtual ~DataControl() = default;

    virtual DataKind dataKind() const = 0;

    // --- the value ---
    // The value as a column takes it; an invalid QVariant when there is none
    // (no date, no time, no row chosen). A number holds no more digits than
    // the edit shows, and the database layer rounds it to the column's scale,
    // so an amount arrives exact.
    virtual QVariant dataValue() const = 0;
    // Shows a value of the control's kind (a text in ISO form is read too);
    // a null or invalid value empties the control as Clear does.
    virtual void setDataValue(const QVariant& value) = 0;
    // The value as text: for a column bound by its text (a combo box over a
    // free list, whose typed text is stored rather than a key) and for a text
    // filter. Only the combo box's text differs from its value.
    virtual QString dataText() const { return dataValue().toString(); }
    virtual void setDataText(const QString& text) { setDataValue(text); }

    // Empty, or the control's own empty value (the currency edit: its lower bound).
    virtual void Clear() = 0;

    // --- states ---
    virtual bool ReadOnly() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // What a form switched to viewing does to this kind: most become
    // read-only, a check box is disabled, a time field is left as it is.
    virtual void setViewOnly() { setReadOnly(true); }
    // A required control shows it and fails its check when empty. A memo and
    // a check box are never required: they answer false and ignore it.
    virtual bool Required() const = 0;
    virtual void setRequired(bool required) = 0;

    // --- the validation contract ---
    // Nothing entered: blank text, no date or time, no tick.
    virtual bool IsEmpty() const = 0;
    // Runs the control's checks; on a failure shows the message, takes the
    // focus and answers true. Kinds without checks answer false.
    virtual bool IsError() = 0;
    // Whether the form's check before a save asks this control: the date
    // field, the combo box, the currency edit and the text edit are asked;
    // the time field, the memo and the check box are not.
    virtual bool InFormCheck() const = 0;
};

// The data-control face of a widget; null for any other widget (and for null).
DataControl* dataControl(QWidget* widget);

} // namespace controls

#pragma once

// The entry form of every module (the window whose class name ends in
// "Pridaj"): one record added, corrected, viewed or copied. The base owns the
// modes and captions, the read in the form's own transaction, the check of the
// controls in the module's order, the key from the table's generator, the
// save with "Ď&alší" / " &OK" / "&Nezapíš", F11/F12/Esc, the read-only switch
// of the view mode, the lookup fields, the fixed size and the remembered
// position. A correction is saved only over the record as it was read (its
// RDB$RECORD_VERSION, for the table named in Table); a failed save keeps the
// form open. A module states its controls, SQL lines and bindings:
//
//   class TfrmCAdresarPridaj : public framework::EntryForm {
//       Q_OBJECT
//   public:
//       explicit TfrmCAdresarPridaj(fb::Database& db, QWidget* parent = nullptr)
//           : EntryForm(db, parent)
//       {
//           CaptionAdd = u"Pridanie kontaktu"_s;
//           CaptionEdit = u"Oprava kontaktu"_s;
//           Table = u"adresar"_s;                       // generator adresar_id
//           ReadSql = {u"SELECT MENO,MESTO,POZNAMKA"_s, u"FROM ADRESAR where JEDIN=:JEDIN"_s};
//           InsertSql = {u"INSERT INTO ADRESAR (JEDIN,MENO,MESTO,POZNAMKA,NAZOV_UPLNY)"_s,
//                        u"VALUES (:JEDIN,:MENO,:MESTO,:POZNAMKA,:NAZOV_UPLNY)"_s};
//           UpdateSql = {u"UPDATE ADRESAR SET MENO=:MENO,MESTO=:MESTO,POZNAMKA=:POZNAMKA,"_s,
//                        u"NAZOV_UPLNY=:NAZOV_UPLNY where JEDIN=:JEDIN"_s};
//           eDBMeno = AddText(u"eDBMeno"_s, u"Meno:"_s, u"MENO"_s, 50).Unique();
//           eDBMesto = AddText(u"eDBMesto"_s, u"Mesto:"_s, u"MESTO"_s, 50);
//           eDBPoznamka = AddMemo(u"eDBPoznamka"_s, u"&Poznámka:"_s, u"POZNAMKA"_s);
//           BindValue(u"NAZOV_UPLNY"_s, [this] { return VratNazovUplny(); });
//           NameField = eDBMeno;                        // "add when not found" puts the typed name here
//       }
//   };
//
// A field row creates the control, names it, places it under the rows before
// it (label and control), binds it to its column and puts it next in the tab
// order; the check runs in the order the controls were made. A form states
// ValidationOrder or TabOrder only where its order differs from its rows.
// (u"..."_s needs using namespace Qt::StringLiterals.) The three buttons are
// made before the module's controls; the rows' tab order, or the one TabOrder
// states, puts them last.
//
// Bound controls are data controls (controls/data_control.h): the form reads,
// writes, empties, checks and locks them only through that face, so every
// control of controls/ binds alike and a plain Qt widget does not compile.
//
// Hooks for what is particular: ClearAll (defaults, call the base first),
// RecordRead (columns that go elsewhere than one control), Shown (end of
// FormShow), DeriveValues (values worked out from others before a save),
// SetParams (values the program fills in itself). A picked field:
//   eDBClenenie = AddLookupRow(u"eDBClenenie"_s, u"Členenie:"_s, u"CLENENIE"_s, ClenenieCombo(db, this),
//                              ClenenieLookup(db)).Required().Lookup(lookupClenenie);
// Several controls on one line, "Rozsah: [ ] x [ ] = [ ]":
//   AddLine(u"Rozsah:"_s, [&] {
//       eDBRozsah = AddAmount(u"eDBRozsah"_s, {}, u"ROZSAH"_s, max).Required();
//       eDBCenaMJ = AddAmount(u"eDBCenaMJ"_s, u"x"_s, u"CENA_MJ"_s, max).Required();
//   });

#include "controls/data_control.h"
#include "controls/kvo_button.h"
#include "framework/forms/application_keys.h"
#include "framework/forms/key_help.h"
#include "framework/forms/window_memory.h"
#include "framework/forms/modal_runner.h"
#include "framework/forms/focus_order.h"

#include "platform/fb/transaction.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class TIBCheckBox;
class TIBCurrencyEdit;
class TIBDate;
class TIBEdit;
class TIBMemo;
class TIBTime;
class QToolButton;
class TIBComboBox;

namespace fb {
class Database;
class Query;
} // namespace fb

namespace framework {

class LookupField;
struct LookupSource;

// A key of the form (without modifier) and what it does; the form sees it
// before its controls do.
struct FormKey {
    int key = 0;
    QString action;                    // as F1 lists it
    std::function<void()> run;
    std::function<bool()> offered = {};  // listed and acting only while it says so
};

// A widget that is a data control: what Bind takes.
template <class T>
concept DataWidget = std::derived_from<T, QWidget> && std::derived_from<T, controls::DataControl>;

class EntryForm;

// What a field row gives back: its control, and the label, group box, pick
// button and lookup where the row has them. It turns into the control, so a
// row ends in the member it fills, its particulars chained on:
//   eDBPopis = AddText(u"eDBPopis"_s, u"Popis:"_s, u"POPIS"_s, 75).Required();
template <class T>
struct FieldRow {
    EntryForm* form = nullptr;
    T* control = nullptr;
    QString column;
    QLabel* label = nullptr;
    QGroupBox* group = nullptr;
    QToolButton* button = nullptr;
    LookupField* lookup = nullptr;

    FieldRow& Required(bool on = true)
    {
        data()->setRequired(on);
        return *this;
    }
    FieldRow& ReadOnly()
    {
        data()->setReadOnly(true);
        return *this;
    }
    FieldRow& Width(int minimum)
    {
        control->setMinimumWidth(minimum);
        return *this;
    }
    FieldRow& Focus(Qt::FocusPolicy policy)
    {
        control->setFocusPolicy(policy);
        return *this;
    }
    // An amount or count never below zero.
    FieldRow& NoNegative()
    {
        control->AllowNegative = false;
        return *this;
    }
    // Any other setting of the control: .Set(&TIBEdit::setCharCase, ecUpperCase)
    template <class Setter, class... Args>
    FieldRow& Set(Setter setter, Args&&... args)
    {
        (control->*setter)(std::forward<Args>(args)...);
        return *this;
    }
    // Required, and a text the table holds only once (the shown record excepted).
    FieldRow& Unique();
    FieldRow& Label(QLabel*& out)
    {
        out = label;
        return *this;
    }
    // The memo's group box, named.
    FieldRow& Group(QGroupBox*& out, const QString& objectName);
    // A widget after the control: a button or a note (see PlaceAfter).
    FieldRow& After(QWidget* extra);
    FieldRow& Button(QToolButton*& out)
    {
        out = button;
        return *this;
    }
    FieldRow& Lookup(LookupField*& out)
    {
        out = lookup;
        return *this;
    }
    operator T*() const { return control; }
    T* operator->() const { return control; }

private:
    controls::DataControl* data() const { return control; }
};

// A line of several controls under one label (see AddLine).
struct LineRow {
    QLabel* label = nullptr;
    QWidget* panel = nullptr;
};

// The mode of an entry form, held in its Tag.
enum TEntryMode { emAdd = 1, emEdit = 2, emView = 3, emCopy = 4 };

class EntryForm : public QDialog {
    Q_OBJECT

public:
    explicit EntryForm(fb::Database& database, QWidget* parent = nullptr);
    ~EntryForm() override;

    // --- what a module states ---
    QString CaptionAdd;
    QString CaptionEdit;
    QString CaptionView;  // empty: the edit caption with "Zobrazenie" for its "Oprava"
    QString CaptionCopy;  // empty: the add caption
    QString Table;        // the generator is Table + "_id" unless Generator says otherwise
    QString Generator;
    QStringList ReadSql;    // ends in "WHERE JEDIN=:JEDIN"
    QStringList InsertSql;  // with :JEDIN
    QStringList UpdateSql;  // ends in "WHERE JEDIN=:JEDIN"
    // The order of the check before a save; empty: the form's creation order.
    QList<QWidget*> ValidationOrder;
    // Controls that only show stored values: hidden while adding (their place is kept).
    QList<QWidget*> HiddenWhenAdding;
    // The name field of a code list (a data control, given its text), filled by "add when not found".
    QWidget* NameField = nullptr;
    // The tab order of the module's controls, where it is not the order of
    // the rows; the three buttons follow them.
    void TabOrder(std::initializer_list<QWidget*> controls);
    // After "Ď&alší" the next blank form starts here, when it can take the
    // focus; unset: at the first empty required field.
    QWidget* FocusAfterNext = nullptr;

    // --- field rows: each creates, names, places, binds and orders one field ---
    // label is the row's caption; inside AddLine it is a text before the
    // control (none when empty). A length of 0 leaves the control's own.
    FieldRow<TIBEdit> AddText(const QString& name, const QString& label, const QString& column, int maxLength = 0);
    // A memo in a group box titled title across the form's width; the group's
    // mnemonic lands in the memo. withNote puts "(Ctrl+Enter=nový riadok)"
    // above the memo (a title may carry it itself).
    FieldRow<TIBMemo> AddMemo(const QString& name, const QString& title, const QString& column,
                              int minimumHeight = 90, bool withNote = true);
    FieldRow<TIBDate> AddDate(const QString& name, const QString& label, const QString& column);
    FieldRow<TIBTime> AddTime(const QString& name, const QString& label, const QString& column);
    // Hundredths up to maxValue, in 14 characters.
    FieldRow<TIBCurrencyEdit> AddAmount(const QString& name, const QString& label, const QString& column,
                                        double maxValue);
    // A count of digits digits, never negative, as wide as they are; a
    // maxValue of 0 sets no bound.
    FieldRow<TIBCurrencyEdit> AddWholeNumber(const QString& name, const QString& label, const QString& column,
                                             int digits, double maxValue);
    FieldRow<TIBCheckBox> AddCheck(const QString& name, const QString& label, const QString& column);
    // A combo box the module made, bound by its chosen key.
    FieldRow<TIBComboBox> AddCombo(const QString& name, const QString& label, const QString& column,
                                   TIBComboBox* combo);
    // A combo box over a free list: the typed text is stored, cut to maxChars.
    FieldRow<TIBComboBox> AddTextCombo(const QString& name, const QString& label, const QString& column,
                                       TIBComboBox* combo, int maxChars = 0);
    // A combo box over the shared value list zaradenie (its keys stored).
    FieldRow<TIBComboBox> AddValueList(const QString& name, const QString& label, const QString& column,
                                       const QString& zaradenie, int maxLength);
    // A combo box with its "..." button ("btnDB…" for "eDB…") and the lookup
    // behind both (see AddLookup). hint: the button's tooltip when the source's
    // own does not fit.
    FieldRow<TIBComboBox> AddLookupRow(const QString& name, const QString& label, const QString& column,
                                       TIBComboBox* combo, const LookupSource& source, const QString& hint = {});
    // The rows that rows() adds go onto one line after label, then note; the
    // label is the first control's buddy.
    LineRow AddLine(const QString& label, const std::function<void()>& rows, const QString& note = {});
    // A widget after a row's control: in the row's third column, or next to
    // the control in its line.
    void PlaceAfter(QWidget* control, QWidget* extra);

    // A key of the module's own (a key already in the table moves to it).
    void AddKey(int key, const QString& action, std::function<void()> run, std::function<bool()> offered = {});
    const std::vector<FormKey>& Keys() const { return m_keys; }
    // What F1 shows: the key table, Enter and, with lookup fields, Ctrl+Enter.
    QList<KeyHelpRow> KeyHelp() const;
    // Something shown differs from what the form showed when it opened.
    bool Modified() const;

    // A column read into a data control and written from its value (text,
    // date, time, number, flag, or a combo box's chosen key; the column is
    // read in the control's kind). maxChars cuts a written text to its first
    // characters.
    template <DataWidget Control>
    void Bind(const QString& column, Control* control, int maxChars = 0)
    {
        addBinding(column, control, control, false, maxChars);
    }
    // A control read and written by its text (a combo box over a free list
    // such as the type, where the typed text is stored, not a key).
    template <DataWidget Control>
    void BindText(const QString& column, Control* control, int maxChars = 0)
    {
        addBinding(column, control, control, true, maxChars);
    }
    // A parameter the program fills in itself.
    void BindValue(const QString& column, std::function<QVariant()> value);

    // --- layout: the module's rows above the three buttons ---
    QGridLayout* Body() const { return m_body; }
    // Label, control and an optional widget after it (a "..." button) on a new row.
    QLabel* AddRow(const QString& label, QWidget* control, QWidget* extra = nullptr);
    // A memo in a group box titled title across the form's width on a new
    // row; the group's mnemonic lands in the memo. withNote puts the note
    // "(Ctrl+Enter=nový riadok)" above the memo (a title may carry it itself).
    QGroupBox* AddMemoGroup(const QString& title, TIBMemo* memo, int minimumHeight = 90, bool withNote = true);
    // A field the shared settings switch on and off: label and control show
    // only when visible, and the control is required only while it shows (a
    // hidden control keeps its value and is still bound).
    static void ShowBySetting(QWidget* label, QWidget* control, bool visible, bool required);
    // A text the table (Table, so state it first) holds only once: checked
    // against column, the shown record excepted.
    void CheckUnique(TIBEdit* edit, const QString& column);
    // A small "..." button for a lookup field.
    QToolButton* AddPickButton(const QString& hint = {});
    // Wires a lookup field: the button, double-click and Ctrl+Enter pick from
    // the looked-up list, a typed value it does not hold offers to add it.
    LookupField* AddLookup(TIBComboBox* combo, QToolButton* button, const LookupSource& source);

    // A second form of this kind: after a save refused because another
    // workstation changed the record meanwhile (answered No), it shows the
    // record as stored now, read-only, beside what the user typed. The list
    // that opens the form sets it; without it No only keeps the form open.
    std::function<std::unique_ptr<EntryForm>()> CreateViewForm;

    // --- state ---
    int Tag = emAdd;
    // The key of the record shown; after a saved add, the new key.
    qint64 RecordId = 0;
    fb::Database& database() const { return m_database; }
    fb::Transaction& transaction() { return m_transaction; }

    TKvoBtn* btnDalsi;
    TKvoBtn* btnZapis;
    TKvoBtn* btnNezapis;

    // --- the run ---
    // Every bound control empty, the record key 0. Modules set their defaults after it.
    virtual void ClearAll();
    // The typed text, cut to the name field's length, as the new record's name.
    void SetNewName(const QString& text);
    // Caption, the record read, read-only in view mode, the first control focused.
    void FormShow();
    // Saves (unless viewing) and closes: OK for btnZapis, next for btnDalsi.
    // A save that did not happen (a reported database error, the record
    // deleted or changed meanwhile) keeps the form open with what was typed.
    void btnZapisClick(QObject* sender);
    void btnDalsiClick();
    void btnNezapisClick();

    // Escape and the window's frame: closes at once when nothing was
    // changed, else asks first (keeping the form is the default answer).
    void reject() override;

protected:
    // The row read for an edit, view or copy, after the bound controls took it.
    virtual void RecordRead(fb::Query& row);
    // At the end of FormShow, before the focus goes to the first control.
    virtual void Shown();
    // After the bound parameters were set, before the statement runs.
    virtual void SetParams(fb::Query& query);
    // The check before a save; true stops it.
    virtual bool CheckControls();
    // Values the form derives from others (a number from the year, a date
    // from a date and a period), worked out again from what the controls show
    // once they passed the check, just before every save, whatever key saves:
    // the stored row always equals the form.
    virtual void DeriveValues();
    // A save the database refused and the program reported: rolled back, the
    // form still open with what was typed. error is the server's text.
    virtual void SaveRefused(const QString& error);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QString column;
        QPointer<QWidget> widget;  // guards control
        controls::DataControl* control = nullptr;
        bool byText = false;
        int maxChars = 0;
        std::function<QVariant()> value;
    };

    enum class SaveOutcome { Saved, Changed, Deleted };

    void addBinding(const QString& column, QWidget* widget, controls::DataControl* control, bool byText,
                    int maxChars);
    void applyTabOrder(const QList<QWidget*>& controls);
    // Names the control, binds it and puts it next in the tab order.
    template <class T>
    FieldRow<T> field(const QString& name, const QString& column, T* control);
    // The same for a control placed in a row (or the open line).
    template <class T>
    FieldRow<T> place(const QString& name, const QString& label, const QString& column, T* control,
                      QWidget* extra = nullptr);
    QLabel* placeWidget(const QString& label, QWidget* control, QWidget* extra);
    // Where a field row's control is made: the open line, else the form.
    QWidget* rowParent();
    // A widget a module made joins the open line (or the form).
    void adopt(QWidget* widget);
    void readRecord();
    // The engine's version of the record (RDB$RECORD_VERSION); none when it is gone.
    std::optional<qint64> storedVersion(fb::Query& query);
    // Locks the row for an update when it is still as read; else tells why not.
    SaveOutcome guardUpdate(fb::Query& query, std::optional<qint64>& stored);
    bool save();
    void showStoredRecord();
    void focusAfterError(const QString& column);
    void setParams(fb::Query& query);
    // The texts of the form's data controls, in creation order.
    QStringList shownValues() const;
    QWidget* firstFieldToFill() const;

    fb::Database& m_database;
    fb::Transaction m_transaction;
    QGridLayout* m_body;
    std::vector<Binding> m_bindings;
    QList<LookupField*> m_lookups;
    QList<QPointer<TIBEdit>> m_uniqueFields;
    bool m_placed = false;
    ApplicationKeys m_appKeys;
    // A pass of the form; a close posted by an earlier pass is dropped.
    int m_pass = 0;
    // The version of the record as read for an edit; a save over another
    // workstation's change asks first.
    std::optional<qint64> m_readVersion;
    QPointer<QWidget> m_focusBeforeSave;
    std::vector<FormKey> m_keys;
    QStringList m_shownValues;
    bool m_afterNext = false;
    // The field rows' controls in order; they are the tab order until TabOrder states another.
    QList<QWidget*> m_rowControls;
    bool m_ownTabOrder = false;
    QWidget* m_linePanel = nullptr;
    QHBoxLayout* m_line = nullptr;
};

template <class T>
FieldRow<T>& FieldRow<T>::Unique()
{
    Required();
    form->CheckUnique(control, column.toLower());
    return *this;
}

template <class T>
FieldRow<T>& FieldRow<T>::After(QWidget* extra)
{
    form->PlaceAfter(control, extra);
    return *this;
}

template <class T>
FieldRow<T>& FieldRow<T>::Group(QGroupBox*& out, const QString& objectName)
{
    group->setObjectName(objectName);
    out = group;
    return *this;
}

} // namespace framework

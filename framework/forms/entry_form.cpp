/*
 * Implements a modal entry dialog for one database record. A module adds labelled controls bound
 * to columns, and the form reads, shows and saves their values. On show, FormShow sets the title
 * from the mode in Tag, reads the record through ReadSql unless adding, and takes a snapshot of
 * the displayed values so that Modified and reject can detect changes. Each save runs in a
 * committed unit of work: an insert takes a new key from a generator, while an update first checks
 * the row version read earlier and asks before overwriting someone else's change. While the form
 * is shown, an application-wide event filter catches its keys (F12, F11, Escape, F1 and the
 * module's own).
 */
#include "framework/forms/entry_form.h"

#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/data_control.h"
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/time_edit.h"
#include "controls/validated_edit.h"
#include "controls/wait_cursor.h"
#include "framework/forms/lookup_field.h"
#include "framework/forms/form_controls.h"
#include "core/database_error_report.h"
#include "framework/forms/toolbar_icons.h"
#include "framework/forms/value_combos.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "core/messages.h"
#include "core/unit_of_work.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace framework {
namespace {

// A column in the shape the control takes.
QVariant columnValue(const fb::Field& field, controls::DataKind kind)
{
    // Key controls, and any kind not listed, take the field's own variant. A timestamp shown in a
    // time control keeps only its time part.
    switch (kind) {
    case controls::DataKind::Text: return field.asString();
    case controls::DataKind::Date: return field.asDate();
    case controls::DataKind::Time:
        return field.type() == fb::FieldType::Timestamp ? field.asDateTime().time() : field.asTime();
    case controls::DataKind::Number: return field.asDouble();
    case controls::DataKind::Flag: return field.asInt();
    case controls::DataKind::Key: break;
    }
    return field.asVariant();
}

void readInto(controls::DataControl* c, const fb::Field& field, bool byText)
{
    // A null column clears the control instead of passing a value; byText hands over the column's
    // string so the control parses it itself.
    if (field.isNull())
        c->Clear();
    else if (byText)
        c->setDataText(field.asString());
    else
        c->setDataValue(columnValue(field, c->dataKind()));
}

QVariant valueOf(const controls::DataControl* c, bool byText, int maxChars)
{
    // Controls bound by value that are not text return their typed value. Everything else returns
    // text trimmed to maxChars: maxChars 3 on "abcdef" gives "abc", and 0 keeps the whole text.
    if (!byText && c->dataKind() != controls::DataKind::Text)
        return c->dataValue();
    const QString text = c->dataText();
    return maxChars > 0 ? text.left(maxChars) : text;
}

// "Záznam medzitým zmenil iný užívateľ. Prepísať jeho zmeny?"
constexpr int kChangedMeanwhile = 1044;
// "Zahodiť zmeny?"
constexpr int kDiscardChanges = 1090;

// A form that cannot correct is not titled as a correction: "Oprava
// reklamácie" viewed is "Zobrazenie reklamácie".
QString viewCaption(const QString& editCaption)
{
    const QString correction = QStringLiteral("Oprava ");
    return editCaption.startsWith(correction) ? QStringLiteral("Zobrazenie ") + editCaption.mid(correction.size())
                                              : editCaption;
}

bool plainKey(const QKeyEvent* e)
{
    // Keypad keys still count as plain; Shift+F12, for example, is not plain and goes on to the
    // control.
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

EntryForm::EntryForm(fb::Database& database, QWidget* parent)
    : QDialog(parent)
    , m_database(database)
    , m_transaction(database)
    , m_appKeys(this)
{
    // The write-transaction parameters are set before any read or save uses m_transaction.
    m_transaction.params = core::WriteTransaction();
    setModal(true);
    auto* main = new QVBoxLayout(this);
    // The form keeps the size its design gives it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    m_body = new QGridLayout;
    main->addLayout(m_body);

    btnDalsi = new TKvoBtn(QStringLiteral("Ď&alší"), this);
    btnDalsi->setObjectName(QStringLiteral("btnDalsi"));
    btnDalsi->setIcon(toolbarIcon(TImageList::Small, 2));
    btnDalsi->setFocusPolicy(Qt::ClickFocus);  // no tab stop until it is used
    btnZapis = new TKvoBtn(QStringLiteral(" &OK"), this);
    btnZapis->setObjectName(QStringLiteral("btnZapis"));
    btnZapis->setIcon(toolbarIcon(TImageList::Small, 0));
    btnNezapis = new TKvoBtn(QStringLiteral("&Nezapíš"), this);
    btnNezapis->setObjectName(QStringLiteral("btnNezapis"));
    btnNezapis->setIcon(toolbarIcon(TImageList::Small, 1));
    btnNezapis->setCancel(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDalsi);
    buttons->addWidget(btnZapis);
    buttons->addWidget(btnNezapis);
    main->addLayout(buttons);

    connect(btnDalsi, &QPushButton::clicked, this, [this] { btnDalsiClick(); });
    connect(btnZapis, &QPushButton::clicked, this, [this] { btnZapisClick(btnZapis); });
    connect(btnNezapis, &QPushButton::clicked, this, [this] { btnNezapisClick(); });

    // The default keys. F11 is offered only while the Ďalší button is visible. AddKey inserts
    // module keys in front of Escape, so these last two stay at the end of the list.
    m_keys = {
        {Qt::Key_F12, QStringLiteral("Zápis (OK)"), [this] { btnZapisClick(btnZapis); }},
        {Qt::Key_F11, QStringLiteral("Zápis a ďalší záznam (Ďalší)"), [this] { btnDalsiClick(); },
         [this] { return !btnDalsi->isHidden(); }},
        {Qt::Key_Escape, QStringLiteral("Zatvorenie bez zápisu (po zmene sa najprv spýta)"), [this] { reject(); }},
        {Qt::Key_F1, QStringLiteral("Zoznam klávesov tohto okna"), [this] { ShowKeyHelp(this, KeyHelp()); }},
    };
}

EntryForm::~EntryForm() = default;

// --- what a module states ---

void EntryForm::addBinding(const QString& column, QWidget* widget, controls::DataControl* control, bool byText,
                           int maxChars)
{
    // A control bound twice to one column (by its row and by hand) is read and written once.
    const QString name = column.toUpper();
    // Column names are stored upper-cased, and setParams matches that exact string against the
    // query's parameter names.
    const bool bound = std::any_of(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) {
        return b.widget == widget && b.column == name && b.byText == byText && b.maxChars == maxChars;
    });
    if (!bound)
        m_bindings.push_back({name, widget, control, byText, maxChars, {}});
}

void EntryForm::BindValue(const QString& column, std::function<QVariant()> value)
{
    // A computed binding has no widget, so reading and ClearAll skip it, and setParams calls
    // value() only when a save runs.
    m_bindings.push_back({column.toUpper(), nullptr, nullptr, false, 0, std::move(value)});
}

void EntryForm::AddKey(int key, const QString& action, std::function<void()> run, std::function<bool()> offered)
{
    // Adding a key that already exists replaces it; AddKey(Qt::Key_F12, ...) for example replaces
    // the default save. If Escape has been removed, find_if returns end() and the key is appended.
    std::erase_if(m_keys, [key](const FormKey& k) { return k.key == key; });
    // The module's keys come before Esc and F1 in the list.
    auto at = std::find_if(m_keys.begin(), m_keys.end(), [](const FormKey& k) { return k.key == Qt::Key_Escape; });
    m_keys.insert(at, FormKey{key, action, std::move(run), std::move(offered)});
}

QList<KeyHelpRow> EntryForm::KeyHelp() const
{
    QList<KeyHelpRow> rows;
    for (const FormKey& k : m_keys) {
        // Keys whose offered() is false are left out of the list; the Return and Ctrl+Return rows
        // are always added last.
        if (!k.offered || k.offered())
            rows.append({KeyName(k.key), k.action});
    }
    rows.append({KeyName(Qt::Key_Return), QStringLiteral("Ďalšie pole")});
    const bool picks = std::any_of(m_lookups.begin(), m_lookups.end(), [](const LookupField* f) {
        return f->button() && !f->button()->isHidden();
    });
    if (picks)
        rows.append({KeyName(Qt::Key_Return, Qt::ControlModifier),
                     QStringLiteral("Výber zo zoznamu (v poli so zoznamom), nový riadok (v poznámke)")});
    else
        rows.append({KeyName(Qt::Key_Return, Qt::ControlModifier), QStringLiteral("Nový riadok (v poznámke)")});
    return rows;
}

QStringList EntryForm::shownValues() const
{
    QStringList values;
    // The display text of every data control under the form, in findChildren order. Modified
    // compares these lists position by position.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (const controls::DataControl* c = controls::dataControl(w))
            values << c->dataText();
    }
    return values;
}

bool EntryForm::Modified() const
{
    // A viewed form never counts as changed, whatever its controls show.
    return Tag != emView && shownValues() != m_shownValues;
}

QWidget* EntryForm::firstFieldToFill() const
{
    // FocusAfterNext wins only while it can take focus and still lies in this window.
    if (FocusAfterNext && controls::canTakeFocus(FocusAfterNext) && FocusAfterNext->window() == this)
        return FocusAfterNext;
    // The focus chain is a ring, so the walk stops when it comes back to the form itself. It picks
    // the first tab stop that is editable, required and empty.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !controls::canTakeFocus(w))
            continue;
        const controls::DataControl* c = controls::dataControl(w);
        if (c && !c->ReadOnly() && c->Required() && c->IsEmpty())
            return w;
    }
    return nullptr;
}

void EntryForm::TabOrder(std::initializer_list<QWidget*> controls)
{
    // Once a module has set its own order, field() no longer rebuilds the order as rows are added.
    m_ownTabOrder = true;
    applyTabOrder(QList<QWidget*>(controls));
}

void EntryForm::applyTabOrder(const QList<QWidget*>& controls)
{
    QList<QWidget*> chain(controls);
    // The three buttons always end the chain, after the module's controls.
    chain << btnDalsi << btnZapis << btnNezapis;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QLabel* EntryForm::AddRow(const QString& label, QWidget* control, QWidget* extra)
{
    // Each call uses a new grid row: the label goes in column 0, the control in 1 and the optional
    // extra in 2. The buddy makes the label's mnemonic move focus to the control.
    const int row = m_body->rowCount();
    auto* l = new QLabel(label, this);
    l->setBuddy(control);
    m_body->addWidget(l, row, 0);
    m_body->addWidget(control, row, 1);
    if (extra)
        m_body->addWidget(extra, row, 2);
    return l;
}

// --- field rows ---

QWidget* EntryForm::rowParent()
{
    // Between the start and end of AddLine's callback, new controls belong to the line's panel.
    return m_linePanel ? m_linePanel : this;
}

void EntryForm::adopt(QWidget* widget)
{
    if (widget->parentWidget() != rowParent())
        widget->setParent(rowParent());
}

QLabel* EntryForm::placeWidget(const QString& label, QWidget* control, QWidget* extra)
{
    // Outside AddLine each control gets a grid row of its own. Inside, it is appended to the line,
    // and an empty label adds nothing and returns nullptr.
    if (!m_line)
        return AddRow(label, control, extra);
    QLabel* text = nullptr;
    if (!label.isEmpty()) {
        text = new QLabel(label, m_linePanel);
        m_line->addWidget(text);
    }
    m_line->addWidget(control);
    if (extra)
        m_line->addWidget(extra);
    return text;
}

template <class T>
FieldRow<T> EntryForm::field(const QString& name, const QString& column, T* control)
{
    control->setObjectName(name);
    // Only rows with a column are bound. Every control joins m_rowControls, and the automatic tab
    // order is rebuilt after each one.
    if (!column.isEmpty())
        Bind(column, control);
    m_rowControls << control;
    if (!m_ownTabOrder)
        applyTabOrder(m_rowControls);
    return FieldRow<T>{this, control, column};
}

template <class T>
FieldRow<T> EntryForm::place(const QString& name, const QString& label, const QString& column, T* control,
                             QWidget* extra)
{
    QLabel* text = placeWidget(label, control, extra);
    FieldRow<T> row = field(name, column, control);
    row.label = text;
    return row;
}

FieldRow<TIBEdit> EntryForm::AddText(const QString& name, const QString& label, const QString& column,
                                     int maxLength)
{
    auto* e = new TIBEdit(rowParent());
    // A maxLength of 0 or less leaves the control's own limit in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return place(name, label, column, e);
}

FieldRow<TIBMemo> EntryForm::AddMemo(const QString& name, const QString& title, const QString& column,
                                     int minimumHeight, bool withNote)
{
    // The memo is created without a parent; AddMemoGroup puts it inside the group box.
    auto* memo = new TIBMemo;
    QGroupBox* group = AddMemoGroup(title, memo, minimumHeight, withNote);
    FieldRow<TIBMemo> row = field(name, column, memo);
    row.group = group;
    return row;
}

FieldRow<TIBDate> EntryForm::AddDate(const QString& name, const QString& label, const QString& column)
{
    return place(name, label, column, new TIBDate(rowParent()));
}

FieldRow<TIBTime> EntryForm::AddTime(const QString& name, const QString& label, const QString& column)
{
    return place(name, label, column, new TIBTime(rowParent()));
}

FieldRow<TIBCurrencyEdit> EntryForm::AddAmount(const QString& name, const QString& label, const QString& column,
                                               double maxValue)
{
    auto* e = new TIBCurrencyEdit(rowParent());
    e->setDecimals(2);
    e->setMaxLength(14);
    // Not MinValue as the lower bound: clearing the field would set it.
    e->MaxValue = maxValue;
    return place(name, label, column, e);
}

FieldRow<TIBCurrencyEdit> EntryForm::AddWholeNumber(const QString& name, const QString& label,
                                                    const QString& column, int digits, double maxValue)
{
    auto* e = new TIBCurrencyEdit(rowParent());
    e->setDecimals(0);
    e->setMaxLength(digits);
    e->MaxValue = maxValue;
    e->AllowNegative = false;
    // The width grows with the digit count: 5 digits give 16 + 55 = 71 pixels.
    e->setFixedWidth(16 + 11 * digits);
    return place(name, label, column, e);
}

FieldRow<TIBCheckBox> EntryForm::AddCheck(const QString& name, const QString& label, const QString& column)
{
    return place(name, label, column, new TIBCheckBox(rowParent()));
}

FieldRow<TIBComboBox> EntryForm::AddCombo(const QString& name, const QString& label, const QString& column,
                                          TIBComboBox* combo)
{
    // The combo was made by the caller, so it is moved to the current row parent before being
    // placed.
    adopt(combo);
    return place(name, label, column, combo);
}

FieldRow<TIBComboBox> EntryForm::AddTextCombo(const QString& name, const QString& label, const QString& column,
                                              TIBComboBox* combo, int maxChars)
{
    adopt(combo);
    // The combo is placed with no column so that field() does not bind it by value. It is then
    // bound by text with maxChars, and row.column is filled in for the caller.
    FieldRow<TIBComboBox> row = place(name, label, QString(), combo);
    row.column = column;
    BindText(column, combo, maxChars);
    return row;
}

FieldRow<TIBComboBox> EntryForm::AddValueList(const QString& name, const QString& label, const QString& column,
                                              const QString& zaradenie, int maxLength)
{
    return place(name, label, column, ValueListCombo(m_database, zaradenie, {}, maxLength, rowParent()));
}

FieldRow<TIBComboBox> EntryForm::AddLookupRow(const QString& name, const QString& label, const QString& column,
                                              TIBComboBox* combo, const LookupSource& source, const QString& hint)
{
    adopt(combo);
    QToolButton* button = AddPickButton(hint);
    const QString eDB = QStringLiteral("eDB");
    // The button's name follows the combo's: "eDBX" gives "btnDBX", and any other name gets "btn"
    // in front.
    button->setObjectName(name.startsWith(eDB) ? QStringLiteral("btnDB") + name.mid(eDB.size())
                                               : QStringLiteral("btn") + name);
    adopt(button);
    FieldRow<TIBComboBox> row = place(name, label, column, combo, button);
    row.button = button;
    row.lookup = AddLookup(combo, button, source);
    return row;
}

LineRow EntryForm::AddLine(const QString& label, const std::function<void()>& rows, const QString& note)
{
    LineRow line;
    line.panel = new QWidget(this);
    auto* layout = new QHBoxLayout(line.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Controls added by the callback begin at this index; the first of them becomes the label's
    // buddy.
    const qsizetype first = m_rowControls.size();
    m_linePanel = line.panel;
    m_line = layout;
    // The callback's place calls see m_line and put their controls into this line. Both members
    // are cleared once it returns.
    rows();
    m_linePanel = nullptr;
    m_line = nullptr;
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note, line.panel));
    layout->addStretch();
    line.label = AddRow(label, line.panel);
    // If the callback added no control, the buddy stays the panel that AddRow set.
    if (first < m_rowControls.size())
        line.label->setBuddy(m_rowControls[first]);
    return line;
}

void EntryForm::PlaceAfter(QWidget* control, QWidget* extra)
{
    // A control in the grid gets its extra in column 2 of the same row. A control inside a line
    // gets it right after itself in that line's box layout. Otherwise nothing is placed.
    const int index = m_body->indexOf(control);
    if (index >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        m_body->getItemPosition(index, &row, &column, &rows, &columns);
        m_body->addWidget(extra, row, 2);
        return;
    }
    QWidget* line = control->parentWidget();
    if (auto* layout = line ? qobject_cast<QBoxLayout*>(line->layout()) : nullptr)
        layout->insertWidget(layout->indexOf(control) + 1, extra);
}

QGroupBox* EntryForm::AddMemoGroup(const QString& title, TIBMemo* memo, int minimumHeight, bool withNote)
{
    auto* group = new QGroupBox(title, this);
    memo->setParent(group);
    memo->setMinimumHeight(minimumHeight);
    auto* layout = new QVBoxLayout(group);
    if (withNote)
        layout->addWidget(new QLabel(QStringLiteral("(Ctrl+Enter=nový riadok)"), group));
    layout->addWidget(memo);
    // The focus proxy lets focus that reaches the group go into the memo. The group spans at least
    // two grid columns.
    group->setFocusProxy(memo);
    m_body->addWidget(group, m_body->rowCount(), 0, 1, qMax(2, m_body->columnCount()));
    return group;
}

void EntryForm::ShowBySetting(QWidget* label, QWidget* control, bool visible, bool required)
{
    if (label)
        label->setVisible(visible);
    control->setVisible(visible);
    // A hidden control is never required, whatever required says.
    if (controls::DataControl* c = controls::dataControl(control))
        c->setRequired(visible && required);
}

void EntryForm::CheckUnique(TIBEdit* edit, const QString& column)
{
    edit->Database = &m_database;
    edit->UniqueTest = true;
    // Table is read now, so it must be set before CheckUnique is called.
    edit->UTableName = Table;
    edit->UTestColumn = column;
    edit->UniqueColumn = QStringLiteral("jedin");
    m_uniqueFields << edit;
}

QToolButton* EntryForm::AddPickButton(const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    // The pick button is never a tab stop, so Tab moves from the combo straight to the next field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

LookupField* EntryForm::AddLookup(TIBComboBox* combo, QToolButton* button, const LookupSource& source)
{
    // The source's hint is used only when the caller gave the button no tooltip.
    if (button && button->toolTip().isEmpty())
        button->setToolTip(source.buttonHint);
    auto* field = new LookupField(combo, button, source, this);
    m_lookups << field;
    return field;
}

// --- the run ---

void EntryForm::ClearAll()
{
    // Only bindings with a widget are cleared; computed values keep supplying their results.
    RecordId = 0;
    for (const Binding& b : m_bindings)
        if (b.widget)
            b.control->Clear();
}

void EntryForm::SetNewName(const QString& text)
{
    // The control keeps no more characters than its field holds.
    if (controls::DataControl* c = controls::dataControl(NameField))
        c->setDataText(text);
}

void EntryForm::RecordRead(fb::Query&) {}
void EntryForm::Shown() {}
void EntryForm::SetParams(fb::Query&) {}
void EntryForm::SaveRefused(const QString&) {}
void EntryForm::DeriveValues() {}

bool EntryForm::CheckControls()
{
    // Returns true when a control is in error. With ValidationOrder set, only those controls are
    // checked, in that order.
    return ValidationOrder.isEmpty() ? HasError(this) : HasError(ValidationOrder);
}

void EntryForm::FormShow()
{
    // Each show gets a new pass number, so a close still queued from an earlier show does nothing.
    ++m_pass;
    // The Ďalší flag is cleared on every show but takes effect only when adding.
    const bool afterNext = std::exchange(m_afterNext, false) && Tag == emAdd;
    for (QWidget* w : HiddenWhenAdding) {
        QSizePolicy p = w->sizePolicy();
        // Hidden widgets keep their space so the layout does not shift between modes.
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        w->setVisible(Tag != emAdd);
    }
    switch (Tag) {
    case emAdd: setWindowTitle(CaptionAdd); break;
    case emView: setWindowTitle(CaptionView.isEmpty() ? viewCaption(CaptionEdit) : CaptionView); break;
    case emCopy: setWindowTitle(CaptionCopy.isEmpty() ? CaptionAdd : CaptionCopy); break;
    default: setWindowTitle(CaptionEdit); break;
    }
    // A copy reads the source record, then turns into an add, so the save inserts it under a new
    // key.
    if (Tag != emAdd)
        readRecord();
    if (Tag == emView)
        CompSetReadOnly(this);
    if (Tag == emCopy)
        Tag = emAdd;  // a copy is saved as a new record
    // The shown record is never its own duplicate.
    for (TIBEdit* e : m_uniqueFields) {
        if (e)
            e->UniqueColumnValue = RecordId;
    }
    Shown();
    // After "Ď&alší" what the form remembered is filled in: the user goes on
    // where there is still something to type.
    QWidget* first = afterNext ? firstFieldToFill() : nullptr;
    // The buttons were made before the module's controls; the tab order is a
    // ring, so they still follow the last control, but the first is the module's.
    if (!first)
        first = FirstControl(this, {btnDalsi, btnZapis, btnNezapis});
    if (first)
        first->setFocus(Qt::TabFocusReason);
    // The snapshot is taken after Shown() and focus, so values a module fills in on show do not
    // count as user changes.
    m_shownValues = shownValues();
}

std::optional<qint64> EntryForm::storedVersion(fb::Query& query)
{
    std::optional<qint64> version;
    // Reuses the caller's query and closes it again. Returns nullopt when no row has RecordId.
    query.sql = QStringList{QStringLiteral("select rdb$record_version from ") + Table
                            + QStringLiteral(" where jedin=:JEDIN")};
    query.setParam(QStringLiteral("JEDIN"), RecordId);
    query.execute();
    if (!query.eof())
        version = query.field(0).asInt64();
    query.close();
    return version;
}

void EntryForm::readRecord()
{
    // A read that fails leaves no version behind, so no later guard compares against a stale one.
    m_readVersion.reset();
    bool found = false;
    bool lost = false;
    const auto closeOnceShown = [this] {
        // Nothing was typed yet. The form has to appear before it can close.
        const int pass = m_pass;
        // The close is queued for after the show; if the form was shown again meanwhile, m_pass no
        // longer matches and the close does nothing.
        QTimer::singleShot(0, this, [this, pass] {
            if (pass == m_pass && isVisible())
                done(mrCancel);
        });
    };
    // The read is short and committed: nothing stays open while the user types.
    const auto read = [&] {
        return core::RunUnitOfWork(
            m_transaction,
            [&] {
                fb::Query query(m_database, m_transaction);
                // The version before the row: a change between the two reads can only
                // make the save ask once too often, never overwrite unasked.
                const std::optional<qint64> version = Table.isEmpty() ? std::nullopt : storedVersion(query);
                query.sql = ReadSql;
                query.setParam(QStringLiteral("JEDIN"), RecordId);
                query.execute();
                // No row: found stays false, so the user is told and the form closes.
                if (query.eof()) {
                    query.close();
                    return;
                }
                found = true;
                for (const Binding& b : m_bindings) {
                    if (!b.widget)
                        continue;
                    const int index = query.fieldIndex(b.column);
                    // Bound columns missing from ReadSql's result are skipped, and their controls
                    // keep their current content.
                    if (index >= 0)
                        readInto(b.control, query.field(index), b.byText);
                }
                RecordRead(query);
                query.close();
                // The version is kept only once the row has been fully read into the controls.
                m_readVersion = version;
            },
            core::UnitEnd::Commit, [&](const std::exception& e) {
                const auto* error = dynamic_cast<const fb::Error*>(&e);
                // The handler only records whether a lost connection was the cause; any other
                // error leaves lost false.
                lost = error && fb::isConnectionLost(*error);
            });
    };
    const quint64 attachment = m_database.generation();
    bool ok = read();
    // The connection was lost and made again after the question: read on the new one.
    if (!ok && lost && m_database.generation() != attachment)
        ok = read();
    if (!ok) {
        // A form that could not read its record must not be saved over it.
        closeOnceShown();
        return;
    }
    if (found)
        return;
    ErrorMessage(1012, mtInformation);
    closeOnceShown();
}

void EntryForm::setParams(fb::Query& query)
{
    const QStringList names = query.paramNames();
    for (const Binding& b : m_bindings) {
        // Only bindings whose column is a parameter of this statement are set. A computed value
        // takes precedence over a widget.
        if (!names.contains(b.column))
            continue;
        if (b.value)
            query.setParam(b.column, b.value());
        else if (b.widget)
            query.setParam(b.column, valueOf(b.control, b.byText, b.maxChars));
    }
    // The module's hook runs last, so it can override any parameter set above.
    SetParams(query);
}

EntryForm::SaveOutcome EntryForm::guardUpdate(fb::Query& query, std::optional<qint64>& stored)
{
    // Locks the row only while it is still the version read; a row held by
    // another workstation is a lock conflict at once (nowait).
    query.sql = QStringList{QStringLiteral("select jedin from ") + Table
                                + QStringLiteral(" where jedin=:JEDIN and rdb$record_version=:RECORD_VERSION"),
                            QStringLiteral("with lock")};
    query.setParam(QStringLiteral("JEDIN"), RecordId);
    // The caller calls this only when m_readVersion holds a value.
    query.setParam(QStringLiteral("RECORD_VERSION"), *m_readVersion);
    query.execute();
    const bool unchanged = !query.eof();
    query.close();
    // The row is unchanged and now locked, so the update that follows in the same unit cannot be
    // overtaken.
    if (unchanged)
        return SaveOutcome::Saved;
    stored = storedVersion(query);
    // If the row still exists its version has moved on, and stored carries the new one for the
    // question. If it is gone, the outcome is Deleted.
    return stored ? SaveOutcome::Changed : SaveOutcome::Deleted;
}

bool EntryForm::save()
{
    // The loop runs again only after the user agrees to overwrite another change.
    for (;;) {
        SaveOutcome outcome = SaveOutcome::Saved;
        std::optional<qint64> stored;
        qint64 newKey = 0;
        QString missingColumn;
        QString refusal;
        const bool ran = core::RunUnitOfWork(
            m_transaction,
            [&] {
                fb::Query query(m_database, m_transaction);
                if (Tag == emAdd) {
                    // Without an explicit Generator, a Table named X uses the generator X_id.
                    const QString generator = Generator.isEmpty() ? Table + QStringLiteral("_id") : Generator;
                    query.sql = QStringList{QStringLiteral("select gen_id(") + generator
                                            + QStringLiteral(",1) from rdb$database")};
                    query.execute();
                    newKey = query.field(0).asInt64();
                    query.close();
                    query.sql = InsertSql;
                    query.setParam(QStringLiteral("JEDIN"), newKey);
                } else {
                    // With no version read, or no Table, the update runs without the version
                    // check.
                    if (m_readVersion && !Table.isEmpty()) {
                        outcome = guardUpdate(query, stored);
                        if (outcome != SaveOutcome::Saved)
                            return;  // nothing was written; the commit ends an empty unit
                    }
                    query.sql = UpdateSql;
                    query.setParam(QStringLiteral("JEDIN"), RecordId);
                }
                setParams(query);
                {
                    // A rename rewrites the rows that keep the name: on years
                    // of entries that takes a while.
                    controls::WaitCursor busy;
                    query.execute();
                }
                // An update that touched no rows means the record was deleted after it was read.
                if (Tag != emAdd && query.rowsAffected() == 0)
                    outcome = SaveOutcome::Deleted;
            },
            core::UnitEnd::Commit, [&](const std::exception& e) {
                missingColumn = MissingReferenceColumn(e);
                const auto* error = dynamic_cast<const fb::Error*>(&e);
                // The database's own message is kept for SaveRefused; other exceptions pass on
                // their what() text.
                refusal = error ? error->message() : QString::fromLocal8Bit(e.what());
            });
        if (!ran) {
            // Reported and rolled back: the form keeps what the user typed.
            focusAfterError(missingColumn);
            SaveRefused(refusal);
            return false;
        }
        switch (outcome) {
        case SaveOutcome::Saved:
            if (Tag == emAdd)
                RecordId = newKey;
            return true;
        case SaveOutcome::Deleted:
            ErrorMessage(1012, mtInformation);
            focusAfterError({});
            return false;
        case SaveOutcome::Changed: {
            QString question;
            GetErrorMessageString(kChangedMeanwhile, question);
            if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) == mrYes) {
                // Overwrites what was asked about; a further change asks again.
                m_readVersion = stored;
                continue;
            }
            // On No, the user is shown the record as it is stored now, and the form stays open
            // with their input.
            showStoredRecord();
            focusAfterError({});
            return false;
        }
        }
    }
}

void EntryForm::showStoredRecord()
{
    // Nothing is shown when no view factory is set or it returns no form.
    if (!CreateViewForm)
        return;
    std::unique_ptr<EntryForm> view = CreateViewForm();
    if (!view)
        return;
    // Over this form, which gets the focus back when it closes.
    view->setParent(this, view->windowFlags());
    view->ClearAll();
    view->RecordId = RecordId;
    view->Tag = emView;
    ExecModal(*view);
}

void EntryForm::focusAfterError(const QString& column)
{
    // The chosen entry that has gone, else the control the user was in.
    for (const Binding& b : m_bindings) {
        // A column reported as a missing reference takes the focus first, if a control bound to it
        // can take focus.
        if (!column.isEmpty() && b.column == column && b.widget && controls::canTakeFocus(b.widget)) {
            b.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    activateWindow();
    // The control that had focus before the save gets it back, but only if it is still in this
    // window.
    if (m_focusBeforeSave && m_focusBeforeSave->window() == this)
        m_focusBeforeSave->setFocus(Qt::OtherFocusReason);
    else if (QWidget* first = FirstControl(this, {btnDalsi, btnZapis, btnNezapis}))
        first->setFocus(Qt::OtherFocusReason);
}

void EntryForm::btnZapisClick(QObject* sender)
{
    if (Tag != emView) {
        // A true result stops here, before anything is derived or saved.
        if (CheckControls())
            return;
        // After the check: it has read what was typed into the controls.
        DeriveValues();
        // Taken before save(), because save's message boxes move the focus.
        m_focusBeforeSave = QApplication::focusWidget();
        if (!save())
            return;
    }
    // A viewed form closes without saving. Ďalší closes with mrRetry and marks the next show,
    // while OK closes with mrOk.
    m_afterNext = sender != btnZapis;
    done(sender == btnZapis ? mrOk : mrRetry);
}

void EntryForm::btnDalsiClick()
{
    // From now on Ďalší is a tab stop.
    btnDalsi->setFocusPolicy(Qt::StrongFocus);
    btnZapisClick(btnDalsi);
}

void EntryForm::btnNezapisClick()
{
    done(mrCancel);
}

void EntryForm::reject()
{
    // The question comes only when the displayed values differ from the snapshot; its default
    // answer is No.
    if (Modified()) {
        QString question;
        GetErrorMessageString(kDiscardChanges, question);
        if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) != mrYes)
            return;
    }
    done(mrCancel);
}

// --- window ---

void EntryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program run the setup; spontaneous shows from the window system skip
    // it.
    if (event->spontaneous())
        return;
    // The saved placement is restored only on the first show.
    if (!m_placed) {
        m_placed = true;
        RestorePlacement(this, false);
    }
    // The filter starts before FormShow, so the keys already work while the record is read.
    m_appKeys.Start();
    FormShow();
}

void EntryForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Removing the filter on hide stops this form catching keys meant for other windows.
    m_appKeys.Stop();
    SavePlacement(this, false);
}

bool EntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in widgets of this window are handled here; everything else goes to the
    // base filter.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with modifiers pass through to the control.
    if (!plainKey(key))
        return false;
    for (const FormKey& k : m_keys) {
        if (k.key != key->key())
            continue;
        // A listed key is always consumed, even when offered() is false; F11 with Ďalší hidden,
        // for example, does nothing.
        if (!k.offered || k.offered())
            k.run();
        return true;
    }
    // Keys not in the list reach the focused control as usual.
    return false;
}

void EntryForm::keyPressEvent(QKeyEvent* event)
{
    // An Enter the controls left alone ends here: no default button answers it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace framework

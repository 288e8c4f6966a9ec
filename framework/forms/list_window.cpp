/*
 * ListWindow is a base dialog for a browsable database list: a toolbar, a panel of filter
 * controls, a grid over a DataSet read in one read transaction, an optional memo panel and
 * status-bar totals. A module sets it up before the first show with columns, filters, memos, keys,
 * Print, Totals and flags, and FormCreate applies that set-up once. Refreshes call
 * gr1->DisplayGrid, whose OnDisplayGrid hook, gr1DisplayGrid, builds the SQL from the window's
 * state through the list_query functions and opens it in a unit of work. It then shows the totals
 * and keeps the previously current row, reopening the result around it when needed. Keys are
 * dispatched from one table, m_keys, which also feeds the F1 help.
 */
#include "framework/forms/list_window.h"

#include "controls/data_control.h"
#include "controls/kvo_button.h"
#include "controls/memo.h"
#include "controls/resizable_panel.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "framework/grid/data_set.h"
#include "framework/forms/entry_form.h"
#include "framework/forms/list_window_print.h"
#include "framework/forms/marked_rows.h"
#include "framework/forms/toolbar_hints.h"
#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "core/messages.h"
#include "core/dates.h"
#include "core/wait_window.h"
#include "core/list_window_helpers.h"
#include "core/unit_of_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace framework {
namespace {

// The text of a filter control; empty for a widget that is no data control.
QString textOf(QWidget* control)
{
    const controls::DataControl* c = controls::dataControl(control);
    return c ? c->dataText() : QString();
}

// The value of a data control; other widgets give an invalid QVariant, which filterLine counts as
// no filter.
QVariant valueOf(QWidget* control)
{
    const controls::DataControl* c = controls::dataControl(control);
    return c ? c->dataValue() : QVariant();
}

void clearFilterControl(QWidget* control)
{
    // Widgets that are no data control keep their content.
    if (controls::DataControl* c = controls::dataControl(control))
        c->Clear();
}

// The restore of the override cursor and the end of the wait window, on every path.
class PrintWait {
public:
    // Shows the wait window and the wait cursor at construction. end() undoes both, and the flag
    // makes a second call, from the destructor, do nothing, so each override cursor is restored
    // once.
    PrintWait()
    {
        CreateWaitWindow();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~PrintWait() { end(); }
    void end()
    {
        if (!m_active)
            return;
        m_active = false;
        QApplication::restoreOverrideCursor();
        RemoveWaitWindow();
    }
    PrintWait(const PrintWait&) = delete;
    PrintWait& operator=(const PrintWait&) = delete;

private:
    bool m_active = true;
};

// How many characters a filter control takes: its maximum length, within
// limits; 0 for controls of a fixed size (dates, check boxes).
int filterChars(const QWidget* control)
{
    // Limits in characters: a field with no length limit counts as 20, and every length is held
    // between 6 and 30, so maxLength 3 gives 6 and 50 gives 30.
    constexpr int kUnlimited = 20, kFewest = 6, kMost = 30;
    int chars = 0;
    if (const auto* combo = qobject_cast<const TIBComboBox*>(control))
        chars = combo->MaxLength() > 0 ? combo->MaxLength() : kUnlimited;
    else if (const auto* edit = qobject_cast<const QLineEdit*>(control); edit && !qobject_cast<const TIBDate*>(control))
        chars = edit->maxLength() < 32767 ? edit->maxLength() : kUnlimited;
    return chars > 0 ? qBound(kFewest, chars, kMost) : 0;
}

} // namespace

ListWindow::ListWindow(fb::Database& database, QWidget* parent)
    : QDialog(parent)
    , m_database(database)
    , m_transaction(database)
{
    // The list, its totals and the kept-row lookups all run in m_transaction with these
    // parameters.
    m_transaction.params = core::ListReadTransaction();
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    tbToolbar = new TKvoToolBar(this);
    tbToolbar->setObjectName(QStringLiteral("tbToolbar"));
    // The number passed is the toolbar image index; btnSmerClick reads btnSmer's index 5 or 6 as
    // the sort direction.
    btnPridaj = tbToolbar->AddButton(QStringLiteral("btnPridaj"), 0);
    btnKopia = tbToolbar->AddButton(QStringLiteral("btnKopia"), 14);
    btnOprav = tbToolbar->AddButton(QStringLiteral("btnOprav"), 1);
    btnVymaz = tbToolbar->AddButton(QStringLiteral("btnVymaz"), 2);
    tbToolbar->addSeparator();
    btnTlac = tbToolbar->AddButton(QStringLiteral("btnTlac"), 3);
    // Kept so FormCreate can hide it together with btnTlac when nothing prints.
    m_sepTlac = tbToolbar->addSeparator();
    btnSmer = tbToolbar->AddButton(QStringLiteral("btnSmer"), 5);
    tbToolbar->addSeparator();
    btnHladaj = tbToolbar->AddButton(QStringLiteral("btnHladaj"), 16);
    tbToolbar->addSeparator();
    // The last argument makes it a toggle; its checked state means marked-only.
    btnOznacene = tbToolbar->AddButton(QStringLiteral("btnOznacene"), 7, {}, true);
    btnOznac = tbToolbar->AddButton(QStringLiteral("btnOznac"), 9);
    btnOdznac = tbToolbar->AddButton(QStringLiteral("btnOdznac"), 10);
    tbToolbar->addSeparator();
    btnRefresh = tbToolbar->AddButton(QStringLiteral("btnRefresh"), 4);
    main->addWidget(tbToolbar);

    connect(btnPridaj, &QAction::triggered, this, [this] { btnPridajClick(); });
    connect(btnKopia, &QAction::triggered, this, [this] { btnKopiaClick(); });
    connect(btnOprav, &QAction::triggered, this, [this] { btnOpravClick(); });
    connect(btnVymaz, &QAction::triggered, this, [this] { btnVymazClick(); });
    connect(btnTlac, &QAction::triggered, this, [this] { btnTlacClick(); });
    connect(btnSmer, &QAction::triggered, this, [this] { btnSmerClick(); });
    connect(btnHladaj, &QAction::triggered, this, [this] { btnHladajClick(); });
    connect(btnOznacene, &QAction::triggered, this, [this] { btnOznaceneClick(); });
    connect(btnOznac, &QAction::triggered, this, [this] { btnOznacClick(); });
    connect(btnOdznac, &QAction::triggered, this, [this] { btnOdznacClick(); });
    connect(btnRefresh, &QAction::triggered, this, [this] { btnRefreshClick(); });

    pnlFilter = new QFrame(this);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    pnlFilter->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(pnlFilter);
    panel->setContentsMargins(6, 4, 6, 4);
    m_filterRows = new QVBoxLayout;
    m_filterRows->setSpacing(2);
    panel->addLayout(m_filterRows, 1);
    btnFilterZrus = new TKvoBtn(QStringLiteral("Zruš filtrovanie"), pnlFilter);
    btnFilterZrus->setObjectName(QStringLiteral("btnFilterZrus"));
    btnFilterZrus->setIcon(toolbarIcon(TImageList::Small, 3));
    btnFilterZrus->setToolTip(StandardHint(true, 3));
    btnRefresh2 = new TKvoBtn(QStringLiteral("Znovu načítaj"), pnlFilter);
    btnRefresh2->setObjectName(QStringLiteral("btnRefresh2"));
    btnRefresh2->setIcon(toolbarIcon(TImageList::Small, 4));
    btnRefresh2->setToolTip(StandardHint(true, 4));
    // The two buttons are for the mouse: Enter walks the filters and ends
    // in the grid, never on a button whose next Enter would undo the filter.
    btnFilterZrus->setFocusPolicy(Qt::NoFocus);
    btnRefresh2->setFocusPolicy(Qt::NoFocus);
    // The two buttons stay right of the filters, however many rows they take.
    m_filterButtons = new QWidget(pnlFilter);
    auto* buttons = new QVBoxLayout(m_filterButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btnFilterZrus);
    buttons->addWidget(btnRefresh2);
    buttons->addStretch();
    panel->addWidget(m_filterButtons, 0, Qt::AlignTop);
    connect(btnFilterZrus, &QPushButton::clicked, this, [this] { btnFilterZrusClick(true); });
    connect(btnRefresh2, &QPushButton::clicked, this, [this] { btnRefresh2Click(); });
    main->addWidget(pnlFilter);

    // The list's data set reads in m_transaction; the destructor deletes it before the transaction
    // goes.
    ibList = new DataSet(database, m_transaction, this);
    gr1 = new TDbGridKvo(this);
    gr1->setObjectName(QStringLiteral("gr1"));
    gr1->setDataSet(ibList);
    gr1->FitColumnsToContent = true;
    gr1->OnDisplayGrid = [this](TDbGridKvo*) { gr1DisplayGrid(); };
    // The grid passes its key presses to FormKeyDown, which sets key to 0 when it handled one.
    gr1->OnKeyDown = [this](TDbGridKvo*, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    gr1->OnClickEnter = [this](TDbGridOrvil*) { gr1ClickEnter(); };
    // A double click acts as Enter on the grid.
    connect(gr1, &QAbstractItemView::doubleClicked, this, [this] { gr1ClickEnter(); });
    main->addWidget(gr1, 1);

    pnlMemo = new TZvetsovaciPanel(this);
    pnlMemo->setObjectName(QStringLiteral("pnlMemo"));
    pnlMemo->setAlign(TZvetsovaciPanel::alBottom);
    pnlMemo->setDragStripWidth(2);
    pnlMemo->setDragStripColor(Qt::red);
    pnlMemo->ResizeEnabled = true;
    pnlMemo->setFixedHeight(80);
    eMemo = new TIBMemo(pnlMemo);
    eMemo->setObjectName(QStringLiteral("eMemo"));
    eMemo->setReadOnly(true);
    auto* memoLayout = new QHBoxLayout(pnlMemo);
    memoLayout->setContentsMargins(2, 4, 2, 2);
    memoLayout->addWidget(eMemo);
    main->addWidget(pnlMemo);

    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    // Hidden until FormCreate sees Totals.
    sbStatus->setVisible(false);
    main->addWidget(sbStatus);
    gr1->OnDrawColumnCell = [this](TDbGridKvo*, int row, int column, TCellStyle& style) {
        gr1DrawColumnCell(row, column, style);
    };

    // The memos follow the current row, a reopened result and the end of a pause with controls
    // disabled, since showMemo skips while controls are disabled.
    connect(ibList, &DataSet::currentChanged, this, [this] { showMemo(); });
    connect(ibList, &DataSet::reset, this, [this] { showMemo(); });
    connect(ibList, &DataSet::controlsEnabled, this, [this] { showMemo(); });
    // The application's focus signal tells when the focus leaves the filter panel, which runs the
    // query; the destructor disconnects it.
    connect(qApp, &QApplication::focusChanged, this, &ListWindow::focusChanged);
    // The base keys exist before the module's AddKey calls, which can take their keys over.
    addBaseKeys();
}

void ListWindow::addBaseKeys()
{
    auto hasFilters = [this] { return HasFilters(); };
    // Each entry holds the keys, the help text, the action, the toolbar button it mirrors, an
    // optional offered test and, last, the anywhere flag. Entries without the flag are reached
    // only through the grid's FormKeyDown; the two anywhere ones, F1 and Esc, are handled in the
    // window's keyPressEvent.
    m_keys = {
        {{Qt::Key_P, Qt::Key_F2}, QStringLiteral("Pridanie záznamu"), [this] { btnPridajClick(); }, btnPridaj},
        {{Qt::Key_K, Qt::Key_F5}, QStringLiteral("Kópia záznamu"), [this] { btnKopiaClick(); }, btnKopia,
         [this] { return HasCopy; }},
        {{Qt::Key_O, Qt::Key_F4}, QStringLiteral("Oprava záznamu"), [this] { btnOpravClick(); }, btnOprav},
        {{Qt::Key_Delete, Qt::Key_F8}, QStringLiteral("Vymazanie záznamu"), [this] { btnVymazClick(); }, btnVymaz},
        {{Qt::Key_T}, QStringLiteral("Tlač"), [this] { btnTlacClick(); }, btnTlac,
         [this] { return Print.has_value(); }},
        {{Qt::Key_A}, QStringLiteral("Zmena smeru zotriedenia"), [this] { btnSmerClick(); }, btnSmer},
        {{Qt::Key_R}, QStringLiteral("Obnovenie zobrazenia"), [this] { btnRefreshClick(); }, btnRefresh},
        {{Qt::Key_Asterisk, Qt::Key_Slash}, QStringLiteral("Zobraz len označené záznamy alebo všetky"),
         [this] {
             // The check is flipped first, as a click on the toggle would, and then the click
             // handler reads it.
             btnOznacene->setChecked(!btnOznacene->isChecked());
             btnOznaceneClick();
         },
         btnOznacene},
        {{Qt::Key_F}, QStringLiteral("Do filtra (Enter z posledného filtra ho použije a vráti sa do zoznamu)"),
         [this] { FocusFilters(); }, nullptr, hasFilters},
        {{Qt::Key_X}, QStringLiteral("Zruš nadefinovaný filter"), [this] { btnFilterZrusClick(false); }, nullptr,
         hasFilters},
        {{Qt::Key_F1}, QStringLiteral("Zoznam klávesov tohto okna"), [this] { ShowKeyHelp(this, KeyHelp()); },
         nullptr, {}, true},
        {{Qt::Key_Escape}, QStringLiteral("Z filtra späť do zoznamu (použije filter), inak zatvorenie okna"),
         [this] {
             // Moving the focus from the panel to the grid makes focusChanged run the query.
             if (focusInFilterPanel())
                 gr1->setFocus(Qt::ShortcutFocusReason);
             else
                 reject();
         },
         nullptr, {}, true},
    };
}

// Keys taken by the new entry are removed from the others, and entries left without keys are
// dropped, so a key leads to one action. AddKey({Qt::Key_P}, ...) leaves the base add entry with
// F2 only.
void ListWindow::AddKey(const QList<int>& keys, const QString& action, std::function<void()> run, QAction* button,
                        std::function<bool()> offered)
{
    for (ListKey& k : m_keys) {
        for (int key : keys)
            k.keys.removeAll(key);
    }
    std::erase_if(m_keys, [](const ListKey& k) { return k.keys.isEmpty(); });
    // The module's keys come before the window's own (F1, Esc) in the list.
    auto at = std::find_if(m_keys.begin(), m_keys.end(), [](const ListKey& k) { return k.anywhere; });
    m_keys.insert(at, ListKey{keys, action, std::move(run), button, std::move(offered)});
}

// A key is offered while its test, if any, holds and its button, if any, is visible.
bool ListWindow::offered(const ListKey& k) const
{
    if (k.offered && !k.offered())
        return false;
    return !k.button || k.button->isVisible();
}

const ListKey* ListWindow::keyFor(int key, bool anywhere) const
{
    // The first entry with the key and the same anywhere flag wins.
    for (const ListKey& k : m_keys) {
        if (k.anywhere == anywhere && k.keys.contains(key))
            return &k;
    }
    return nullptr;
}

// Rows come in a fixed order: the window's and module's keys, the grid's own keys, the filters'
// Alt keys, and last the anywhere keys (F1, Esc).
QList<KeyHelpRow> ListWindow::KeyHelp() const
{
    QList<KeyHelpRow> rows;
    for (const ListKey& k : m_keys) {
        if (offered(k) && !k.anywhere)
            rows.append({KeyNames(k.keys), k.action});
    }
    // The grid's own keys.
    const QList<KeyHelpRow> grid = {
        {KeyName(Qt::Key_V), QStringLiteral("Hľadaj v aktuálnom stĺpci")},
        {KeyNames({Qt::Key_Insert, Qt::Key_Space}), QStringLiteral("Označ záznam a choď na ďalší")},
        {KeyName(Qt::Key_Plus, Qt::KeypadModifier), QStringLiteral("Označ všetky záznamy")},
        {KeyName(Qt::Key_Minus, Qt::KeypadModifier), QStringLiteral("Odznač všetky záznamy")},
        {KeyName(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier), QStringLiteral("Zruš všetky označenia")},
        {KeyNames({Qt::Key_Left, Qt::Key_Right}, Qt::ControlModifier), QStringLiteral("Zotrieď podľa iného stĺpca")},
        {KeyNames({Qt::Key_Left, Qt::Key_Right}, Qt::ControlModifier | Qt::ShiftModifier),
         QStringLiteral("Presuň stĺpec")},
        {KeyName(Qt::Key_Return), Tag == 1 ? QStringLiteral("Výber záznamu") : QStringLiteral("Oprava záznamu")},
    };
    // The marking rows are listed only when the grid allows checks.
    const bool marking = gr1->checkEnabled();
    for (const KeyHelpRow& r : grid) {
        // Marking rows are told apart by that substring of their action text.
        const bool isMark = r.action.contains(QStringLiteral("znač"));
        if (marking || !isMark)
            rows << r;
    }
    for (const Filter& f : m_filters) {
        // Read after assignFilterMnemonics, so a label given a mnemonic there is listed too.
        const QString alt = AltKeyOf(f.label->text());
        if (!alt.isEmpty() && f.control->isVisible() == pnlFilter->isVisible())
            rows.append({alt, QStringLiteral("Filter „%1“").arg(PlainCaption(f.label->text()))});
    }
    for (const ListKey& k : m_keys) {
        if (offered(k) && k.anywhere)
            rows.append({KeyNames(k.keys), k.action});
    }
    return rows;
}

bool ListWindow::FocusFilters()
{
    for (const Filter& f : m_filters) {
        // The first filter in added order that is visible within the window, enabled and takes
        // focus gets it; false when none does.
        if (f.control->isVisibleTo(this) && f.control->isEnabled() && f.control->focusPolicy() != Qt::NoFocus) {
            f.control->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

ListWindow::~ListWindow()
{
    // Focus moves while the children go; this window no longer hears of it.
    disconnect(qApp, nullptr, this, nullptr);
    // The grid's data set goes first, while the transaction it reads in exists.
    gr1->setDataSet(nullptr);
    delete ibList;
    ibList = nullptr;
}

// --- what a module states ---

TKvoColumn* ListWindow::AddColumn(const QString& fieldName, const QString& title, const QString& orderBy, int width)
{
    // The grid's call takes the width before the sort expression.
    return gr1->AddColumn(fieldName, title, width, orderBy);
}

void ListWindow::addFilter(const QString& label, QWidget* control, const QString& condition, FilterValue value,
                           std::function<std::optional<FilterLine>()> line, std::function<void()> clear)
{
    Filter f;
    f.control = control;
    f.condition = condition;
    f.value = value;
    f.line = std::move(line);
    f.clear = std::move(clear);
    // The parameter is the first ":name" in the condition, so "a.nazov containing :NAZOV" binds
    // NAZOV. A condition without one binds nothing but still applies when the control has a value.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(":(\\w+)")).match(condition);
    if (m.hasMatch())
        f.param = m.captured(1);
    // The filter is stored before its label exists; the label is then set on the stored copy.
    m_filters.push_back(std::move(f));

    auto* l = new QLabel(label, pnlFilter);
    // The label's mnemonic puts the focus in the control.
    l->setBuddy(control);
    control->setParent(pnlFilter);
    m_filters.back().label = l;
    // One row until the window's width is known (FormCreate).
    LayoutFilters(QWIDGETSIZE_MAX);
    // Enter and Tab go from filter to filter in their order, from the last
    // one to the grid (leaving the panel runs the query).
    if (m_filters.size() > 1)
        QWidget::setTabOrder(m_filters[m_filters.size() - 2].control, control);
    QWidget::setTabOrder(control, gr1);
}

std::pair<TIBDate*, TIBDate*> ListWindow::AddDateRange(const QString& fromLabel, const QString& toLabel,
                                                       const QString& column)
{
    auto* from = new TIBDate;
    auto* to = new TIBDate;
    AddFilter(fromLabel, from, [from, to, column]() -> std::optional<FilterLine> {
        Vymen_Datumy(*from, *to);
        return DateRangeLine(column, from->Date().toDate(), to->Date().toDate());
    });
    // One condition covers both fields.
    AddFilter(toLabel, to, [] { return std::optional<FilterLine>(); });
    return {from, to};
}

TIBMemo* ListWindow::AddMemo(const QString& title, const QString& fieldName)
{
    auto* group = new QGroupBox(title, pnlMemo);
    auto* memo = new TIBMemo(group);
    memo->setReadOnly(true);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(memo);
    // The group sits in the memo panel next to eMemo; FormCreate shows the panel when any memo
    // exists, and showMemo fills it from fieldName.
    pnlMemo->layout()->addWidget(group);
    m_memos.emplace_back(fieldName, memo);
    return memo;
}

QAction* ListWindow::AddToolButton(const QString& name, int imageIndex, const QString& hint, bool toggle,
                                   QAction* before)
{
    QAction* a = tbToolbar->AddButton(name, imageIndex, hint, toggle);
    // AddButton appends, so the action is taken out and inserted again before the given one.
    if (before) {
        tbToolbar->removeAction(a);
        tbToolbar->insertAction(before, a);
    }
    return a;
}

void ListWindow::FormCreate()
{
    // showEvent calls this on every show; the flag makes the set-up run once.
    if (m_created)
        return;
    m_created = true;
    // The module's settings from before the first show decide which parts are seen.
    btnTlac->setVisible(Print.has_value());
    m_sepTlac->setVisible(Print.has_value());
    btnKopia->setVisible(HasCopy);
    pnlFilter->setVisible(HasFilters());
    pnlMemo->setVisible(!MemoField.isEmpty() || !m_memos.empty());
    eMemo->setVisible(!MemoField.isEmpty());
    sbStatus->setVisible(bool(Totals));
    NastavHinty(tbToolbar);
    // Mnemonics are assigned once every filter, key and button of the window exists, so a letter
    // already in use is seen.
    assignFilterMnemonics();
    FitFilterWidths();
    // Until now the filters lay on one row; the designed width breaks them into rows.
    if (DesignedSize.isValid())
        LayoutFilters(DesignedSize.width());
    // The window can't be made smaller than its designed or natural size, and it opens at that
    // size.
    setMinimumSize(DesignedSize.isValid() ? DesignedSize : sizeHint());
    resize(minimumSize());
    if (DescendingByDefault) {
        Smer = QStringLiteral(" DESC");
        // Image 6 with " DESC" matches the descending state btnSmerClick sets.
        TKvoToolBar::SetImageIndex(btnSmer, 6);
    }
    // Formats and alignments set on the columns after AddColumn reach the view.
    gr1->ColumnsChanged();
    // An unknown column name gives a negative index, which is held at 0 so the first column is
    // active; the grid's indicator offset is added to the column index.
    int active = ActiveColumn.isEmpty() ? 0 : gr1->GetColumnIndex(ActiveColumn);
    if (gr1->ColumnCount() > 0)
        gr1->SetActiveTitleIndex(qMax(active, 0) + gr1->GetIndicatorOffset());
    // With FirstQueryOnShow the filters are only cleared, and the first query waits for showEvent,
    // after the dialog is shown; otherwise clearing the filters runs the query now.
    if (FirstQueryOnShow)
        ClearFilters();
    else
        btnFilterZrusClick(false);
}

void ListWindow::KeepOnlyTools(std::initializer_list<QAction*> kept)
{
    for (QAction* a : tbToolbar->actions()) {
        if (std::find(kept.begin(), kept.end(), a) != kept.end())
            continue;
        // Hiding drops the tool's key from the help, and disabling stops FormKeyDown from running
        // that key.
        a->setVisible(false);
        a->setEnabled(false);
    }
}

void ListWindow::FitFilterWidths()
{
    // The panel's width is shared out by the length of text each filter
    // takes, so a code gets a short field and a name a long one; a width the
    // module set stays its least.
    for (const Filter& f : m_filters) {
        const int chars = filterChars(f.control);
        if (chars == 0)
            continue;
        // At most ten average characters plus 16 pixels: an average character width of 7 with 30
        // characters gives 86. Column stretch shares out the rest of the width.
        const int least = QFontMetrics(f.control->font()).averageCharWidth() * qMin(chars, 10) + 16;
        f.control->setMinimumWidth(qMax(f.control->minimumWidth(), least));
    }
    // Laid out again at the width last used.
    LayoutFilters(m_filterWidth);
}

void ListWindow::LayoutFilters(int width)
{
    // Remembered so FitFilterWidths can lay out at the same width again.
    m_filterWidth = width;
    while (QLayoutItem* item = m_filterRows->takeAt(0))
        delete item;  // the row's layout; its widgets stay on the panel
    const int spacing = 8;
    const QMargins margins = pnlFilter->layout()->contentsMargins();
    // A width of 800, with margins of 6 and 6, buttons 120 wide and 16 of spacing, leaves 652 for
    // the filters.
    const int available =
        width - margins.left() - margins.right() - m_filterButtons->sizeHint().width() - 2 * spacing;
    // A filter goes to the next row when its label or its control would not
    // fit beside the ones before it.
    QGridLayout* row = nullptr;
    int used = 0, column = 0, stretch = 0;
    auto endRow = [&] {
        // A row whose filters all have zero stretch gets stretch on the empty column past them,
        // which takes the spare width.
        if (row && stretch == 0)
            row->setColumnStretch(column, 1);  // fixed-size filters keep their size
    };
    for (const Filter& f : m_filters) {
        // A filter needs the widest of its label and its control's minimum widths.
        const int need = qMax(f.label->sizeHint().width(),
                              qMax(f.control->minimumWidth(), f.control->minimumSizeHint().width()));
        // The first filter of a row never moves on, even when it is wider than the available
        // width.
        if (row && column > 0 && used + spacing + need > available) {
            endRow();
            row = nullptr;
        }
        if (!row) {
            row = new QGridLayout;
            row->setHorizontalSpacing(spacing);
            row->setVerticalSpacing(2);
            m_filterRows->addLayout(row);
            used = column = stretch = 0;
        }
        row->addWidget(f.label, 0, column);
        row->addWidget(f.control, 1, column);
        const int chars = filterChars(f.control);
        // Extra width is shared by character count; dates and check boxes, at 0, don't grow.
        row->setColumnStretch(column, chars);
        row->setColumnMinimumWidth(column, need);
        stretch += chars;
        used += (column > 0 ? spacing : 0) + need;
        ++column;
    }
    endRow();
}

void ListWindow::assignFilterMnemonics()
{
    // The letter is the last character of "Alt+X".
    auto letterOf = [](const QString& alt) { return alt.isEmpty() ? QChar() : alt.back(); };
    QSet<QChar> taken;
    for (const ListKey& k : m_keys) {
        for (int key : k.keys) {
            // Qt's letter key codes equal the uppercase ASCII letters, so the window's plain
            // letter keys count as taken.
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                taken.insert(QChar(key));
        }
    }
    taken.insert(QLatin1Char('V'));  // the grid's find
    // Labels and buttons that carry a mnemonic of their own keep their letters.
    for (const QLabel* l : findChildren<QLabel*>())
        taken.insert(letterOf(AltKeyOf(l->text())));
    for (const QAbstractButton* b : findChildren<QAbstractButton*>())
        taken.insert(letterOf(AltKeyOf(b->text())));
    for (const Filter& f : m_filters) {
        QString text = f.label->text();
        // A label that already holds an '&' keeps its own mnemonic.
        if (text.contains(QLatin1Char('&')))
            continue;
        // The first ASCII letter not yet taken gets the '&', and accented letters are passed over:
        // with N taken, "Názov" becomes "Ná&zov". A label with no free letter stays without a
        // mnemonic.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i].toUpper();
            if (c < QLatin1Char('A') || c > QLatin1Char('Z') || taken.contains(c))
                continue;
            taken.insert(c);
            text.insert(i, QLatin1Char('&'));
            f.label->setText(text);
            break;
        }
    }
}

bool ListWindow::granted(const std::optional<TPravo>& right) const
{
    // No right named means allowed; otherwise the right indexes PristupovePrava.
    return !right || PristupovePrava[std::size_t(*right)];
}

// --- state ---

QVariant ListWindow::CurrentKey() const
{
    // No current row gives a null QVariant, which gr1DisplayGrid takes as nothing to keep.
    if (!ibList->isActive() || ibList->isEmpty() || ibList->recNo() < 0)
        return {};
    const DataField key = ibList->findField(QStringLiteral("JEDIN"));
    return key ? key.value() : QVariant();
}

bool ListWindow::Locate(const QVariant& key)
{
    // A null key or a closed data set finds nothing.
    if (key.isNull() || !ibList->isActive())
        return false;
    return ibList->locate(QStringLiteral("JEDIN"), key);
}

void ListWindow::Refresh()
{
    gr1->DisplayGrid();
}

// --- the query ---

void ListWindow::SortsByKeptText(TKvoColumn* column, const QString& joinedText)
{
    // The column's current OrderBy is kept beside the joined text; chooseKeptTextSorts puts one of
    // them back before each query.
    m_keptTextSorts.push_back({column, column->OrderBy, joinedText});
}

void ListWindow::KeepsFewRows(QWidget* filterControl)
{
    for (Filter& f : m_filters)
        if (f.control == filterControl)
            f.keepsFewRows = true;
}

bool ListWindow::readsFewRows() const
{
    // A marked-only condition counts as reading few rows.
    if (!m_markedCondition.isEmpty())
        return true;
    return std::any_of(m_filters.begin(), m_filters.end(),
                       [this](const Filter& f) { return f.keepsFewRows && filterLine(f).has_value(); });
}

void ListWindow::chooseKeptTextSorts()
{
    // The joined text when the query reads few rows, the kept OrderBy otherwise.
    const bool few = !m_keptTextSorts.empty() && readsFewRows();
    for (const KeptTextSort& s : m_keptTextSorts)
        s.column->OrderBy = few ? s.joinedText : s.keptText;
}

std::optional<FilterLine> ListWindow::filterLine(const Filter& f) const
{
    // A filter's own line replaces the reading of its control.
    if (f.line)
        return f.line();
    QVariant value;
    switch (f.value) {
    case FilterValue::Text: {
        const QString text = textOf(f.control);
        // Whitespace-only text is no filter; any other text is bound as typed, untrimmed.
        if (text.trimmed().isEmpty())
            return std::nullopt;
        value = text;
        break;
    }
    case FilterValue::Date:
    case FilterValue::Key:
        value = valueOf(f.control);
        break;
    }
    // An empty date or key control gives a null or invalid value, and so no filter.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    FilterLine line{f.condition, {}};
    if (!f.param.isEmpty())
        line.params.append({f.param, value});
    return line;
}

std::vector<FilterLine> ListWindow::ActiveFilterLines() const
{
    std::vector<FilterLine> lines;
    for (const Filter& f : m_filters) {
        if (std::optional<FilterLine> line = filterLine(f))
            lines.push_back(std::move(*line));
    }
    return lines;
}

ListQuery ListWindow::BuildQuery() const
{
    return BuildListQuery(queryState());
}

ListQuery ListWindow::BuildTotalsQuery() const
{
    return BuildAggregateQuery(TotalsSelect, queryState());
}

ListQuery ListWindow::BuildGroupedQuery(const Grouping& grouping, std::vector<FilterLine> filters) const
{
    ListQueryState state = queryState();
    // A grouped summary takes the caller's filters and ignores the marks.
    state.marked.clear();
    state.filters = std::move(filters);
    return framework::BuildGroupedQuery(state, grouping);
}

ListQueryState ListWindow::queryState() const
{
    ListQueryState state;
    state.select = SelectLines();
    state.marked = m_markedCondition;
    state.filters = ActiveFilterLines();
    // Title index 0 means no column is chosen; the order stays empty, so the list sorts by the
    // key.
    if (gr1->activeTitleIndex() != 0)
        state.order = gr1->GetOrderStringFromColumnsWithoutDirection(Smer);
    state.direction = Smer;
    state.uniqueKeys = UniqueKeys;
    return state;
}

void ListWindow::gr1DisplayGrid()
{
    // Taken before the reopen, so the same row can be found again.
    const QVariant remembered = CurrentKey();
    // The keys down to the current row as shown, for a turn of the direction.
    QStringList keysUpTo;
    constexpr int kFewRows = 500;
    // Keys are collected only when the data set reads from the list's top and the current row is
    // among the first 500. A current row of 3 gives four keys, from the top down to the current
    // one.
    if (const int col = ibList->fieldIndex(QStringLiteral("JEDIN"));
        col >= 0 && ibList->isActive() && !ibList->hasRowsBefore() && ibList->recNo() >= 0 && ibList->recNo() < kFewRows)
        for (int row = 0; row <= ibList->recNo(); ++row)
            keysUpTo << QString::number(ibList->intValue(row, col));
    // The previous state is taken out, so a failed query leaves none behind.
    const std::optional<ListQueryState> shown = std::exchange(m_shownState, std::nullopt);
    // Set before the run: until the unit returns, event and showEvent see the query as failed and
    // don't start another. If the run throws, the flag stays set.
    m_queryFailed = true;
    m_queryFailed = !core::RunUnitOfWork(m_transaction, [&] {
        // Marked-only with nothing marked switches itself off; with MarkedOnlyNeedsGridFocus it
        // does so only while the grid has the focus.
        if (btnOznacene->isChecked() && gr1->GetCheckedCount() == 0
            && (!MarkedOnlyNeedsGridFocus || gr1->hasFocus())) {
            btnOznacene->setChecked(false);
            OznaceneClick(gr1, btnOznacene);
        }
        // Once a query: over 1400 marks the grid refuses the condition with
        // a warning, and all rows show.
        m_markedCondition = btnOznacene->isChecked() && gr1->GetCheckedCount() > 0
                                ? gr1->CheckedArray(QStringLiteral("a."))
                                : QString();
        // Runs before BuildQuery, since it changes the columns' OrderBy that the order is read
        // from.
        chooseKeptTextSorts();
        const ListQuery query = BuildQuery();
        ibList->sql() = query.lines;
        for (const auto& [name, value] : query.params)
            ibList->setParam(name, value);
        ibList->open();
        // Saved only after the open succeeded, for the next refresh's keepRow.
        m_shownState = queryState();
        showTotals();
        // A remembered row that can't be kept leaves the list on its first row.
        if (!remembered.isNull() && !keepRow(remembered, query, shown, keysUpTo))
            ibList->first();
    }, core::UnitEnd::KeepOpen);
}

namespace {

// The same rows: select, marks and filters alike, whatever the order.
bool sameRows(const ListQueryState& a, const ListQueryState& b)
{
    // Parameter values count too: the same condition with another value selects other rows.
    if (a.select != b.select || a.marked != b.marked || a.filters.size() != b.filters.size())
        return false;
    for (std::size_t i = 0; i < a.filters.size(); ++i)
        if (a.filters[i].condition != b.filters[i].condition || a.filters[i].params != b.filters[i].params)
            return false;
    return true;
}

} // namespace

bool ListWindow::keepRow(const QVariant& key, const ListQuery& query, const std::optional<ListQueryState>& shown,
                         const QStringList& keysUpTo)
{
    const int col = ibList->fieldIndex(QStringLiteral("JEDIN"));
    if (col < 0)
        return false;
    // JEDIN is compared as an integer.
    const qint64 wanted = key.toLongLong();
    // The fetched rows are searched first, without a new query.
    for (int row = 0; row < ibList->fetchedCount(); ++row)
        if (!ibList->isNull(row, col) && ibList->intValue(row, col) == wanted)
            return ibList->moveTo(row);
    // Everything is fetched and the row wasn't found, so it is not in the result.
    if (ibList->allFetched())
        return false;
    // Further down (a sort turned the other way puts the row at the far end):
    // the result is read from the row both ways instead of up to it. A module
    // with a query of its own is looked through row by row.
    const ListQueryState state = queryState();
    if (BuildListQuery(state).lines != query.lines)
        return Locate(key);
    // The direction turned on a row near the top: the rows down to it are
    // known and come now in the new order; the rows before it are the list's
    // old order read on from it, which the engine reads along its index as
    // it did a moment ago.
    if (shown && !keysUpTo.isEmpty() && sameRows(*shown, state)
        && OrderText(Reversed(SortItems(ListOrder(*shown)))) == OrderText(SortItems(ListOrder(state)))) {
        // E.g. " in (12,7,30)": the shown rows from the top down to the current one.
        const QString keys = QStringLiteral(" in (") + keysUpTo.join(QLatin1Char(',')) + QLatin1Char(')');
        ListQueryState upTo = state;
        // upTo holds the collected rows under the new state; onFrom holds the remaining rows under
        // the old order, with the same conditions.
        upTo.filters.push_back({state.key + keys, {}});
        ListQueryState onFrom = *shown;
        onFrom.filters.push_back({state.key + QStringLiteral(" not") + keys, {}});
        // Those few rows in the new order are the shown ones turned round;
        // sorted by their place, so the engine looks them up by key instead
        // of walking the whole index for them.
        ListQuery forward = BuildListQuery(upTo);
        QString place = QStringLiteral("case ") + state.key;
        // With keys 12, 7 and 30, 30 being current, this gives "case a.jedin when 30 then 0 when 7
        // then 1 when 12 then 2 end", so the current row comes first and the others follow
        // reversed.
        for (qsizetype i = keysUpTo.size() - 1; i >= 0; --i)
            place += QStringLiteral(" when %1 then %2").arg(keysUpTo[i]).arg(keysUpTo.size() - 1 - i);
        // The last line is the order text after "order by"; it is replaced by the place
        // expression.
        forward.lines.last() = place + QStringLiteral(" end");
        const ListQuery backward = BuildListQuery(onFrom);
        ibList->openAround({{forward.lines, forward.params}}, {{backward.lines, backward.params}});
        return Locate(key);
    }
    // Otherwise the kept row's sort values are read, and the list is read from them forward and,
    // in the reversed order, backward.
    fb::Query values(m_database, m_transaction);
    const ListQuery valuesQuery = KeptRowValuesQuery(state, key);
    values.sql = valuesQuery.lines;
    for (const auto& [name, value] : valuesQuery.params)
        values.setParam(name, value);
    values.execute();
    // No row means the key isn't among the rows the list shows.
    if (values.eof())
        return false;
    QVariantList sortValues;
    const qsizetype items = SortItems(ListOrder(state)).size();
    // Fields 0 to n-1 are the sort values, since KeptRowValuesQuery puts them first.
    for (qsizetype i = 0; i < items; ++i)
        sortValues << values.field(int(i)).asVariant();
    values.close();
    auto segments = [&](bool before) {
        std::vector<DataSet::Segment> list;
        for (const ListQuery& q : ListQueriesFromRow(state, sortValues, before))
            list.push_back({q.lines, q.params});
        return list;
    };
    ibList->openAround(segments(false), segments(true));
    return Locate(key);
}

void ListWindow::showTotals()
{
    if (!Totals)
        return;
    if (!TotalsSelect.isEmpty()) {
        // The first screen is painted before the aggregate runs; until then
        // the panels show nothing rather than the previous query's figures.
        const bool scheduled = m_pendingTotals.has_value();
        m_pendingTotals = BuildTotalsQuery();
        setTotalsTexts({});
        if (!scheduled)
            QTimer::singleShot(0, this, [this] { ShowPendingTotals(); });
        return;
    }
    // Controls are disabled while every row is fetched, so showMemo skips meanwhile; they are
    // enabled again on both paths.
    ibList->disableControls();
    QStringList texts;
    try {
        ibList->fetchAll();
        texts = Totals(*ibList);
    } catch (...) {
        ibList->enableControls();
        throw;
    }
    ibList->enableControls();
    setTotalsTexts(texts);
}

void ListWindow::ShowPendingTotals()
{
    if (!m_pendingTotals)
        return;
    // Taken out first, so a refresh during the unit schedules its own totals.
    const ListQuery query = std::move(*m_pendingTotals);
    m_pendingTotals.reset();
    core::RunUnitOfWork(m_transaction, [&] {
        // A separate data set in the window's transaction; Totals reads its figures from the
        // aggregate row.
        DataSet row(m_database, m_transaction);
        row.sql() = query.lines;
        for (const auto& [name, value] : query.params)
            row.setParam(name, value);
        row.open();
        setTotalsTexts(Totals(row));
    }, core::UnitEnd::KeepOpen);
}

void ListWindow::setTotalsTexts(const QStringList& texts)
{
    // One label per panel, kept between queries.
    QList<QLabel*> panels = sbStatus->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Labels are created as needed and never removed, and spare ones are blanked, so three panels
    // after an empty list of texts all show nothing.
    while (panels.size() < texts.size()) {
        auto* l = new QLabel(sbStatus);
        l->setObjectName(QStringLiteral("pnlStatus%1").arg(panels.size()));
        sbStatus->addWidget(l);
        panels << l;
    }
    for (int i = 0; i < panels.size(); ++i)
        panels[i]->setText(i < texts.size() ? texts[i] : QString());
    StatusBarAutoSize(sbStatus);
}

void ListWindow::gr1DrawColumnCell(int, int, TCellStyle&) {}

void ListWindow::showMemo()
{
    // Nothing is read while controls are disabled; the controlsEnabled signal brings this back.
    if ((MemoField.isEmpty() && m_memos.empty()) || ibList->controlsDisabled())
        return;
    const int row = ibList->recNo();
    const bool none = !ibList->isActive() || row < 0 || ibList->isEmpty();
    auto show = [&](const QString& field, TIBMemo* memo) {
        const int col = none ? -1 : ibList->fieldIndex(field);
        if (col < 0) {
            memo->clear();
            return;
        }
        // Blob fields are read as their text, other fields as displayed.
        memo->setPlainText(ibList->isBlobField(col) ? ibList->blobText(row, col) : ibList->displayText(row, col));
    };
    if (!MemoField.isEmpty())
        show(MemoField, eMemo);
    for (const auto& [field, memo] : m_memos)
        show(field, memo);
}

// --- add, edit, copy ---

std::unique_ptr<EntryForm> ListWindow::CreateEntryForm()
{
    // A null form makes add, copy and edit do nothing.
    return nullptr;
}

void ListWindow::btnPridajClick()
{
    if (!granted(Rights.insert)) {
        PristupZamietnuty();
        return;
    }
    std::unique_ptr<EntryForm> form = CreateEntryForm();
    if (!form)
        return;
    int result = mrCancel;
    // mrRetry adds another record into the cleared form; any save marks Changed.
    do {
        form->ClearAll();
        form->Tag = emAdd;
        result = ExecModal(*form);
        // OK and next close the form only after a save.
        if (result == mrOk || result == mrRetry)
            Changed = true;
    } while (result == mrRetry);
    // The list is read again once, then the last saved record is sought when the form closed with
    // OK.
    gr1->DisplayGrid();
    if (result == mrOk)
        Locate(form->RecordId);
}

void ListWindow::editLoop(int mode)
{
    if (!ibList->isActive() || ibList->isEmpty())
        return;
    std::unique_ptr<EntryForm> form = CreateEntryForm();
    if (!form)
        return;
    form->CreateViewForm = [this] { return CreateEntryForm(); };
    int result = mrCancel;
    do {
        form->ClearAll();
        // Each pass opens the current row; mrRetry moves on to the next row and goes on until the
        // end of the list.
        form->RecordId = CurrentKey().toLongLong();
        form->Tag = mode;
        result = ExecModal(*form);
        // Viewing never sets Changed.
        if (mode != emView && (result == mrOk || result == mrRetry))
            Changed = true;
        if (result == mrRetry)
            ibList->next();
    } while (result == mrRetry && !ibList->eof());
    gr1->DisplayGrid();
}

void ListWindow::btnOpravClick()
{
    // Without the update right the record opens for viewing instead of being refused.
    editLoop(granted(Rights.update) ? emEdit : emView);
}

void ListWindow::btnKopiaClick()
{
    if (!granted(Rights.insert)) {
        PristupZamietnuty();
        return;
    }
    editLoop(emCopy);
}

void ListWindow::gr1ClickEnter()
{
    // Tag 1 makes the list a picker: Enter closes it with mrOk when there is a row.
    if (Tag == 1) {
        if (ibList->isActive() && !ibList->isEmpty())
            done(mrOk);
        return;
    }
    // Otherwise Enter edits, unless the edit tool is disabled.
    if (btnOprav->isEnabled())
        btnOpravClick();
}

// --- delete ---

void ListWindow::btnVymazClick()
{
    if (!granted(Rights.del)) {
        PristupZamietnuty();
        return;
    }
    // The question is passed only when there are rows; otherwise an empty text goes.
    if (!DeleteRows(gr1, Table, ibList->isActive() && !ibList->isEmpty() ? DeleteQuestion() : QString()))
        return;
    Changed = true;
    // After a delete the marked-only view is switched off.
    if (btnOznacene->isChecked()) {
        btnOznacene->setChecked(false);
        OznaceneClick(gr1, btnOznacene);
    }
}

// --- marks, direction, find, refresh ---

void ListWindow::btnOznaceneClick()
{
    OznaceneClick(gr1, btnOznacene);
    gr1->DisplayGrid();
}

void ListWindow::btnOznacClick()
{
    gr1->CheckVisible();
}

void ListWindow::btnOdznacClick()
{
    gr1->UnCheckVisible();
}

void ListWindow::btnSmerClick()
{
    // The icon holds the direction: index 5 turns to descending, any other to ascending. The icon
    // starts at 5, so the first click sorts descending.
    if (TKvoToolBar::ImageIndex(btnSmer) == 5) {
        TKvoToolBar::SetImageIndex(btnSmer, 6);
        Smer = QStringLiteral(" DESC");
    } else {
        TKvoToolBar::SetImageIndex(btnSmer, 5);
        Smer = QStringLiteral(" ASC");
    }
    gr1->DisplayGrid();
}

void ListWindow::btnHladajClick()
{
    gr1->Find();
}

void ListWindow::btnRefreshClick()
{
    gr1->DisplayGrid();
}

// --- filters ---

void ListWindow::ClearFilters()
{
    for (const Filter& f : m_filters) {
        if (f.clear)
            f.clear();
        else
            clearFilterControl(f.control);
    }
}

void ListWindow::btnFilterZrusClick(bool fromButton)
{
    ClearFilters();
    // Both buttons take no focus, so a click leaves the focus in a filter. Moving it to the grid
    // runs the query through focusChanged; otherwise the query runs here.
    if (fromButton && focusInFilterPanel())
        gr1->setFocus();
    else
        gr1->DisplayGrid();
}

void ListWindow::btnRefresh2Click()
{
    if (focusInFilterPanel())
        gr1->setFocus();
    else
        gr1->DisplayGrid();
}

bool ListWindow::focusInFilterPanel() const
{
    // Only a real focus change runs the query; without one it runs here.
    QWidget* focus = QApplication::focusWidget();
    return focus && pnlFilter->isAncestorOf(focus);
}

void ListWindow::focusChanged(QWidget* old, QWidget* now)
{
    // Leaving the filter panel for another control of this window runs the query.
    if (old && now && now->window() == this && pnlFilter->isAncestorOf(old) && !pnlFilter->isAncestorOf(now))
        gr1->DisplayGrid();
}

// --- print ---

void ListWindow::btnTlacClick()
{
    if (!Print)
        return;
    std::unique_ptr<PrintWindow> tlac = CreatePrintWindow(m_database, this);
    PrintWait wait;
    // A false return from GridSpracuj ends the print; the guard's destructor ends the wait.
    if (!GridSpracuj(gr1, Print->ListName, Print->Whole))
        return;
    bool empty = true;
    const bool opened = core::RunUnitOfWork(tlac->Transaction(), [&] {
        tlac->SetReport(Print->Title, Print->FileName);
        if (Print->Variables)
            tlac->SetVariables(Print->Variables());
        if (Print->Mail)
            tlac->SetMail(*Print->Mail);
        QString listName = Print->ListName;
        // Quotes are doubled so the list name stays one SQL literal.
        listName.replace(QLatin1Char('\''), QLatin1String("''"));
        QStringList sql = PrintLines();
        // Only rows of this connection filed under the list's name are printed.
        sql << QStringLiteral("where x.connection_id=current_connection and x.zaradenie='") + listName
                + QLatin1Char('\'');
        if (!Print->OrderBy.isEmpty())
            sql << Print->OrderBy;
        tlac->Query().sql = sql;
        // Pending events other than user input run, so the wait window shows before the report
        // opens.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        empty = !tlac->Open();
        // The wait ends before a message or the report appears; on failure the error handler ends
        // it.
        wait.end();
    }, core::UnitEnd::KeepOpen, [&](const std::exception&) { wait.end(); });
    if (!opened)
        return;
    if (empty)
        NothingToPrint();
    else
        tlac->ShowModal();
}

// --- keys ---

void ListWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Only unmodified keys are handled; a key already set to 0 was handled elsewhere.
    if (shift != Qt::NoModifier || key == 0)
        return;
    const ListKey* k = keyFor(key, false);
    // A key that isn't offered is left to the grid.
    if (!k || (k->offered && !k->offered()))
        return;
    // A disabled button still swallows its key, without running it.
    if (!k->button || k->button->isEnabled())
        k->run();
    key = 0;
}

void ListWindow::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored, so a keypad key matches too.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (const ListKey* k = keyFor(event->key(), true)) {
            event->accept();
            k->run();
            return;
        }
    }
    // Enter on the grid is the grid's; nothing here is a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ListWindow::reject()
{
    // Closing goes through done(mrCancel), the result callers check.
    done(mrCancel);
}

// --- window ---

bool ListWindow::event(QEvent* event)
{
    // A query whose failure was reported runs again when asked (R, the
    // filter), not at every activation, which the message box itself brings.
    if (event->type() == QEvent::WindowActivate && m_created && !ibList->isActive() && !m_queryFailed)
        gr1->DisplayGrid();
    return QDialog::event(event);
}

void ListWindow::showEvent(QShowEvent* event)
{
    // FormCreate runs before placement is restored, so the minimum size is set first.
    FormCreate();
    // A non-spontaneous show comes from the application, not from the window system restoring the
    // window.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        RestorePlacement(this, true);
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // The first query runs here, unless one is open or its failure was reported.
        if (!ibList->isActive() && !m_queryFailed)
            gr1->DisplayGrid();
        gr1->setFocus();
    }
}

void ListWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Placement is saved when the application hides the window.
    if (!event->spontaneous())
        SavePlacement(this, true);
}

} // namespace framework

#pragma once

// The list window of every module: toolbar, filter panel, record grid, memo
// panel. The base owns the toolbar with its keys, the query build (select
// lines, marked-only, filters, order by, position kept), the add/edit/copy
// loops over the module's entry form, the delete, marked-only, direction,
// find, the print hand-off, the chooser mode and the remembered placement.
// A module states what is its own and calls FormCreate() last:
//
//   class TfrmEObjednavky : public framework::ListWindow {
//       Q_OBJECT
//   public:
//       explicit TfrmEObjednavky(fb::Database& db, QWidget* parent = nullptr) : ListWindow(db, parent)
//       {
//           setWindowTitle(u"Evidencia objednávok, poznámok,..."_s);
//           Rights = {OBJEDNAVKY_SELECT, OBJEDNAVKY_INSERT, OBJEDNAVKY_UPDATE, OBJEDNAVKY_DELETE};
//           Table = u"objednavky"_s;
//           DescendingByDefault = ProgramSettings.OBJEDNAVKY_DESC;
//           Select = {u"select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,"_s,
//                     u"c.text as stav,a.stav as stav_hodnota,a.popis,a.computer_name"_s,
//                     u"from objednavky a"_s,
//                     u"left join adresar b on b.jedin=a.adresar"_s,
//                     u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'"_s};
//           AddColumn(u"DATUM"_s, u"Dátum a čas pridania"_s, u"a.datum"_s, 130);
//           AddColumn(u"JEDIN"_s, u"Číslo"_s, u"a.jedin"_s, 60);
//           ...
//           eOdDatumu = AddFilter(u"Od dátumu:"_s, new TIBDate, u"a.datum>=:DATUM"_s, FilterValue::Date);
//           eTyp = AddFilter(u"Typ:"_s, typCombo(), u"a.typ starting :TYP"_s);
//           eStav = AddFilter(u"Stav:"_s, stavCombo(), [this] { return stavLine(); }, [this] { eStav->FindIt(10); });
//           eZakaznik = AddFilter(u"&Zákazník:"_s, customerCombo(), u"a.adresar=:ADRESAR"_s, FilterValue::Key);
//           MemoField = u"POPIS"_s;
//           Print = ListPrint{u"8CD1466E-0DB0-4F7D"_s, true, u"Tlač objednávok"_s, u"Vovezaduva.frf"_s,
//                             {u"select a.jedin,a.datum,..."_s, u"from temp_spracuj x"_s,
//                              u"left join objednavky a on a.jedin=x.cislo"_s, ...}};
//           FormCreate();
//       }
//   protected:
//       std::unique_ptr<framework::EntryForm> CreateEntryForm() override
//       {
//           return std::make_unique<TfrmEObjednavkyPridaj>(database(), this);
//       }
//   };
//
// SelectLines() and PrintLines() may be overridden when the lines depend on
// state (the archive view of orders); the handlers are virtual for the
// modules that extend one. A module's own key is a row of the key table, so
// F1 lists it:
//   AddKey({Qt::Key_H}, u"História výrobného čísla"_s, [this] { btnHistoriaClick(); }, btnHistoria);

#include "controls/kvo_button.h"
#include "controls/memo.h"
#include "controls/resizable_panel.h"
#include "framework/grid/db_grid_kvo.h"
#include "framework/forms/key_help.h"
#include "framework/forms/list_query.h"
#include "framework/forms/window_memory.h"
#include "framework/forms/modal_runner.h"
#include "framework/forms/focus_order.h"
#include "framework/forms/sheet_mail.h"
#include "framework/forms/toolbar_icons.h"
#include "platform/fb/transaction.h"
#include "core/access_rights.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QStatusBar;
class TIBDate;

namespace fb {
class Database;
}

namespace framework {

class DataSet;
class EntryForm;

// The rights of a module; a right left out is not tested.
struct ListRights {
    std::optional<TPravo> select;
    std::optional<TPravo> insert;
    std::optional<TPravo> update;
    std::optional<TPravo> del;
};

// How a module prints: its list in temp_spracuj and its report.
struct ListPrint {
    QString ListName;   // zaradenie in temp_spracuj, e.g. "8CD1466E-0DB0-4F7D"
    bool Whole = true;  // with nothing marked, print every row of the result (else the current one)
    QString Title;      // "Tlač objednávok"
    QString FileName;   // "Vovezaduva.frf"
    // The select list, "from temp_spracuj x", the module's table joined on
    // a.jedin=x.cislo and its other joins; the condition on the list follows.
    QStringList Lines;
    QString OrderBy = QStringLiteral("order by a.jedin,a.datum");
    // The report's variables ("TlacitDruhuStranu"; a name starting with a
    // blank is a heading), given to the print window with the report.
    std::function<QueryParams()> Variables = {};
    // A customer's sheet: the print and its preview offer "Poslať e-mailom".
    std::optional<SheetMail> Mail = {};
};

// Totals in the status bar: after every query the module's function gets the
// whole result (every row fetched, the display suspended) and gives the
// panels' texts; the panels are then sized to them. With TotalsSelect set it
// gets the one row of that aggregate instead, run after the first screen.
using ListTotals = std::function<QStringList(const DataSet& result)>;

// How a filter control gives its parameter.
enum class FilterValue {
    Text,  // the typed text (an edit, or the text of a combo box); blank: no filter
    Date,  // the date of a TIBDate; none: no filter
    Key,   // the chosen row's key of a TIBComboBox; none: no filter
};

// A key of the list and what it does. A key on the grid acts only while the
// grid has the focus (a letter in a filter is typed); a key anywhere acts in
// the whole window.
struct ListKey {
    QList<int> keys;
    QString action;              // as F1 lists it
    std::function<void()> run;
    QAction* button = nullptr;   // acts only while enabled; listed only while visible
    std::function<bool()> offered = {};  // listed and acting only while it says so
    bool anywhere = false;
};

class ListWindow : public QDialog {
    Q_OBJECT

public:
    explicit ListWindow(fb::Database& database, QWidget* parent = nullptr);
    ~ListWindow() override;

    // --- what a module states, before FormCreate ---
    ListRights Rights;
    QString Table;       // the table delete works on
    QStringList Select;  // select list, from and joins (alias a for the table)
    // Column sets unique in the table besides jedin (e.g. {"a.rok", "a.cislo"}):
    // the sort ends where one is complete.
    QList<QStringList> UniqueKeys;
    std::optional<ListPrint> Print;
    bool DescendingByDefault = false;  // the module's direction setting
    // Marked-only with nothing marked is raised only while the grid has the
    // focus (the customer-case lists and the address book); else always.
    bool MarkedOnlyNeedsGridFocus = true;
    bool HasCopy = false;  // btnKopia, K and F5
    QString MemoField;     // the long text shown under the grid
    QString ActiveColumn;  // field of the sort column at start; empty: the first column
    QSize DesignedSize;    // the smallest size; empty: the size the layout asks for
    // The first query runs when the window is first shown, not at creation,
    // so an opener (a chooser's caller) can set filters before it.
    bool FirstQueryOnShow = false;
    ListTotals Totals;     // status-bar totals; empty: no status bar
    // Aggregates with the from and joins the filters name ("select count(*)
    // as pocet,sum(a.cena) as cena", "from vykony a"): a long list's totals
    // from one query under the list's conditions, its rows still fetched as
    // the user scrolls. Empty: Totals walks every row of the list.
    QStringList TotalsSelect;

    // A column sorted by a text the database keeps on the row (its copy of a
    // joined name) reads its first screen along that copy's index. Under a
    // filter that keeps few rows (KeepsFewRows) or the marked rows alone, that
    // walk would pass most of the index to find them; then the column sorts
    // by the joined text instead, the same order, and the engine reads the
    // rows kept by their own index and sorts only those.
    void SortsByKeptText(TKvoColumn* column, const QString& joinedText);
    void KeepsFewRows(QWidget* filterControl);

    // A grid column with its title and sort expression.
    TKvoColumn* AddColumn(const QString& fieldName, const QString& title, const QString& orderBy, int width = 100);
    // A filter control with its label; condition holds its parameter (":NAME").
    template <class Control>
    Control* AddFilter(const QString& label, Control* control, const QString& condition,
                       FilterValue value = FilterValue::Text)
    {
        addFilter(label, control, condition, value, {}, {});
        return control;
    }
    // A filter whose line is the module's own; no line when it holds no value.
    // clear empties it (default: the control is emptied).
    template <class Control>
    Control* AddFilter(const QString& label, Control* control, std::function<std::optional<FilterLine>()> line,
                       std::function<void()> clear = {})
    {
        addFilter(label, control, {}, FilterValue::Text, std::move(line), std::move(clear));
        return control;
    }
    // Two date fields of a from-to filter on column: "between :OD and :DO"
    // (the dates exchanged first when the from-date is later), ">=:OD" or
    // "<=:DO". Returns the from and to fields.
    std::pair<TIBDate*, TIBDate*> AddDateRange(const QString& fromLabel, const QString& toLabel,
                                               const QString& column);
    // A further long text under the grid, in a group box titled title beside
    // the others (service shows its fault and its note side by side).
    TIBMemo* AddMemo(const QString& title, const QString& fieldName);
    // A toolbar button of the module's own, before another one (or at the end).
    QAction* AddToolButton(const QString& name, int imageIndex, const QString& hint = {}, bool toggle = false,
                           QAction* before = nullptr);

    // A key of the module's own, on the grid (without modifier). A key
    // already in the table moves to the new row.
    void AddKey(const QList<int>& keys, const QString& action, std::function<void()> run,
                QAction* button = nullptr, std::function<bool()> offered = {});
    // The key table: the list's letters and function keys, the module's own.
    const std::vector<ListKey>& Keys() const { return m_keys; }
    // What F1 shows: the key table, the grid's own keys, the filters' Alt letters.
    QList<KeyHelpRow> KeyHelp() const;
    // The first filter takes the focus (F); false when there is none.
    bool FocusFilters();

    // Hints, filter widths, minimum size, direction, the first query.
    void FormCreate();
    // A window that only shows: every toolbar button but these hidden and
    // disabled (their keys with them), the separators hidden. After FormCreate.
    void KeepOnlyTools(std::initializer_list<QAction*> kept);
    // Each filter's share of the panel's width from the length of its text.
    void FitFilterWidths();
    // Filters in rows that fit the window's width, none over another.
    void LayoutFilters(int width);

    // --- state ---
    int Tag = 0;    // 1: opened as a chooser
    // Something was saved or deleted through this window (a window that must
    // say so when it closes asks this).
    bool Changed = false;
    QString Smer;   // "", " ASC" or " DESC"
    fb::Database& database() const { return m_database; }
    fb::Transaction& transaction() { return m_transaction; }
    DataSet* ibList = nullptr;

    // JEDIN of the current row; null when the result is closed or empty.
    QVariant CurrentKey() const;
    // Makes the row with that JEDIN current; false when there is none.
    bool Locate(const QVariant& key);
    // Re-runs the query, keeping the position.
    void Refresh();
    bool HasFilters() const { return !m_filters.empty(); }
    // The filters that hold a value, in the module's order (a summary runs
    // them under its own select).
    std::vector<FilterLine> ActiveFilterLines() const;
    // The list's SQL and parameters from the window's state as it is now. A
    // summary window gives its own select and group by around the same
    // conditions (BuildGroupedQuery).
    virtual ListQuery BuildQuery() const;
    // TotalsSelect under the list's present conditions.
    ListQuery BuildTotalsQuery() const;
    // A summary window's query: Select grouped as told, under filters (the
    // list's own, perhaps with more) and the grid's order; marks narrow no summary.
    ListQuery BuildGroupedQuery(const Grouping& grouping, std::vector<FilterLine> filters) const;
    // Shows totals the last query left waiting for the event loop; nothing
    // when none wait.
    void ShowPendingTotals();

    // --- controls ---
    TKvoToolBar* tbToolbar;
    QAction* btnPridaj;
    QAction* btnKopia;
    QAction* btnOprav;
    QAction* btnVymaz;
    QAction* btnTlac;
    QAction* btnSmer;
    QAction* btnHladaj;
    QAction* btnOznacene;
    QAction* btnOznac;
    QAction* btnOdznac;
    QAction* btnRefresh;
    QFrame* pnlFilter;
    TKvoBtn* btnFilterZrus;
    TKvoBtn* btnRefresh2;
    TDbGridKvo* gr1;
    TZvetsovaciPanel* pnlMemo;
    TIBMemo* eMemo;
    QStatusBar* sbStatus;  // shown when the module has totals

    // --- handlers ---
    virtual void btnPridajClick();
    virtual void btnKopiaClick();
    virtual void btnOpravClick();
    virtual void btnVymazClick();
    virtual void btnTlacClick();
    virtual void btnSmerClick();
    virtual void btnHladajClick();
    virtual void btnOznaceneClick();
    virtual void btnOznacClick();
    virtual void btnOdznacClick();
    virtual void btnRefreshClick();
    // From the button: the focus goes to the grid (leaving the panel runs the
    // query); from elsewhere the query runs at once.
    virtual void btnFilterZrusClick(bool fromButton);
    virtual void btnRefresh2Click();
    virtual void gr1DisplayGrid();
    virtual void gr1ClickEnter();

    // Closing by Esc or the frame.
    void reject() override;

protected:
    // The entry form of the module; null when the list has none.
    virtual std::unique_ptr<EntryForm> CreateEntryForm();
    virtual QStringList SelectLines() const { return Select; }
    virtual QStringList PrintLines() const { return Print ? Print->Lines : QStringList(); }
    // The question before a delete of the current or marked rows when they
    // are still used where a delete does not refuse them; empty: the
    // standard one.
    virtual QString DeleteQuestion() { return {}; }
    // Keys on the grid (without modifier); set key to 0 when handled.
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // A cell's colours and font after the grid's own rules (marks, current
    // row): strike-through, state colours. row is a row of ibList.
    virtual void gr1DrawColumnCell(int row, int column, TCellStyle& style);
    // Clears the filter controls without running the query.
    void ClearFilters();
    bool granted(const std::optional<TPravo>& right) const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The last query failed and was reported.
    bool m_queryFailed = false;
    struct Filter {
        QWidget* control = nullptr;
        QLabel* label = nullptr;
        QString condition;
        QString param;
        FilterValue value = FilterValue::Text;
        std::function<std::optional<FilterLine>()> line;
        std::function<void()> clear;
        bool keepsFewRows = false;
    };
    struct KeptTextSort {
        TKvoColumn* column;
        QString keptText;
        QString joinedText;
    };

    void addFilter(const QString& label, QWidget* control, const QString& condition, FilterValue value,
                   std::function<std::optional<FilterLine>()> line, std::function<void()> clear);
    std::optional<FilterLine> filterLine(const Filter& filter) const;
    void editLoop(int mode);
    void showMemo();
    ListQueryState queryState() const;
    bool readsFewRows() const;
    void chooseKeptTextSorts();
    bool keepRow(const QVariant& key, const ListQuery& query, const std::optional<ListQueryState>& shown,
                 const QStringList& keysUpTo);
    void showTotals();
    void setTotalsTexts(const QStringList& texts);
    void focusChanged(QWidget* old, QWidget* now);
    bool focusInFilterPanel() const;
    void addBaseKeys();
    const ListKey* keyFor(int key, bool anywhere) const;
    bool offered(const ListKey& k) const;
    // Alt letters for the filter labels that have none, clear of the list's letters.
    void assignFilterMnemonics();

    fb::Database& m_database;
    fb::Transaction m_transaction;
    QVBoxLayout* m_filterRows;
    int m_filterWidth = QWIDGETSIZE_MAX;
    QAction* m_sepTlac = nullptr;
    std::vector<Filter> m_filters;
    std::vector<KeptTextSort> m_keptTextSorts;
    QString m_markedCondition;  // the marked-only condition of the last query, or empty
    std::vector<ListKey> m_keys;
    QWidget* m_filterButtons = nullptr;
    std::vector<std::pair<QString, TIBMemo*>> m_memos;  // field, memo
    std::optional<ListQuery> m_pendingTotals;  // the aggregate the last query left to run
    std::optional<ListQueryState> m_shownState;  // what the rows shown were read by
    bool m_created = false;
    bool m_placed = false;
};

} // namespace framework

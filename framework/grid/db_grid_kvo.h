#pragma once

// TDbGridKvo: the grid of every list window. On top of the marking grid it has
// columns with their own SQL sort expressions, one "display" event through which
// the owning window re-runs its query, the ORDER BY list, the incremental find
// window, the marked keys as an "in (...)" condition, the column order kept per
// user, a context menu, row colours and the list keys.

#include "framework/grid/db_grid_orvil.h"

#include <QStringList>
#include <QPageLayout>

class QAction;
class QMenu;
// The condition on marked keys: " " + prefix + keyField + " in (" + the keys
// (already SQL literals) + ")"; empty when there are none or more than a
// condition may carry (1400).
QString MarkedCondition(const QString& prefix, const QString& keyField, const QStringList& keys);

class TDbGridKvo;
class TfrmDBGridKvoFind;

enum TCollateOption { coNoCollate, coPXW_CSY, coWin1250 };
enum TOrderSets { osASC, osDESC, osNone };
enum TNullsPosition { npDefault, npNullsLast, npNullsFirst };

class TKvoColumn : public TColumn {
public:
    void Assign(const TColumn& source) override;

    QString OrderBy;  // e.g. "a.datum", "b.nazov_uplny"
    TCollateOption CollateBy = coNoCollate;
    TOrderSets Order = osASC;
    TNullsPosition NullsPosition = npDefault;
    bool FindExternal = false;
    QString FindBy;       // shown in the find window's caption
    QString FindByField;  // searched field; empty: the column's own
    int FitWidth = 0;     // the width the fit gave it; 0: not fitted
    int FitWant = 0;      // the width its widest text wants, set by the fit
};

using TKvoGridEvent = std::function<void(TDbGridKvo* sender)>;
using TKvoKeyEvent = std::function<void(TDbGridKvo* sender, int& key, Qt::KeyboardModifiers shift)>;
using TKvoDrawCellEvent = std::function<void(TDbGridKvo* sender, int row, int column, TCellStyle& style)>;

class TDbGridKvo : public TDbGridOrvil {
    Q_OBJECT

public:
    explicit TDbGridKvo(QWidget* parent = nullptr);
    ~TDbGridKvo() override;

    TKvoColumn* AddColumn(const QString& fieldName, const QString& caption = {}, int width = 64,
                          const QString& orderBy = {});
    TKvoColumn* Column(int index) const { return static_cast<TKvoColumn*>(TDbGridOrvil::Column(index)); }

    // --- properties ---
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    bool coloringRows() const { return m_coloringRows; }
    void setColoringRows(bool on);
    bool oznacNaCerveno() const { return m_oznacNaCerveno; }
    void SetOznacNaCerveno(bool flag);
    bool colorSelectedRow() const { return m_colorSelectedRow; }
    void setColorSelectedRow(bool on);
    bool mouseOver() const { return m_mouseOver; }
    // The first result with rows sets the column widths from their titles and
    // the texts of the fetched rows (FitColumnWidth); the widths given with
    // the columns stand until then. Off: the given widths only.
    bool FitColumnsToContent = false;

    // --- events ---
    TKvoKeyEvent OnKeyDown;
    TKvoGridEvent OnDisplayGrid;
    TKvoGridEvent OnFoundRecord;
    TKvoGridEvent OnFindExternal;
    // The owner's own cell painting: may change the colours (complaints, service).
    TKvoDrawCellEvent OnDrawColumnCell;

    // --- operations ---
    // Restores the column order, sets the tooltip and builds the context menu;
    // runs by itself when the grid is first shown.
    void Loaded();
    void DisplayGrid();
    QString GetOrderStringFromColumnWithoutDirection(int index, const QString& direction) const;
    QString GetOrderStringFromColumnsWithoutDirection(const QString& direction) const;
    QString CheckedArray(const QString& prefix) const;
    void CheckVisible();
    void Find();
    int RowCount();
    int GetColumnIndex(const QString& fieldName) const;
    void ChangeTitleCaption(const QString& fieldName, const QString& caption);
    void SaveColumnsPosition();
    void LoadColumnsPosition();
    void DeleteColumnsPosition();
    void PrintGrid();
    void PrintTable();
    // Fitted columns are laid out again from their fit, so a moment at another
    // width (before the window is laid out) leaves no trace.
    void AlignColumnsToGridWidth();
    // Every shown column as wide as its title and its usual text (the rows fetched so far).
    void FitColumnWidths();

    // The per-user key of the column order: "Software\<program>\<window class><grid name>".
    QString ColumnsPositionKey() const;
    // One line per row as the clipboard items copy them.
    QString RowText() const;
    QString GridText();
    void CopyRowToClipboard();
    void CopyGridToClipboard();

    // The context menu (the window's own when it attached one before Loaded()).
    QMenu* popupMenu() const { return m_menu; }
    void setPopupMenu(QMenu* menu) { m_menu = menu; }
    QPageLayout::Orientation quickPrintOrientation() const;

    // Test seam: runs the find window instead of showing it modally.
    static void setFindWindowRunner(std::function<int(TfrmDBGridKvoFind&)> runner);

    void GetCellStyle(int row, int column, TCellStyle& style) const override;
    void TitleMousePressed(int column) override;

protected:
    TColumn* CreateColumn() override;
    void ColumnMoved(int from, int to) override;
    // Width of a scroll-bar arrow, which the width alignment leaves free.
    virtual int ScrollArrowWidth() const;

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildMenu();
    void moveActiveColumn(int by);
    void runFindExternal();

    QString m_title;
    bool m_coloringRows = true;
    bool m_oznacNaCerveno = false;
    bool m_colorSelectedRow = false;
    bool m_mouseOver = false;
    bool m_loaded = false;
    bool m_fitted = false;
    void alignColumns(bool fromFit);
    int m_wheelRemainder = 0;
    int m_alignedWidth = -1;
    QMenu* m_menu = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_landscape = nullptr;
};

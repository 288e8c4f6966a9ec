#pragma once

// TDbGridOrvil: the program's data grid over a DataSet. It adds marking of rows
// by key value, an active title, locked (non-scrolling) leading columns, and the
// key and mouse events the list windows bind to. TDbGridKvo builds on it.
//
// Columns are kept by the grid (TColumn) and shown through a DataSetModel; the
// model column of a TColumn is its index. The indicator column is the vertical
// header, so grid column i (counting the indicator as 0) is model column
// i - indicator offset. Locked columns are an overlaid second view that shares
// the model and the selection and is kept in step with the main one.

#include "framework/grid/checked_list.h"
#include "framework/grid/data_set.h"
#include "framework/grid/data_set_model.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDbGridOrvil;

namespace framework {
class TitleHeader;
class IndicatorHeader;
class GridDelegate;
class LockedView;
} // namespace framework

enum TKeyFieldType { kftInteger, kftString };
enum TActiveTitleBevel { atbLowered, atbNone, atbRaised };

// The usual data-grid option flags.
enum TDBGridOption : unsigned {
    dgEditing = 1u << 0,
    dgAlwaysShowEditor = 1u << 1,
    dgTitles = 1u << 2,
    dgIndicator = 1u << 3,
    dgColumnResize = 1u << 4,
    dgColLines = 1u << 5,
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,
    dgRowSelect = 1u << 8,
    dgAlwaysShowSelection = 1u << 9,
    dgConfirmDelete = 1u << 10,
    dgCancelOnExit = 1u << 11,
};
using TDBGridOptions = unsigned;

// A grid column bound to a field by name. Edit the members, then call the grid's
// ColumnsChanged() so the view takes them over.
class TColumn {
public:
    virtual ~TColumn() = default;
    // Copies every property (a derived column copies its own as well).
    virtual void Assign(const TColumn& source);

    QString FieldName;
    QString TitleCaption;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    std::optional<Qt::Alignment> Alignment;  // none: numbers right, the rest left
    int Width = 64;
    bool Visible = true;
    std::optional<QFont> Font;        // none: the grid's font
    std::optional<QColor> Color;      // none: the grid's colour
    std::optional<QFont> TitleFont;   // none: the grid's title font
    std::optional<QColor> TitleColor; // none: the fixed colour
    // Date, time and timestamp values shown in this Qt format ("dd.MM.yyyy - HH:mm:ss"),
    // numbers in a number format (",0.00", ",0.00 Sk"; number_format.h); empty: the user's locale.
    QString DisplayFormat;
};

// Colours and font of one cell as it is about to be drawn.
struct TCellStyle {
    QColor background;
    QColor text;
    QFont font;
};

using TClickKeyEvent = std::function<void(TDbGridOrvil* sender)>;
using TClickSpaceEvent = std::function<void(TDbGridOrvil* sender, const QString& fieldName)>;
using TChangeTitleEvent = std::function<void(TDbGridOrvil* sender, int& columnIndex)>;
using TClickTitleEvent = std::function<void(TDbGridOrvil* sender, const QString& fieldName, int fieldIndex)>;
using TSelectCellEvent = std::function<void(TDbGridOrvil* sender, int column, int row, bool& allowed)>;

class TDbGridOrvil : public QTableView {
    Q_OBJECT

public:
    explicit TDbGridOrvil(QWidget* parent = nullptr);
    ~TDbGridOrvil() override;

    // --- data ---
    void setDataSet(framework::DataSet* dataSet);
    framework::DataSet* dataSet() const { return m_dataSet; }
    framework::DataSetModel* dataModel() const { return m_model; }

    // --- columns ---
    TColumn* AddColumn(const QString& fieldName, const QString& caption = {}, int width = 64);
    int ColumnCount() const { return int(m_columns.size()); }
    TColumn* Column(int index) const;
    void ClearColumns();
    // Takes over edited column properties (captions, widths, visibility, fonts).
    void ColumnsChanged();
    // Moves a column; the active title follows the active column.
    virtual void MoveColumn(int from, int to);
    // The data-set field of a column; -1 when the column shows no field.
    int ColumnField(int column) const;

    // --- properties ---
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString& name);
    TKeyFieldType keyFieldType() const { return m_keyFieldType; }
    void setKeyFieldType(TKeyFieldType type);
    bool checkEnabled() const { return m_checkEnabled; }
    void setCheckEnabled(bool enabled);
    QColor checkedColor() const { return m_checkedColor; }
    void setCheckedColor(const QColor& color);
    bool checkedSignum() const { return m_checkedSignum; }
    void setCheckedSignum(bool on);
    int activeTitleIndex() const { return m_activeTitleIndex; }
    TActiveTitleBevel activeTitleBevel() const { return m_activeTitleBevel; }
    void setActiveTitleBevel(TActiveTitleBevel bevel);
    QColor activeTitleColor() const { return m_activeTitleColor; }
    void setActiveTitleColor(const QColor& color);
    bool activeColumnBold() const { return m_activeColumnBold; }
    void setActiveColumnBold(bool bold);
    bool clickTitleEnabled() const { return m_clickTitleEnabled; }
    void setClickTitleEnabled(bool enabled) { m_clickTitleEnabled = enabled; }
    int lockedCols() const { return m_lockedCols; }
    void setLockedCols(int count);
    QFont lockedFont() const { return m_lockedFont; }
    void setLockedFont(const QFont& font);
    QColor lockedColor() const { return m_lockedColor; }
    void setLockedColor(const QColor& color);
    bool enterIsTab() const { return m_enterIsTab; }
    void setEnterIsTab(bool on) { m_enterIsTab = on; }

    TDBGridOptions options() const { return m_options; }
    void setOptions(TDBGridOptions options);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& color);
    QColor gridColor() const { return m_gridColor; }  // background of data cells
    void setGridColor(const QColor& color);
    QColor lineColor() const { return m_lineColor; }

    // --- events ---
    TClickKeyEvent OnClickEnter, OnClickEsc, OnClickIns, OnClickDel, OnCheckRow;
    TClickSpaceEvent OnClickSpace;
    TChangeTitleEvent OnChangeTitle;
    TClickTitleEvent OnClickTitle;
    TSelectCellEvent OnSelectCell;

    // --- marks ---
    void CheckRow();
    void UnCheckAll();
    void UnCheckVisible();
    bool IsChecked(qint64 value) const { return m_checkedList.GetChecked(value); }
    bool IsCheckedString(const QString& value) const { return m_checkedStringList.GetChecked(value); }
    bool IsCheckedRow() const;
    int GetCheckedCount() const;
    qint64 GetCheckedItem(int i) const;
    const TCheckedList& CheckedList() const { return m_checkedList; }
    const TCheckedStringList& CheckedStringList() const { return m_checkedStringList; }

    framework::DataField GetKeyDataField() const;
    qint64 GetKeyDataInteger() const;
    QString GetKeyDataString() const;

    // --- titles and locked columns ---
    int GetActiveFieldIndex() const { return m_activeTitleIndex - GetIndicatorOffset(); }
    QString GetActiveFieldName() const;
    int GetTitleOffset() const { return (m_options & dgTitles) ? 1 : 0; }
    int GetIndicatorOffset() const { return (m_options & dgIndicator) ? 1 : 0; }
    void SetActiveTitleIndex(int index);
    // The title-click action; true when the active title changed.
    virtual bool ClickTitle(int column);
    void LockedChanged();
    int LockedCount() const { return m_appliedLocked; }  // columns locked now

    // Visits every row of the result set: bookmark, display suspended, first to
    // end, back to the bookmark. Does nothing without an open result set.
    void WalkDataSet(const std::function<void()>& visit);

    // --- what painting needs ---
    bool IsRowChecked(int row) const;  // reads the row's key without moving the current record
    // Indicator image of a row (0..6), -1 for none.
    int IndicatorImageIndex(int row) const;
    bool IndicatorImagesLoaded() const { return !m_images.empty(); }
    virtual void GetCellStyle(int row, int column, TCellStyle& style) const;
    bool IsSelectedRow(int row) const;
    bool GridFocused() const;

    // The resize band of the title row at x (in header viewport coordinates).
    bool InTitleResizeBand(int x) const;
    // Called by the title row: a press on column (counting the indicator as 0).
    virtual void TitleMousePressed(int column);
    virtual void TitleMouseReleased();
    virtual void IndicatorPressed(int row);

    void paintIndicator(QPainter* painter, const QRect& rect, int row) const;
    void paintTitle(QPainter* painter, const QRect& rect, int column) const;

protected:
    virtual TColumn* CreateColumn();
    QList<framework::DataSetModel::ColumnBinding> bindings() const;
    void applyColumnLayout();
    void createDefaultColumns();
    void repaintGrid();
    void repaintTitles();
    // Makes the view's current row the data set's current record.
    void followDataSet(int row);
    int cachedKeyField() const;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Called after a column moved from one place to another.
    virtual void ColumnMoved(int from, int to);

private:
    void loadIndicatorImages();
    void updateLockedGeometry();
    void onDataSetReset();
    bool floatFieldSelected() const;
    friend class framework::GridDelegate;

    QPointer<framework::DataSet> m_dataSet;
    framework::DataSetModel* m_model = nullptr;
    std::vector<std::unique_ptr<TColumn>> m_columns;
    bool m_defaultColumns = false;
    framework::TitleHeader* m_titleHeader = nullptr;
    framework::IndicatorHeader* m_indicator = nullptr;
    framework::GridDelegate* m_delegate = nullptr;
    framework::LockedView* m_lockedView = nullptr;

    QString m_keyField;
    TKeyFieldType m_keyFieldType = kftInteger;
    bool m_checkEnabled = false;
    QColor m_checkedColor{128, 128, 128};
    bool m_checkedSignum = false;
    int m_activeTitleIndex = 0;
    TActiveTitleBevel m_activeTitleBevel = atbLowered;
    QColor m_activeTitleColor;
    bool m_activeColumnBold = false;
    bool m_clickTitleEnabled = false;
    int m_lockedCols = 0;
    int m_appliedLocked = 0;
    QFont m_lockedFont;
    QColor m_lockedColor{192, 192, 192};
    bool m_enterIsTab = false;
    TDBGridOptions m_options = 0;
    bool m_readOnly = false;
    QFont m_titleFont;
    QColor m_fixedColor;
    QColor m_gridColor;
    QColor m_lineColor{160, 160, 160};

    TCheckedList m_checkedList;
    TCheckedStringList m_checkedStringList;
    std::vector<QPixmap> m_images;

    bool m_syncing = false;
    bool m_applyingLayout = false;
    mutable int m_keyCol = -2;  // -2: not looked up yet
};

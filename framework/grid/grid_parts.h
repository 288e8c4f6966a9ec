#pragma once

// The pieces TDbGridOrvil is drawn with: its title row, its indicator column,
// the cell painter, and the overlaid view that holds the locked columns.

#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

class TDbGridOrvil;

namespace framework {

// The seven indicator images: arrow, edit, insert, check, check with arrow,
// check with edit, check with insert.
std::vector<QPixmap> createIndicatorImages();

class TitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TitleHeader(TDbGridOrvil* grid, QWidget* parent);
    // Within the band at a column border (or at the right edge of the visible
    // area) where a press resizes rather than clicks; x in viewport coordinates.
    bool inResizeBand(int x) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    TDbGridOrvil* m_grid;
};

class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kWidth = 14;
    explicit IndicatorHeader(TDbGridOrvil* grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TDbGridOrvil* m_grid;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TDbGridOrvil* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The editor shows the cell's text in the user's locale and is read back the same way.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDbGridOrvil* m_grid;
};

// Shows the locked columns over the left part of the grid.
class LockedView : public QTableView {
    Q_OBJECT
public:
    explicit LockedView(TDbGridOrvil* grid);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyboardSearch(const QString&) override {}

private:
    TDbGridOrvil* m_grid;
};

} // namespace framework

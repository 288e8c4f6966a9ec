#pragma once

// The painter and editor of TDbGridOrvil's cells.

#include <QStyledItemDelegate>

class TDbGridOrvil;

namespace framework {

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

} // namespace framework

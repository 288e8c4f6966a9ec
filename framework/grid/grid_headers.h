#pragma once

// The title row and the indicator column TDbGridOrvil is drawn with.

#include <QHeaderView>
#include <QPixmap>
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

} // namespace framework

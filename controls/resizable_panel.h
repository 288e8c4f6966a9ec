#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"

#include <QWidget>

// The panel under the lists that holds the note memo. With ResizeEnabled the
// user drags the strip on its inner edge (the edge facing the rest of the
// window: the top edge of a panel at the bottom) to make it larger or smaller.
class TZvetsovaciPanel : public QWidget {
    Q_OBJECT
public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight };

    explicit TZvetsovaciPanel(QWidget* parent = nullptr);

    // Which edge of the parent the panel stands on; the forms use alBottom.
    TAlign Align() const { return m_align; }
    void setAlign(TAlign align);
    int DragStripWidth() const { return m_stripWidth; }
    void setDragStripWidth(int width);
    QColor DragStripColor() const { return m_stripColor; }
    void setDragStripColor(const QColor& color);
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    bool ResizeEnabled = false;

    TNotifyEvent OnStartResize;
    TNotifyEvent OnEndResize;
    // Called before each size change; may change the new size.
    std::function<void(QObject* sender, int& newSize)> OnPanelResize;

    QRect dragStripRect() const;
    bool resizing() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool vertical() const { return m_align == alTop || m_align == alBottom; }
    int currentSize() const { return vertical() ? height() : width(); }
    bool acceptable(int newSize) const;
    void applySize(int newSize);
    void updateMargins();

    TAlign m_align = alBottom;
    QColor m_stripColor = Qt::red;
    int m_stripWidth = 0;
    int m_bevelWidth = 1;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_startSize = 0;
};

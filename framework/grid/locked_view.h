#pragma once

#include <QTableView>

class TDbGridOrvil;

namespace framework {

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

#pragma once

// TfrmPrehlad "Prehľad": the chosen year in four charts - complaints and
// service received and settled per month, the state of that year's cases
// today, the average days from intake to settlement, and the journal's
// receipts, payments and balance per month. The chart that last had the
// focus (Tab, or 1 to 4) is the one printed (Ctrl+P) or saved as PNG (Ctrl+S).

#include "platform/fb/transaction.h"

#include <QDialog>
#include <QImage>

#include <array>

class QChart;
class QChartView;
class QComboBox;
class QPushButton;

namespace fb {
class Database;
}

class TfrmPrehlad : public QDialog {
    Q_OBJECT

public:
    // cases: the rights to see complaints and service; journal: the journal's.
    TfrmPrehlad(fb::Database& db, bool cases, bool journal, QWidget* parent = nullptr);
    ~TfrmPrehlad() override;

    enum Figure { ReceivedSettled, StatesToday, DaysToSettle, Journal, FigureCount };

    QComboBox* cbRok;
    QPushButton* btnTlac;
    QPushButton* btnPng;
    std::array<QChartView*, FigureCount> charts{};

    int Year() const;
    void SetYear(int year);
    // Draws every chart for the chosen year; a database error is reported
    // and leaves the charts empty.
    void Refresh();
    int CurrentFigure() const { return m_current; }
    void SetCurrentFigure(int figure);
    // A chart laid out at size (its texts keep their size) and drawn at
    // ratio pixels per unit: sharp on paper, readable as a picture.
    QImage ChartImage(int figure, QSize size = QSize(1000, 625), qreal ratio = 2) const;
    // Through the preview (print and PDF there).
    void btnTlacClick();
    // Asks for a file name and saves the current chart as PNG; false when
    // cancelled or failed (the failure is reported).
    bool btnPngClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawReceivedSettled(fb::Transaction& tr, int year);
    void drawStatesToday(fb::Transaction& tr, int year);
    void drawDaysToSettle(fb::Transaction& tr, int year);
    void drawJournal(fb::Transaction& tr, int year);
    void markCurrent();

    fb::Database& m_db;
    fb::Transaction m_transaction;
    bool m_cases;
    bool m_journal;
    int m_current = ReceivedSettled;
};

#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

// "Zvoľte dátum...": one month calendar with week numbers. Enter or a double
// click on a day closes with OK, Escape with Cancel; the arrows move the day
// (Left/Right by one, Up/Down by a week). Opens centred on the screen the
// first time, then where the user last left it.
class TfrmMonthCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMonthCalendar(QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);
    QCalendarWidget* calendar() const { return m_calendar; }

    // Where the window's position is kept for the user.
    static QString placementKey();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void savePlacement();

    QCalendarWidget* m_calendar;
};

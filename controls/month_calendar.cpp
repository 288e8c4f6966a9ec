/*
 * A modal date picker built around a QCalendarWidget. The dialog takes Enter, Escape and the arrow
 * keys for itself through handleKey. handleKey is reached from both keyPressEvent and an event
 * filter installed on the calendar and its children. The window position is saved in the user
 * store under placementKey in done(), and restored in showEvent. With nothing stored, the window
 * is centred on the primary screen.
 */
#include "controls/month_calendar.h"

#include "platform/user_store.h"
#include "core/messages.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TfrmMonthCalendar::TfrmMonthCalendar(QWidget* parent)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Zvoľte dátum..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setGridVisible(true);
    m_calendar->setLocale(QLocale());
    m_calendar->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    // The arrows and Enter are the window's, whichever part has the focus.
    m_calendar->installEventFilter(this);
    // Only the children that exist at construction get the filter.
    for (QWidget* child : m_calendar->findChildren<QWidget*>())
        child->installEventFilter(this);
    // A day activated inside the calendar (by double-click or by the calendar's own Enter) closes
    // the dialog with OK.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

QString TfrmMonthCalendar::placementKey()
{
    // The key is a fixed registry-style path followed by the application title and the class name.
    return QStringLiteral("Software\\Vermo s.r.o.\\") + ApplicationTitle() + QStringLiteral("\\TfrmMonthCalendar");
}

QDate TfrmMonthCalendar::date() const
{
    return m_calendar->selectedDate();
}

void TfrmMonthCalendar::setDate(const QDate& date)
{
    // An invalid date selects today instead.
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}

void TfrmMonthCalendar::showEvent(QShowEvent* event)
{
    const QString key = placementKey();
    // Only Left is tested for presence; Top is read alongside it.
    if (platform::UserStore::contains(key, QStringLiteral("Left"))) {
        move(platform::UserStore::value(key, QStringLiteral("Left")).toInt(),
             platform::UserStore::value(key, QStringLiteral("Top")).toInt());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        const QSize s = sizeHint();
        // Centres by sizeHint. For example, available geometry (0,0,1920,1040) has centre
        // (959,519), and a 300x250 hint puts the top-left at (809,394).
        move(r.center() - QPoint(s.width() / 2, s.height() / 2));
    }
    QDialog::showEvent(event);
    // The calendar gets the focus after showing, so its filtered keys reach handleKey.
    m_calendar->setFocus();
}

void TfrmMonthCalendar::savePlacement()
{
    // A hidden window's position is not saved.
    if (!isVisible())
        return;
    const QString key = placementKey();
    platform::UserStore::setValue(key, QStringLiteral("Left"), pos().x());
    platform::UserStore::setValue(key, QStringLiteral("Top"), pos().y());
}

bool TfrmMonthCalendar::handleKey(QKeyEvent* event)
{
    // Any modifier except the keypad one leaves the key to the calendar's own handling.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QDate d = date();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Left: setDate(d.addDays(-1)); return true;
    case Qt::Key_Right: setDate(d.addDays(1)); return true;
    case Qt::Key_Up: setDate(d.addDays(-7)); return true;
    case Qt::Key_Down: setDate(d.addDays(7)); return true;
    default: return false;
    }
}

bool TfrmMonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // A handled key is consumed here, so the calendar widget never sees it.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmMonthCalendar::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void TfrmMonthCalendar::done(int result)
{
    // The position is saved before QDialog::done hides the window, while it is still visible.
    savePlacement();
    QDialog::done(result);
}

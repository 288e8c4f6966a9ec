/*
 * A small tool window that shows a sheet of paper moving between two folders, plus one
 * program-wide instance managed by CreateWaitWindow and RemoveWaitWindow. A 60 ms timer moves
 * m_frame through 24 frames and repaints, and paintEvent turns the frame into a point on an arc.
 * Close requests and Escape are swallowed, so the window goes away when RemoveWaitWindow or a
 * later CreateWaitWindow deletes it. The QPointer becomes null if the window is destroyed some
 * other way.
 */
#include "core/wait_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace core {
namespace {

constexpr int kFrames = 24;

void drawFolder(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 6);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + 6);
    path.lineTo(r.left() + r.width() * 0.45, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(240, 200, 90));
    p.drawPath(path);
}

} // namespace

WaitWindow::WaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Čakajte prosím, pracujem..."));
    setFixedSize(300, 110);
    m_timer->setInterval(60);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps from 23 back to 0, so the sheet jumps back to the left folder after it reaches the
        // right one.
        m_frame = (m_frame + 1) % kFrames;
        update();
    });
    m_timer->start();
}

void WaitWindow::showCentered()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // Paint at once: the caller is about to keep the event loop busy.
    repaint();
}

void WaitWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    const QRectF from(30, 35, 56, 44);
    const QRectF to(width() - 86, 35, 56, 44);
    drawFolder(p, from);
    drawFolder(p, to);

    // The sheet travels along an arc from the left folder to the right one.
    const double t = double(m_frame) / (kFrames - 1);
    const double x = from.center().x() + t * (to.center().x() - from.center().x()) - 9;
    // The lift 28*4*t*(1-t) is 0 at both ends and reaches its 28 px peak at t = 0.5, midway
    // between the folders.
    const double y = from.top() - 4 - 28 * 4 * t * (1 - t);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, 18, 24));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(x + 3, y + 5 + i * 4.5), QPointF(x + 15, y + 5 + i * 4.5));
}

void WaitWindow::closeEvent(QCloseEvent* event)
{
    // Only RemoveWaitWindow ends it.
    event->ignore();
}

void WaitWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Escape is dropped; every other key goes on to the base handler.
    if (event->key() == Qt::Key_Escape)
        return;
    QWidget::keyPressEvent(event);
}

} // namespace core

namespace {

QPointer<QWidget>& waitWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void CreateWaitWindow()
{
    // A second call replaces the reference; the earlier window is not lost but closed.
    if (QWidget* old = waitWindow().data())
        old->deleteLater();
    auto* w = new core::WaitWindow;
    waitWindow() = w;
    w->showCentered();
}

void RemoveWaitWindow()
{
    if (QWidget* w = waitWindow().data()) {
        waitWindow() = nullptr;
        // The pointer is cleared before the delete, so WaitWindow() does not return the window
        // while it is being destroyed.
        delete w;
    }
}

QWidget* WaitWindow()
{
    return waitWindow().data();
}

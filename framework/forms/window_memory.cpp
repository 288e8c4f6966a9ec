/*
 * Keeps per-user placement and named values for a window in UserStore, all under one key built
 * from the window's class. SavePlacement and RestorePlacement read and write the same value names,
 * so a window saved with size can be restored with or without it. Every instance of one class
 * shares the entry, and a restored position only applies if part of the title strip still lands on
 * some screen.
 */
#include "framework/forms/window_memory.h"

#include "platform/user_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using platform::UserStore;

namespace framework {

QString PlacementKey(const QWidget* window)
{
    // Uses the runtime class name, so all windows of the same class read and write one entry, and
    // renaming the class leaves earlier stored values behind.
    return QStringLiteral("Software\\Vermo\\") + QString::fromLatin1(window->metaObject()->className());
}

void SavePlacement(const QWidget* window, bool withSize)
{
    const QString key = PlacementKey(window);
    // The frame's position, as move() takes it back.
    UserStore::setValue(key, QStringLiteral("Left"), window->pos().x());
    UserStore::setValue(key, QStringLiteral("Top"), window->pos().y());
    // Without size only the position is written; a width and height stored before stay as they
    // were.
    if (withSize) {
        UserStore::setValue(key, QStringLiteral("Width"), window->width());
        UserStore::setValue(key, QStringLiteral("Height"), window->height());
    }
}

void RestorePlacement(QWidget* window, bool withSize)
{
    const QString key = PlacementKey(window);
    // Both values must exist; a stored width without a height skips the resize entirely.
    if (withSize && UserStore::contains(key, QStringLiteral("Width")) && UserStore::contains(key, QStringLiteral("Height"))) {
        const QSize size(UserStore::value(key, QStringLiteral("Width")).toInt(),
                         UserStore::value(key, QStringLiteral("Height")).toInt());
        // Each dimension is raised separately: stored 300x200 with a minimum of 400x150 gives
        // 400x200.
        window->resize(size.expandedTo(window->minimumSize()));
    }
    // No stored position leaves the window wherever it already is.
    if (!UserStore::contains(key, QStringLiteral("Left")) || !UserStore::contains(key, QStringLiteral("Top")))
        return;
    const QPoint pos(UserStore::value(key, QStringLiteral("Left")).toInt(),
                     UserStore::value(key, QStringLiteral("Top")).toInt());
    // A screen that was there when the position was stored may be gone.
    const QRect title(pos, QSize(qMin(window->width(), 100), 20));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(title)) {
            window->move(pos);
            return;
        }
    }
}

// Shares the placement key, so a name equal to Left, Top, Width or Height would read or overwrite
// placement data.
QVariant RememberedValue(const QWidget* window, const QString& name, const QVariant& fallback)
{
    return platform::UserStore::value(PlacementKey(window), name, fallback);
}

void RememberValue(const QWidget* window, const QString& name, const QVariant& value)
{
    platform::UserStore::setValue(PlacementKey(window), name, value);
}

} // namespace framework

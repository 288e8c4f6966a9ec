/*
 * Plays a sound without blocking. An installed test player takes every call; otherwise the first
 * of paplay and aplay found on the path is started detached, and the system beep sounds when
 * neither is found or starts.
 */
#include "platform/sound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

SoundPlayer& installedPlayer()
{
    static SoundPlayer player;
    return player;
}

} // namespace

SoundPlayer setSoundPlayer(SoundPlayer player)
{
    // The previous player is moved out before the new one goes in, so the caller gets it back
    // whole.
    SoundPlayer previous = std::move(installedPlayer());
    installedPlayer() = std::move(player);
    return previous;
}

void playSoundAsync(const QString& path)
{
    if (installedPlayer()) {
        installedPlayer()(path);
        return;
    }
    // A detached player, so the search goes on while it sounds.
    for (const char* player : {"paplay", "aplay"}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (exe.isEmpty())
            continue;
        QStringList args;
        if (qstrcmp(player, "aplay") == 0)
            args << QStringLiteral("-q");
        args << path;
        if (QProcess::startDetached(exe, args))
            return;
    }
    QApplication::beep();
}

} // namespace platform

#pragma once

#include <QString>

#include <functional>

namespace platform {

// Plays a sound file without waiting for it: through the desktop's player when
// there is one, else the system beep.
void playSoundAsync(const QString& path);

// Tests count sounds by installing their own player; returns the previous one
// (an empty player means the real one).
using SoundPlayer = std::function<void(const QString& path)>;
SoundPlayer setSoundPlayer(SoundPlayer player);

} // namespace platform

#pragma once

#include <QString>

#include <functional>

namespace framework {

// "<program folder>/Sounds/Oops.wav": played when a search finds nothing.
QString oopsSoundPath();

// Plays a sound file without waiting for it: through the desktop's player when
// there is one, else the system beep.
void playSoundAsync(const QString& path);

// Tests count sounds by installing their own player; returns the previous one
// (an empty player means the real one).
using SoundPlayer = std::function<void(const QString& path)>;
SoundPlayer setSoundPlayer(SoundPlayer player);

} // namespace framework

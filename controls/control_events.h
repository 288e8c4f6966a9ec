#pragma once

// The shapes in which the forms know the controls' events and text case.

#include <QChar>
#include <Qt>

#include <functional>

class QObject;

// The events of the controls, in the shapes the forms know them. A key
// handler may set the key to 0 (or the character to a null one) to swallow it.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

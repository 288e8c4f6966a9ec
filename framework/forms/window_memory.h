#pragma once

// What a window remembers per user between runs: where it was and how large,
// and a few values of its own.

#include <QString>
#include <QVariant>

class QWidget;

namespace framework {

// Window placement per user: key "Software\Vermo\" + the window's class name,
// values "Left", "Top" and, with size, "Width" and "Height". A stored position
// off every screen is ignored, a stored size never goes below the minimum.
QString PlacementKey(const QWidget* window);
void SavePlacement(const QWidget* window, bool withSize);
void RestorePlacement(QWidget* window, bool withSize);

// A value an entry form remembers per user between runs (the last delivery
// date, the document type used last), kept beside the form's placement under
// a name such as "eDBDruhDokladu.SKeyValue".
QVariant RememberedValue(const QWidget* window, const QString& name, const QVariant& fallback = {});
void RememberValue(const QWidget* window, const QString& name, const QVariant& value);

} // namespace framework

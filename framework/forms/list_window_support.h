#pragma once

// Small pieces the list windows and entry forms share: how a modal window is
// run (a seam tests drive), where a window reopens, and moving the focus on.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QDialog;
class QWidget;

namespace framework {

// Runs a window modally and returns its result. Tests install a runner that
// shows the window, acts on it and returns dialog.result(); nullptr restores
// exec(). Returns the previous runner.
using ModalRunner = std::function<int(QDialog& dialog)>;
ModalRunner setModalRunner(ModalRunner runner);
int ExecModal(QDialog& dialog);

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

// Gives the focus to the next control after from in the window's tab order
// (skipping from's own parts); true when one took it.
bool FocusNextControl(QWidget* from);
// The first control of the window in tab order that can take the focus,
// passing over the skipped ones unless nothing else can.
QWidget* FirstControl(QWidget* window, const QList<QWidget*>& skipped = {});

} // namespace framework

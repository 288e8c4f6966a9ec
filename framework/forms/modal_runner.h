#pragma once

#include <functional>

class QDialog;

namespace framework {

// Runs a window modally and returns its result. Tests install a runner that
// shows the window, acts on it and returns dialog.result(); nullptr restores
// exec(). Returns the previous runner.
using ModalRunner = std::function<int(QDialog& dialog)>;
ModalRunner setModalRunner(ModalRunner runner);
int ExecModal(QDialog& dialog);

} // namespace framework

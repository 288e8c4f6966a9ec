/*
 * Holds one process-wide runner in a function-local static; ExecModal calls it when set, otherwise
 * the dialog's own exec.
 */
#include "framework/forms/modal_runner.h"

#include <QDialog>

namespace framework {
namespace {

ModalRunner& runner()
{
    static ModalRunner r;
    return r;
}

} // namespace

ModalRunner setModalRunner(ModalRunner r)
{
    ModalRunner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}

int ExecModal(QDialog& dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

} // namespace framework

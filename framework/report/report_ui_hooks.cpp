/*
 * Keeps one process-wide set of hooks for the modal steps of printing, starting from the real Qt
 * dialogs. ScopedUiHooks saves the whole current set, swaps in only the members it was given, and
 * copies the saved set back when it is destroyed. Because the destructor restores everything at
 * once, nested scopes must end in reverse order of creation, or an outer restore is overwritten.
 */
#include "framework/report/report_ui_hooks.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {

UiHooks defaults()
{
    UiHooks h;
    h.exec = [](QDialog& dialog) { return dialog.exec(); };
    h.askPrinter = [](QPrinter& printer, int pageCount, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        // The range never falls below 1..1, so a document reported with 0 pages still gives the
        // dialog a valid range: qMax(1, 0) is 1.
        dialog.setMinMax(1, qMax(1, pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    };
    h.askSaveFile = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
    return h;
}

} // namespace

UiHooks& uiHooks()
{
    // A function-local static, built from defaults() on the first call only; every later call
    // returns the same object, which the scopes modify.
    static UiHooks hooks = defaults();
    return hooks;
}

ScopedUiHooks::ScopedUiHooks(const UiHooks& hooks)
    : m_saved(uiHooks())
{
    // An empty std::function means "keep the current hook", so a test can replace askPrinter alone
    // and leave exec and askSaveFile as they are.
    if (hooks.exec)
        uiHooks().exec = hooks.exec;
    if (hooks.askPrinter)
        uiHooks().askPrinter = hooks.askPrinter;
    if (hooks.askSaveFile)
        uiHooks().askSaveFile = hooks.askSaveFile;
}

ScopedUiHooks::~ScopedUiHooks()
{
    uiHooks() = m_saved;
}

} // namespace report

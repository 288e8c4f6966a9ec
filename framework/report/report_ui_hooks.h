#pragma once

// The modal steps of printing go through these hooks, so that tests can drive
// the print window, the preview and the designer without a human.

#include <QString>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace report {

struct UiHooks {
    // Runs a modal window; returns its result.
    std::function<int(QDialog& dialog)> exec;
    // The platform print dialog on a printer; false when the user cancelled.
    std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)> askPrinter;
    // A file name to save to; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>
        askSaveFile;
};

UiHooks& uiHooks();

// Replaces some hooks for its lifetime (members left empty keep the current ones).
class ScopedUiHooks {
public:
    explicit ScopedUiHooks(const UiHooks& hooks);
    ~ScopedUiHooks();
    ScopedUiHooks(const ScopedUiHooks&) = delete;
    ScopedUiHooks& operator=(const ScopedUiHooks&) = delete;

private:
    UiHooks m_saved;
};

} // namespace report

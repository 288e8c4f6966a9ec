#pragma once

// The exception report: the dialog every unhandled error ends in, and the
// application-wide handler that shows it.

#include "shell/exception_report.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class MailHandoff;
}

namespace shell {

class TExceptionDialog : public QDialog {
    Q_OBJECT
public:
    TExceptionDialog(const ExceptionInfo& info, QWidget* focused, QWidget* parent = nullptr);
    ~TExceptionDialog() override;

    QPlainTextEdit* TextLabel;
    QLabel* Label1;
    QPushButton* OkBtn;
    QPushButton* btnSend;
    QPushButton* DetailsBtn;
    QPlainTextEdit* DetailsMemo;
    QFrame* Bevel1;

    // Builds the rest of the report and logs it; runs once, when the dialog is shown.
    void CreateReport();
    bool reportComplete() const { return m_complete; }
    QString GetReportAsText() const;
    void CopyReportToClipboard();
    void SetDetailsVisible(bool visible);
    bool detailsVisible() const { return m_detailsVisible; }
    void btnSendClick();

    QString message() const { return m_message; }
    QStringList report() const { return m_report; }

    // Where the log goes; the program's own log beside it unless a test says otherwise.
    QString logFile;
    // The mail hand-off; replaceable in tests.
    std::unique_ptr<platform::MailHandoff> mail;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    ExceptionInfo m_info;
    QPointer<QWidget> m_focused;
    QString m_message;
    QStringList m_report;
    bool m_complete = false;
    bool m_detailsVisible = false;
    int m_collapsedHeight = 0;
};

// How the handler shows the dialog; exec() unless a test drives it.
using ExceptionDialogRunner = std::function<void(TExceptionDialog&)>;
ExceptionDialogRunner setExceptionDialogRunner(ExceptionDialogRunner runner);

// Switches the handler on at program start and off at its end.
void InitializeHandler();
void UnInitializeHandler();
bool handlerInstalled();

// Shows one error: the dialog, or a plain message box while a dialog is
// already open. Call on the GUI thread.
void ShowException(const std::exception_ptr& error, const ThrowTrace& trace, bool mainThread = true,
                   const QString& threadDescription = QString());
// The current exception of a catch block on the GUI thread.
void HandleException(const std::exception_ptr& error);
// From any other thread: the error goes to the GUI thread and is shown there.
void HandleThreadException(const std::exception_ptr& error, const QString& threadDescription);

// The application object: an error escaping any event handler ends in the
// report instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace shell

/*
 * Shows a blocking error report for exceptions that TApplication::notify catches, or that worker
 * threads hand over through HandleThreadException. Worker errors are queued to the application's
 * thread together with the throw trace taken on the thread that threw. ShowException builds the
 * ExceptionInfo and lets one report dialog be open at a time; an error arriving meanwhile gets a
 * plain message box. The dialog shows the message at once and appends the stack, system, module
 * and control sections on its first show. It writes the report to the error log and only then
 * enables OK and Details. It keeps its position and width in the user store and can hand the
 * report to the mail client.
 */
#include "shell/exception_dialog.h"

#include "platform/mail_handoff.h"
#include "platform/user_store.h"
#include "core/messages.h"
#include "shell/product_info.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace shell {
namespace {

// Read back in the constructor and written in done(), so the dialog reopens where it was last
// closed.
const QString kPlacementKey = QStringLiteral("Software\\Vermo\\TExceptionDialog");
const QString kDetails = QStringLiteral("&Detaily");

// An empty runner makes ShowException call exec(); a set one receives the dialog instead.
ExceptionDialogRunner& runner()
{
    static ExceptionDialogRunner r;
    return r;
}

// Set for the lifetime of ShowException's dialog by its Reset guard.
bool g_showing = false;
// Switched together with throw tracing by InitializeHandler and UnInitializeHandler;
// TApplication::notify reads it on every event.
std::atomic<bool> g_installed{false};

} // namespace

TExceptionDialog::TExceptionDialog(const ExceptionInfo& info, QWidget* focused, QWidget* parent)
    : QDialog(parent)
    , logFile(errorLogFile())
    , mail(std::make_unique<platform::MailHandoff>())
    , m_info(info)
    , m_focused(focused)
{
    setObjectName(QStringLiteral("ExceptionDialog"));
    setWindowTitle(QStringLiteral("%1 - chyba systému").arg(ApplicationTitle()));
    setMinimumWidth(200);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    TextLabel = new QPlainTextEdit(this);
    TextLabel->setObjectName(QStringLiteral("TextLabel"));
    TextLabel->setReadOnly(true);
    TextLabel->setFrameShape(QFrame::NoFrame);
    TextLabel->viewport()->setAutoFillBackground(false);
    TextLabel->setToolTip(QStringLiteral("Použite Ctrl+C pre skopírovanie chybovej správy do schránky"));
    // Four lines of the message; a longer one scrolls.
    TextLabel->setFixedHeight(TextLabel->fontMetrics().lineSpacing() * 4 + 8);

    Label1 = new QLabel(QStringLiteral("POZOR: Pokiaľ sa chyba vyskytuje častejšie, stlačte tlačidlo \"Odoslať\" pre "
                                       "odoslanie chybovej správy programátorovi."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont warning = Label1->font();
    warning.setBold(true);
    Label1->setFont(warning);

    OkBtn = new QPushButton(QStringLiteral("&OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    btnSend = new QPushButton(QStringLiteral("&Odoslať"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setToolTip(
        QStringLiteral("Pokiaľ máte nakonfigurovaného MAPI klienta tak program pošle chybovník programátorovi."));
    DetailsBtn = new QPushButton(kDetails + QStringLiteral(" >>"), this);
    DetailsBtn->setObjectName(QStringLiteral("DetailsBtn"));
    DetailsBtn->setToolTip(QStringLiteral("Zobrazí alebo skryje podrobný popis chyby"));
    // With autoDefault off on all three, Enter triggers only OK, which is the default button.
    for (QPushButton* b : {OkBtn, btnSend, DetailsBtn}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    OkBtn->setDefault(true);
    // Both are enabled by CreateReport once the full report is written and logged.
    OkBtn->setEnabled(false);
    DetailsBtn->setEnabled(false);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    DetailsMemo = new QPlainTextEdit(this);
    DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
    DetailsMemo->setReadOnly(true);
    DetailsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    DetailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DetailsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    DetailsMemo->setFont(mono);
    DetailsMemo->setVisible(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkBtn);
    buttons->addWidget(btnSend);
    buttons->addWidget(DetailsBtn);
    buttons->addStretch();

    auto* top = new QGridLayout;
    top->addWidget(icon, 0, 0);
    top->addWidget(TextLabel, 0, 1);
    top->addLayout(buttons, 0, 2);
    top->addWidget(Label1, 1, 0, 1, 3);
    top->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Bevel1);
    layout->addWidget(DetailsMemo, 1);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(DetailsBtn, &QPushButton::clicked, this, [this] { SetDetailsVisible(!m_detailsVisible); });
    connect(btnSend, &QPushButton::clicked, this, &TExceptionDialog::btnSendClick);

    m_message = dialogMessage(m_info.message);
    // A copy is converted for display, so m_message keeps its \r\n for the clipboard, mail and
    // log.
    TextLabel->setPlainText(QString(m_message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Only the header so far; CreateReport appends the remaining sections to the same list.
    m_report = reportHeader(m_info);
    DetailsMemo->setPlainText(m_report.join(QLatin1Char('\n')));

    // The starting size is 480 wide at the layout's height. A stored width is used only from 200
    // up, the minimum width. The position is used only when Left and Top both parse as integers,
    // so a missing Top leaves placement to the window system.
    resize(480, sizeHint().height());
    bool leftOk = false;
    bool topOk = false;
    const int left = platform::UserStore::value(kPlacementKey, QStringLiteral("Left")).toInt(&leftOk);
    const int topPos = platform::UserStore::value(kPlacementKey, QStringLiteral("Top")).toInt(&topOk);
    const int width = platform::UserStore::value(kPlacementKey, QStringLiteral("Width")).toInt();
    if (width >= 200)
        resize(width, height());
    if (leftOk && topOk)
        move(left, topPos);
}

TExceptionDialog::~TExceptionDialog() = default;

void TExceptionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; m_complete keeps the beep and the report to the first one.
    if (m_complete)
        return;
    QApplication::beep();
    // An error of the main thread gets its dialog on screen first; the report follows.
    if (m_info.mainThread)
        QTimer::singleShot(0, this, &TExceptionDialog::CreateReport);
    else
        CreateReport();
}

// Guarded by m_complete because it can be reached again after the deferred call. The wait cursor
// covers the slow collection, and the log entry is written once, before the buttons are enabled.
void TExceptionDialog::CreateReport()
{
    if (m_complete)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_report << reportStack(m_info.trace) << reportSystem() << reportModules() << reportControls(m_focused.data());
    DetailsMemo->setPlainText(m_report.join(QLatin1Char('\n')));
    ReportToLog(logFile, m_message, m_report, QDateTime::currentDateTime());
    DetailsMemo->verticalScrollBar()->setValue(0);
    DetailsMemo->moveCursor(QTextCursor::Start);
    QApplication::restoreOverrideCursor();
    m_complete = true;
    OkBtn->setEnabled(true);
    DetailsBtn->setEnabled(true);
    OkBtn->setFocus();
}

QString TExceptionDialog::GetReportAsText() const
{
    // The same text as the mail body, but with a single line break after the message.
    return m_message + QStringLiteral("\r\n") + m_report.join(QStringLiteral("\r\n"));
}

void TExceptionDialog::CopyReportToClipboard()
{
    QApplication::clipboard()->setText(GetReportAsText());
    QApplication::beep();
}

void TExceptionDialog::SetDetailsVisible(bool visible)
{
    // Returning early keeps m_collapsedHeight from being overwritten with an expanded height.
    if (visible == m_detailsVisible)
        return;
    m_detailsVisible = visible;
    if (visible) {
        m_collapsedHeight = height();
        DetailsMemo->setVisible(true);
        DetailsBtn->setText(QStringLiteral("<< ") + kDetails);
        const QScreen* s = screen();
        // The expanded height is the collapsed height + 300, capped at the screen's available
        // height. For example 180 collapsed gives 480 unless the screen is smaller.
        const int maxHeight = s ? s->availableGeometry().height() : m_collapsedHeight + 300;
        resize(width(), std::min(maxHeight, std::max(m_collapsedHeight + 300, m_collapsedHeight + 100)));
    } else {
        DetailsMemo->setVisible(false);
        DetailsBtn->setText(kDetails + QStringLiteral(" >>"));
        // Activating the layout first drops the hidden memo from the size. A collapsed height
        // never recorded (0) falls back on minimumSizeHint.
        layout()->activate();
        resize(width(), m_collapsedHeight > 0 ? m_collapsedHeight : minimumSizeHint().height());
    }
}

void TExceptionDialog::btnSendClick()
{
    platform::MailMessage m;
    m.recipientName = product::supportName();
    m.recipientAddress = product::supportAddress();
    m.subject = product::title() + QStringLiteral(" - Chybové hlásenie");
    m.body = m_message + QStringLiteral("\r\n\r\n") + m_report.join(QStringLiteral("\r\n"));
    // The log is attached only when it exists; the body carries the full report either way.
    m.attachment = QFile::exists(logFile) ? logFile : QString();
    if (mail->send(m)) {
        // A log of the same day already sent keeps this one growing.
        if (QFile::exists(logFile))
            QFile::rename(logFile, QFileInfo(logFile).absolutePath() + QLatin1Char('/')
                                       + QFileInfo(sentErrorLogFile(QDate::currentDate())).fileName());
        PlainMessage(QStringLiteral("Správa bola uložená do e-mailového klienta a je pripravená na odoslanie."),
                     mtInformation);
    } else {
        PlainMessage(
            QStringLiteral("Chyba pri odoslaní správy do e-mailového klienta. Kontaktujte administratora systému."),
            mtError);
    }
    OkBtn->setFocus();
}

void TExceptionDialog::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C works before the report is complete and copies whatever m_report holds at that
    // moment.
    if (event->matches(QKeySequence::Copy)) {
        CopyReportToClipboard();
        return;
    }
    // Enter and Escape only close the dialog once the report is written.
    if (!m_complete && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return))
        return;
    QDialog::keyPressEvent(event);
}

void TExceptionDialog::done(int result)
{
    // done() is the path of accept and reject alike, so the placement is saved however the dialog
    // is closed.
    platform::UserStore::setValue(kPlacementKey, QStringLiteral("Left"), pos().x());
    platform::UserStore::setValue(kPlacementKey, QStringLiteral("Top"), pos().y());
    platform::UserStore::setValue(kPlacementKey, QStringLiteral("Width"), width());
    QDialog::done(result);
}

ExceptionDialogRunner setExceptionDialogRunner(ExceptionDialogRunner r)
{
    // The previous runner is returned so a caller can put it back.
    ExceptionDialogRunner previous = runner();
    runner() = std::move(r);
    return previous;
}

void InitializeHandler()
{
    g_installed = true;
    // Throw tracing is tied to installation so lastThrowTrace has a trace for the errors notify
    // catches.
    setThrowTracing(true);
}

void UnInitializeHandler()
{
    g_installed = false;
    setThrowTracing(false);
}

bool handlerInstalled()
{
    return g_installed;
}

void ShowException(const std::exception_ptr& error, const ThrowTrace& trace, bool mainThread,
                   const QString& threadDescription)
{
    ExceptionInfo info = describeException(error);
    info.trace = trace;
    info.mainThread = mainThread;
    info.threadDescription = threadDescription;
    // The report dialog is reentered only after the first one returns; later errors meanwhile are
    // not logged.
    if (g_showing) {
        // A second error while the first is on screen: a plain box, no second report.
        PlainMessage(dialogMessage(info.message), mtError);
        return;
    }
    g_showing = true;
    // The destructor clears the flag even when the runner or the dialog throws.
    struct Reset {
        ~Reset() { g_showing = false; }
    } reset;
    // The focus widget is taken before the dialog exists, so the controls section describes where
    // the user was.
    TExceptionDialog dialog(info, QApplication::focusWidget());
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
}

void HandleException(const std::exception_ptr& error)
{
    ShowException(error, lastThrowTrace(), true);
}

void HandleThreadException(const std::exception_ptr& error, const QString& threadDescription)
{
    // The trace lives with the thread that threw; take it before leaving it.
    const ThrowTrace trace = lastThrowTrace();
    // Without a description, the thread is named by its numeric id.
    QString description = threadDescription;
    if (description.isEmpty())
        description = QStringLiteral("ID %1").arg(quintptr(QThread::currentThreadId()));
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object the error is dropped, since there is no event loop to show it
    // on.
    if (!app)
        return;
    // The lambda captures by value because it runs later, on the application's thread.
    QMetaObject::invokeMethod(
        app, [error, trace, description] { ShowException(error, trace, false, description); }, Qt::QueuedConnection);
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Without the handler, exceptions pass through notify untouched.
    if (!handlerInstalled())
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}

} // namespace shell

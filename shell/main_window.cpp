/*
 * Builds the launcher window, owns the program's database connection and opens each module window
 * from a button press. Construction fills any unset environment hook with its default and builds
 * the widgets. It then registers Reconnect as the shared reconnect callback and runs FormCreate,
 * which reads the configuration and opens the connection. Pressing a button checks the button's
 * rights and the connection, then hides this window while the module window runs modally and shows
 * it again afterwards. Keys press a button by its caption's letter without Alt. Closing only
 * minimises unless ShiftForClose is off, Shift is held or the session is ending.
 */
#include "shell/main_window.h"

#include "controls/kvo_button.h"
#include "platform/computer_name.h"
#include "platform/fb/error.h"
#include "platform/fb/services.h"
#include "core/access_rights.h"
#include "shell/button_icons.h"
#include "shell/database_backup.h"
#include "shell/exception_dialog.h"
#include "shell/database_command.h"
#include "shell/overdue_line.h"
#include "framework/forms/key_help.h"
#include "core/file_version.h"
#include "core/connection_recovery.h"
#include "core/messages.h"
#include "core/database_error_report.h"
#include "shell/product_info.h"
#include "core/install_layout.h"
#include "core/program_config.h"
#include "core/settings_store.h"
#include "shell/upgrade_runner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The program's version resource; GetFileVer reads it from the running file.
VERMO_VERSION_RESOURCE("FileVersion=" VOVEZADUVA_VERSION "\n"
                       "ProductVersion=" VOVEZADUVA_VERSION "\n"
                       "FileDescription=Vovezaduva - evidencia objednávok, reklamácií, servisu a pošty\n"
                       "ProductName=Vovezaduva\n");

// Set by the constructor; the destructor clears it only while it still points at that window.
TfrmMain* frmMain = nullptr;

namespace shell {

TKvoBtn* ButtonByName::get() const
{
    // Only direct children are searched, and buildWindow parents every button to the window
    // itself; a name with no button gives nullptr.
    return m_window->findChild<TKvoBtn*>(QLatin1String(m_name), Qt::FindDirectChildrenOnly);
}

THotLink::THotLink(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Underline and blue text make the label read as a link.
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 70, 170));
    setPalette(pal);
}

void THotLink::mouseReleaseEvent(QMouseEvent* event)
{
    // The signal fires only when the left button is released inside the label, so pressing and
    // dragging off cancels the click, as on a push button.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace shell

namespace {

// The mnemonic letter of a caption ("&A. Adresár" -> 'A').
QChar mnemonicOf(const QString& caption)
{
    // Only the first '&' counts; a caption without one, or ending in it, gives a null QChar that
    // matches no key.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return (amp >= 0 && amp + 1 < caption.size()) ? caption[amp + 1].toUpper() : QChar();
}

// A module window that is not a dialog gets a loop of its own until it closes.
void runModalWindow(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    // A plain widget has no exec, so a local loop stands in for one until the window closes or
    // hides.
    QEventLoop loop;
    struct CloseWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
                QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
            // Returning false still lets the window receive the event itself.
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    window->installEventFilter(&watcher);
    // Application modality keeps the hidden main window and any other window from taking input
    // while the loop runs.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    // The watcher lives on this stack frame, so it is taken off the window before it is destroyed.
    window->removeEventFilter(&watcher);
}

} // namespace

TfrmMain::TfrmMain()
    : TfrmMain(Environment())
{
}

// Members start in their declaration order: IBD, then IBDT and ibs, which are built on it, and
// m_env last.
TfrmMain::TfrmMain(Environment environment)
    : IBDT(IBD)
    , ibs(IBD, IBDT)
    , m_env(std::move(environment))
{
    // Set first, because code run while this window is being constructed reaches the connection
    // through frmMain.
    frmMain = this;
    // Each hook a caller left unset gets the real behaviour; tests pass their own.
    if (m_env.programPath.isEmpty())
        m_env.programPath = QCoreApplication::applicationFilePath();
    if (!m_env.runModal)
        m_env.runModal = runModalWindow;
    if (!m_env.keyboardModifiers)
        m_env.keyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    if (!m_env.openUrl)
        m_env.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (!m_env.afterConnect)
        m_env.afterConnect = [](shell::AfterConnectContext& ctx) { return shell::IBDAfterConnect(ctx); };

    // The widgets must exist before FormCreate opens the connection.
    buildWindow();
    core::SetReconnect([this] { return Reconnect(); });
    // A failure here is reported and construction still completes, leaving a window without a
    // connection.
    try {
        FormCreate();
    } catch (...) {
        shell::HandleException(std::current_exception());
    }
}

TfrmMain::~TfrmMain()
{
    // A window that is no longer the registered one leaves frmMain and the reconnect callback
    // alone.
    if (frmMain == this) {
        frmMain = nullptr;
        core::SetReconnect({});
    }
}

void TfrmMain::buildWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(shell::product::title());
    setWindowIcon(shell::applicationIcon());
    // Not resizable; it can be minimised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    pnlProgramName = new QFrame(this);
    pnlProgramName->setObjectName(QStringLiteral("pnlProgramName"));
    pnlProgramName->setFrameShape(QFrame::StyledPanel);
    pnlProgramName->setAutoFillBackground(true);
    QPalette headerPalette = pnlProgramName->palette();
    QLinearGradient gradient(0, 0, 0, 70);
    gradient.setColorAt(0, QColor(250, 252, 255));
    gradient.setColorAt(1, QColor(218, 230, 245));
    headerPalette.setBrush(QPalette::Window, gradient);
    pnlProgramName->setPalette(headerPalette);

    JvHotLinkApplicationName = new QLabel(shell::product::title(), pnlProgramName);
    JvHotLinkApplicationName->setObjectName(QStringLiteral("JvHotLinkApplicationName"));
    QFont titleFont = JvHotLinkApplicationName->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    JvHotLinkApplicationName->setFont(titleFont);
    JvHotLinkApplicationName->setStyleSheet(QStringLiteral("color: #1d3f73;"));

    JvHotLinkWeb = new shell::THotLink(shell::product::webAddress(), pnlProgramName);
    JvHotLinkWeb->setObjectName(QStringLiteral("JvHotLinkWeb"));
    JvHotLinkeMail = new shell::THotLink(shell::product::supportAddress(), pnlProgramName);
    JvHotLinkeMail->setObjectName(QStringLiteral("JvHotLinkeMail"));
    connect(JvHotLinkWeb, &shell::THotLink::clicked, this, &TfrmMain::JvHotLinkWebClick);
    connect(JvHotLinkeMail, &shell::THotLink::clicked, this, &TfrmMain::JvHotLinkeMailClick);

    auto* header = new QVBoxLayout(pnlProgramName);
    header->setContentsMargins(12, 8, 12, 8);
    header->setSpacing(3);
    header->addWidget(JvHotLinkApplicationName);
    // The overdue line is given the connection and this window.
    lblPoTermine = new shell::TOverdueLine(IBD, this, pnlProgramName);
    header->addWidget(lblPoTermine);
    // Its links open the same button's overdue-only window.
    connect(lblPoTermine, &shell::TOverdueLine::openOverdue, this, [this](const QString& b) { openModule(b, true); });
    auto* links = new QHBoxLayout;
    links->addWidget(JvHotLinkWeb);
    links->addStretch();
    links->addWidget(JvHotLinkeMail);
    header->addLayout(links);

    // Numbered buttons down the left column, lettered ones down the right.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Rows used so far in each grid column.
    int filled[2] = {0, 0};
    QWidget* previous = nullptr;
    for (const shell::MainButton& row : shell::mainButtons()) {
        const QString caption = QString::fromUtf8(row.caption);
        auto* b = new TKvoBtn(caption, this);
        b->setObjectName(QString::fromLatin1(row.name));
        b->setIcon(shell::moduleIcon(row.icon));
        b->setIconSize(QSize(32, 32));
        b->setMinimumSize(210, 46);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
        // A button whose module is not in the program yet cannot be pressed.
        b->setEnabled(moduleFor(b->objectName()) != nullptr);
        connect(b, &TKvoBtn::clicked, this, [this, name = b->objectName()] { openModule(name); });
        // A digit letter goes left, any other right: "&8. Prehľad" is the eighth digit row, so it
        // lands at row 7 of column 0, and "&A. Adresár" at row 0 of column 1.
        const int column = mnemonicOf(caption).isDigit() ? 0 : 1;
        grid->addWidget(b, filled[column]++, column);
        // Tab order follows the table order, not the grid position.
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(pnlProgramName);
    layout->addLayout(grid);
    // The fixed size constraint pins the window to its layout's size hint, matching the
    // non-resizable flags.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

const shell::ModuleWindow* TfrmMain::moduleFor(const QString& buttonName, bool overdueOnly) const
{
    // The first matching entry that has a create function wins; the pointer points into m_env and
    // stays valid while m_env's vectors are unchanged.
    for (const shell::ModuleWindow& m : overdueOnly ? m_env.overdueModules : m_env.modules) {
        if (m.button == buttonName && m.create)
            return &m;
    }
    return nullptr;
}

TKvoBtn* TfrmMain::button(const QString& name) const
{
    return findChild<TKvoBtn*>(name, Qt::FindDirectChildrenOnly);
}

void TfrmMain::FormCreate()
{
    NastavPristupy(true);
    QGuiApplication::setApplicationDisplayName(shell::product::title());
    ProgramConfig.IniFile = core::configurationFileOf(m_env.programPath);
    // No ini file beside the program yet means this is the first start.
    m_firstStart = !QFileInfo::exists(ProgramConfig.IniFile);
    core::ReadShiftForClose(ProgramConfig);
    // Any attachment still open is dropped, so OpenConnection starts from a closed IBD.
    if (IBD.isConnected())
        IBD.close();
    OpenConnection();
}

bool TfrmMain::OpenConnection()
{
    // Fills in IBD's connection settings from ProgramConfig and the data folder beside the
    // program.
    core::IBDLogin(ProgramConfig, IBD, core::dataFolderOf(m_env.programPath));
    // A restore cut short by a killed program is finished or undone before the file is opened.
    if (const QString done = shell::finishInterruptedRestore(IBD.databaseName); !done.isEmpty())
        GrayMessagedlg(done, mtInformation, mbOK, 0, mrOk);
    // Only a local database file that is missing is offered for creation.
    if (core::isMissingLocalDatabase(IBD.databaseName))
        offerNewDatabase();
    try {
        // Only fb::Error is caught here; any other exception reaches the caller.
        IBD.open();
    } catch (const fb::Error& e) {
        // The window opens without a connection; a module button offers it again.
        core::ShowOpenFailure(IBD.databaseName, e);
        return false;
    }
    // The result is taken after the after-connect step, so it reports the connection that step
    // leaves behind.
    IBDAfterConnect();
    return IBD.isConnected();
}

bool TfrmMain::Reconnect()
{
    try {
        // Only fb::Error from closing is swallowed; the reopen runs regardless.
        CloseConnection();
    } catch (const fb::Error&) {
        // A lost attachment cannot be ended politely; it is gone all the same.
    }
    return OpenConnection();
}

void TfrmMain::CloseConnection()
{
    // Uncommitted work in IBDT is rolled back before the detach.
    if (IBDT.isActive())
        IBDT.rollback();
    IBD.close();
}

void TfrmMain::offerNewDatabase()
{
    // Yes by default only on the very first start: later a mistyped or
    // unmounted path must not become an empty database with one Enter.
    const int answer = GrayMessagedlg(
        QStringLiteral("Databáza %1 neexistuje. Vytvoriť novú databázu?").arg(IBD.databaseName), mtConfirmation,
        mbYes | mbNo, 0, m_firstStart ? mrYes : mrNo);
    if (answer != mrYes)
        return;  // the open that follows fails and says why
    QString host;
    QString file;
    // Only the file part of a host-prefixed path is used for the folder and the new database.
    fb::splitDatabasePath(IBD.databaseName, host, file);
    // Missing folders on the path are created first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    shell::CreateSupportedDatabase(file, ProgramConfig.UserName, ProgramConfig.Password);
}

void TfrmMain::IBDAfterConnect()
{
    shell::AfterConnectContext ctx{IBD, IBDT, ProgramSettings, PristupovePrava, shell::SupportedVersion(),
                                   platform::computerName(), {}};
    // QCoreApplication::exit does nothing while no event loop runs, so the flag lets the caller
    // see through endProgram() that the program must end.
    if (m_env.afterConnect(ctx) == shell::AfterConnectResult::EndProgram) {
        m_endProgram = true;
        QCoreApplication::exit(1);
    }
}

void TfrmMain::NastavPristupy(bool value)
{
    ::NastavPristupy(value);
}

bool TfrmMain::NastaveniaBooleanRead(const QString& key)
{
    // Setting reads go through this window's query ibs.
    return ::NastaveniaBooleanRead(ibs, key);
}

double TfrmMain::NastaveniaExtendedRead(const QString& key)
{
    return ::NastaveniaExtendedRead(ibs, key);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMain::FormShow()
{
    int major = 0, minor = 0, release = 0, build = 0;
    QString text;
    GetFileVer(QCoreApplication::applicationFilePath(), major, minor, release, build, text);
    JvHotLinkApplicationName->setText(shell::product::title() + QStringLiteral(" - verzia ")
                                      + QString::asprintf("%d.%d.%d.%d", major, minor, release, build));
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery
    if (!m_sessionEnding && ProgramConfig.ShiftForClose && !(m_env.keyboardModifiers() & Qt::ShiftModifier)) {
        event->ignore();
        showMinimized();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // FormKeyDown
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        framework::ShowKeyHelp(this, KeyHelp());
        return;
    }
    // The overdue line gets unmodified keys before the button letters and keeps any key it
    // handles.
    if (mods == Qt::NoModifier && lblPoTermine->KeyPressed(event->key()))
        return;
    // A button's letter works without Alt, as it always has in this window.
    if (mods == Qt::NoModifier && !event->text().isEmpty()) {
        // The key's text is upper-cased to match mnemonicOf; a matched letter is consumed even
        // when its button is disabled.
        const QChar key = event->text().at(0).toUpper();
        for (const shell::MainButton& b : shell::mainButtons()) {
            if (mnemonicOf(QString::fromUtf8(b.caption)) != key)
                continue;
            TKvoBtn* target = button(QString::fromLatin1(b.name));
            if (target && target->isEnabled()) {
                target->setFocus();
                target->click();
            }
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QList<framework::KeyHelpRow> TfrmMain::KeyHelp() const
{
    QList<framework::KeyHelpRow> rows;
    for (const shell::MainButton& b : shell::mainButtons()) {
        const QString caption = QString::fromUtf8(b.caption);
        const TKvoBtn* target = button(QString::fromLatin1(b.name));
        // Disabled buttons are left out of the help.
        if (target && target->isEnabled())
            rows.append({QString(mnemonicOf(caption)), framework::PlainCaption(caption)});
    }
    // The overdue keys are listed only while the overdue line is visible.
    if (lblPoTermine->isVisibleTo(this)) {
        for (const shell::OverdueLink& l : shell::TOverdueLine::Links())
            rows.append({framework::KeyName(l.key), QStringLiteral("Po termíne: ") + l.caption});
    }
    rows.append({framework::KeyName(Qt::Key_Escape), QStringLiteral("Koniec programu")});
    rows.append({framework::KeyName(Qt::Key_F1), QStringLiteral("Zoznam klávesov tohto okna")});
    return rows;
}

int TfrmMain::WMQueryEndSession()
{
    // The flag makes closeEvent accept instead of minimising.
    m_sessionEnding = true;
    QCoreApplication::quit();
    return 1;
}

void TfrmMain::openModule(const QString& buttonName, bool overdueOnly)
{
    for (const shell::MainButton& b : shell::mainButtons()) {
        if (buttonName != QLatin1String(b.name))
            continue;
        // A button with no rights is always allowed; otherwise any one right suffices, so
        // btnPrehlad opens with REKLAMACIE_SELECT, SERVIS_SELECT or DENNIK_SELECT. A name that is
        // not in the table skips this check.
        const bool allowed = b.rights.empty() || std::any_of(b.rights.begin(), b.rights.end(), [](TPravo r) {
                                 return PristupovePrava[size_t(r)];
                             });
        if (!allowed) {
            PristupZamietnuty();
            return;
        }
        break;
    }
    const shell::ModuleWindow* module = moduleFor(buttonName, overdueOnly);
    if (!module)
        return;
    // Without a connection the user is offered a reconnect; the module opens only if
    // OfferReconnect returns true.
    if (!IBD.isConnected() && !core::OfferReconnect(core::kNotConnected))
        return;
    hide();
    // The main window comes back even when the module window fails.
    struct ShowAgain {
        TfrmMain* window;
        // Runs on every exit from this scope, including an exception from create or runModal.
        ~ShowAgain() { window->show(); }
    } showAgain{this};
    // The window is deleted once runModal returns; a null window is never shown.
    std::unique_ptr<QWidget> window(module->create());
    if (window)
        m_env.runModal(window.get());
}

void TfrmMain::JvHotLinkWebClick()
{
    // fromUserInput turns a bare host name into a web URL.
    m_env.openUrl(QUrl::fromUserInput(JvHotLinkWeb->text()));
}

void TfrmMain::JvHotLinkeMailClick()
{
    // A false result from openUrl is reported as a missing mail client.
    if (!m_env.openUrl(QUrl(QStringLiteral("mailto:") + JvHotLinkeMail->text())))
        NoMailClient();
}

/*
 * A dialog for backing up and restoring the program's database, using the folder from the
 * configuration and a remembered file name. Each button checks its input before anything runs.
 * runWithoutConnection then disables the window and lets the operation close the main connection
 * and write progress into the log pane. Afterwards it reopens the connection whatever happened.
 * The file name and window placement are restored when the dialog is built and saved when it ends.
 */
#include "shell/backup_window.h"

#include "controls/validated_edit.h"
#include "core/messages.h"
#include "core/database_error_report.h"
#include "core/program_config.h"
#include "framework/forms/window_memory.h"
#include "platform/fb/database.h"
#include "shell/database_backup.h"
#include "shell/exception_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kRememberedName = QStringLiteral("ObjednavkyBackup");
const QString kDefaultName = QStringLiteral("Evidencia.fbk");

} // namespace

TfrmZalohovanie::TfrmZalohovanie(shell::MainConnection connection, QWidget* parent)
    : QDialog(parent)
    , m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("frmZalohovanie"));
    setWindowTitle(QStringLiteral("Zálohovanie a obnovenie databázy programu"));

    eAdresar = new QLineEdit(this);
    eAdresar->setObjectName(QStringLiteral("eAdresar"));
    // The folder comes from the configuration and cannot be edited or focused here; only the file
    // name can.
    eAdresar->setReadOnly(true);
    eAdresar->setFocusPolicy(Qt::NoFocus);
    eSubor = new TIBEdit(this);
    eSubor->setObjectName(QStringLiteral("eSubor"));
    eSubor->setRequired(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Priečinok:"), eAdresar);
    fields->addRow(QStringLiteral("Súbor:"), eSubor);

    auto* group = new QGroupBox(QStringLiteral(" Priebeh činnosti: "), this);
    mPriebeh = new QPlainTextEdit(group);
    mPriebeh->setObjectName(QStringLiteral("mPriebeh"));
    mPriebeh->setReadOnly(true);
    mPriebeh->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mPriebeh->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mPriebeh->setLineWrapMode(QPlainTextEdit::NoWrap);
    mPriebeh->setFocusPolicy(Qt::ClickFocus);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(mPriebeh);

    btnZalohuj = new QPushButton(QStringLiteral("&Zálohuj"), this);
    btnZalohuj->setObjectName(QStringLiteral("btnZalohuj"));
    btnZalohuj->setAutoDefault(false);
    btnObnov = new QPushButton(QStringLiteral("&Obnov"), this);
    btnObnov->setObjectName(QStringLiteral("btnObnov"));
    btnObnov->setAutoDefault(false);
    connect(btnZalohuj, &QPushButton::clicked, this, &TfrmZalohovanie::btnZalohujClick);
    connect(btnObnov, &QPushButton::clicked, this, &TfrmZalohovanie::btnObnovClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZalohuj);
    buttons->addWidget(btnObnov);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    // FormCreate runs last, once every widget it fills exists.
    FormCreate();
}

void TfrmZalohovanie::FormCreate()
{
    eAdresar->setText(ProgramConfig.Backups);
    // An empty or blank remembered name falls back to "Evidencia.fbk".
    QString name = framework::RememberedValue(this, kRememberedName).toString().trimmed();
    eSubor->setText(name.isEmpty() ? kDefaultName : name);
    mPriebeh->clear();
    framework::RestorePlacement(this, false);
}

void TfrmZalohovanie::FormClose()
{
    framework::RememberValue(this, kRememberedName, eSubor->text());
    framework::SavePlacement(this, false);
}

void TfrmZalohovanie::done(int result)
{
    // Accept, reject and closing the window all end in done, so the name and placement are saved
    // here once.
    FormClose();
    QDialog::done(result);
}

void TfrmZalohovanie::keyPressEvent(QKeyEvent* event)
{
    // Escape alone, with the keypad flag ignored, closes the window; every other key goes to
    // QDialog.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString TfrmZalohovanie::backupFile() const
{
    // The name is trimmed and joined to the folder, e.g. folder "/zal" and " Evidencia.fbk " give
    // "/zal/Evidencia.fbk".
    return QDir(eAdresar->text()).filePath(eSubor->text().trimmed());
}

void TfrmZalohovanie::addLine(const QString& line)
{
    mPriebeh->appendPlainText(line);
    // The log scrolls to the bottom so the server's newest line stays in view.
    mPriebeh->verticalScrollBar()->setValue(mPriebeh->verticalScrollBar()->maximum());
    // The window is disabled meanwhile; only its painting is let through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmZalohovanie::runWithoutConnection(const std::function<void()>& operation)
{
    setEnabled(false);
    mPriebeh->clear();
    // An error VypisChybu does not recognise is kept. It goes to HandleException only after the
    // window is enabled again and the connection is reopened.
    std::exception_ptr unhandled;
    try {
        operation();
    } catch (const shell::RestoreDeclined&) {
        addLine(QStringLiteral("Obnovenie databázy nebolo vykonané."));
    } catch (const shell::BackupRefused& e) {
        RedMessagedlg(e.text(), mtError, mbOK, 0, mrOk);
    } catch (const std::exception& e) {
        if (VypisChybu(e) == 0)
            unhandled = std::current_exception();
    }
    setEnabled(true);
    try {
        // The operation closes the connection, so it is reopened here after success and failure
        // alike. A failure to reopen is reported on its own and does not hide the operation's
        // error.
        if (!m_connection.database->isConnected())
            m_connection.reopen();
    } catch (...) {
        shell::HandleException(std::current_exception());
    }
    if (unhandled)
        shell::HandleException(unhandled);
    eSubor->setFocus();
}

namespace {

// The database as the server names it for the open connection, on the configured server.
shell::BackupTarget currentTarget(fb::Database& database)
{
    // Login and server come from the configuration. When the connection is open and the server
    // reports a file name, that name replaces the configured one.
    shell::BackupTarget target =
        shell::backupTargetOf(ProgramConfig.Database, ProgramConfig.UserName, ProgramConfig.Password);
    if (database.isConnected()) {
        const QString reported = database.serverFileName();
        if (!reported.isEmpty())
            target.databaseFile = reported;
    }
    return target;
}

} // namespace

void TfrmZalohovanie::btnZalohujClick()
{
    if (!QFileInfo::exists(eAdresar->text())) {
        // A missing folder is created only when the user agrees; declining ends the backup.
        if (GrayMessagedlg(QStringLiteral("Priečinok pre zálohovanie neexistuje. Mám ho vytvoriť?"), mtConfirmation,
                           mbYes | mbNo, 0, mrYes)
            != mrYes)
            return;
        if (!QDir().mkpath(eAdresar->text())) {
            RedMessagedlg(QStringLiteral("Nastala chyba pri vytváraní priečinka pre záložný súbor. "
                                         "Zálohovanie bolo prerušené."),
                          mtError, mbOK, 0, mrOk);
            return;
        }
    }
    // An invalid file name stops the backup, including an empty one, since the field is required.
    if (eSubor->IsError())
        return;
    runWithoutConnection([this] {
        // The target is taken while the connection is still open, because currentTarget asks the
        // server for the file name only then.
        const shell::BackupTarget target = currentTarget(*m_connection.database);
        m_connection.close();
        shell::backupDatabase(target, backupFile(), [this](const QString& line) { addLine(line); });
        PlainMessage(QStringLiteral("Zálohovanie úspešne dokončené."), mtInformation);
    });
}

void TfrmZalohovanie::btnObnovClick()
{
    if (eSubor->IsError())
        return;
    if (!QFileInfo::exists(backupFile())) {
        RedMessagedlg(QStringLiteral("Nie je možné vykonať obnovenie databázy, lebo záložný súbor nebol nájdený."),
                      mtError, mbOK, 0, mrOk);
        return;
    }
    // Every row of the database is replaced: asked first, No the default.
    QString question;
    GetErrorMessageString(3044, question);
    // The ERR3044 text gets the configured database for %1, the backup file for %2 and its last
    // change, in the short locale format, for %3.
    question.replace(QLatin1String("%1"), ProgramConfig.Database)
        .replace(QLatin1String("%2"), backupFile())
        .replace(QLatin1String("%3"), QLocale().toString(QFileInfo(backupFile()).lastModified(), QLocale::ShortFormat));
    if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) != mrYes)
        return;
    runWithoutConnection([this] {
        const shell::BackupTarget target = currentTarget(*m_connection.database);
        m_connection.close();
        // A backup that cannot be vouched for is restored only if the user answers Yes to the
        // warning; No is the default.
        const shell::RestoreResult result = shell::restoreDatabase(
            target, backupFile(), eAdresar->text(), [this](const QString& line) { addLine(line); },
            [](const QString& unchecked) { return RedMessagedlg(unchecked, mtWarning, mbYes | mbNo, 0, mrNo) == mrYes; });
        if (!result.safetyCopy.isEmpty())
            addLine(QStringLiteral("Pôvodná databáza bola zálohovaná do %1.").arg(result.safetyCopy));
        // When the database was not replaced, the outcome is shown as a warning rather than as
        // success.
        if (result.replaced)
            PlainMessage(shell::restoredMessage(result), mtInformation);
        else
            PlainMessage(shell::restoredBesideMessage(result), mtWarning);
    });
}

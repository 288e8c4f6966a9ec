/*
 * The upgrade window: a log list, a warning label and the Aktualizuj button. The constructor
 * builds the widgets and creates the UpgradeRun over the window's md, with AddItem as its log.
 * FormCreate then fills md from the given catalogue or the built-in one and checks its size.
 * btnGoClick runs the upgrade and accepts the window when the database reaches the supported
 * version; otherwise the window stays open for another try.
 */
#include "shell/upgrade_window.h"

#include "db/upgrade_catalogue.h"
#include "core/messages.h"
#include "shell/upgrade_runner.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

TfrmUpdate::TfrmUpdate(fb::Database& IBD, const db::MemoryTable* catalogue, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aktualizácia databázy..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    Label1 = new QLabel(
        QStringLiteral("Pre aktualizáciou programu na novšiu verziu sa uistite, že máte záložnú kópiu databázy. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    btnGo = new QPushButton(QStringLiteral("Aktualizuj"), this);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    btnGo->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lb, 1);
    layout->addWidget(Label1);
    layout->addWidget(btnGo, 0, Qt::AlignHCenter);
    setFixedSize(460, 340);

    connect(btnGo, &QPushButton::clicked, this, &TfrmUpdate::btnGoClick);

    // The runner keeps a reference to md, which is still empty here. FormCreate fills it next,
    // before any run can read it.
    m_run = std::make_unique<UpgradeRun>(IBD, md, [this](const QString& line) { AddItem(line); });
    FormCreate(catalogue);
}

TfrmUpdate::~TfrmUpdate() = default;

void TfrmUpdate::FormCreate(const db::MemoryTable* catalogue)
{
    if (catalogue)
        md = *catalogue;
    else
        db::loadUpgradeCatalogue(md);
    m_supportedVersion = SupportedVersion();
    // A mismatch is reported either way. Only too few rows marks the program for ending; more rows
    // still allow the upgrade.
    if (md.rowCount() != m_supportedVersion) {
        RedMessagedlg(catalogueCountMessage(md.rowCount(), m_supportedVersion), mtError, mbOK, 0, mrOk);
        // With scripts missing the database cannot reach the supported version.
        if (md.rowCount() < m_supportedVersion)
            m_endProgram = true;
    }
}

void TfrmUpdate::showModally()
{
    // After a failed catalogue check the window is never shown, and the caller reads endProgram.
    if (m_endProgram)
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TfrmUpdate::AddItem(const QString& text)
{
    lb->addItem(text);
    lb->setCurrentRow(lb->count() - 1);
    lb->scrollToBottom();
    lb->repaint();
    // The upgrade runs on the GUI thread, so events are processed here to show each line at once.
    // User input is excluded, so no click is handled while the run goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfrmUpdate::ZistiVerziu()
{
    return m_run->ZistiVerziu();
}

bool TfrmUpdate::UpdateDatabase(int version)
{
    return m_run->UpdateDatabase(version);
}

void TfrmUpdate::btnGoClick()
{
    btnGo->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read again on each click and passed to the run.
    m_supportedVersion = SupportedVersion();
    lb->clear();
    // The cursor and the button are restored by a destructor, also when run rethrows an error.
    struct Restore {
        TfrmUpdate* form;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            form->btnGo->setEnabled(true);
        }
    };
    bool done = false;
    {
        // The scope ends before accept, so the cursor is restored and the button enabled before
        // the window closes.
        Restore restore{this};
        done = m_run->run(m_supportedVersion);
    }
    if (done)
        accept();
}

} // namespace shell

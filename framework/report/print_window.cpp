/*
 * Builds the print window's print, preview and edit buttons, plus a mail button that stays hidden
 * until a sender is set, and routes every click through Process. Process loads the template once
 * and opens the designer when no usable file template exists. Otherwise it prepares the report,
 * then prints, previews, mails or opens the designer. OpenQueries runs the SQL of ib1 to ib3
 * inside the IBT transaction and binds the rows it copies out to the report's data source of the
 * same name. IsEmpty and ShowModalIfData test the MASTER data before the window is shown. The
 * destructor closes the queries and commits IBT if it is still active.
 */
#include "framework/report/print_window.h"

#include "framework/report/print_icons.h"
#include "framework/report/report_defaults.h"
#include "framework/report/report_designer.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "core/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A left-aligned button with a 32-pixel icon taken from the program's large icon set; the caller
// gives it its name and connections.
QPushButton* bigButton(const QString& text, int icon, QWidget* parent)
{
    auto* b = new QPushButton(report::printIcon(icon), text, parent);
    b->setIconSize(QSize(32, 32));
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 10px;"));
    return b;
}

// True only when the file opens for reading and its whole content passes
// Template::isTemplateFormat, so a missing file counts as unusable.
bool usableTemplateFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && report::Template::isTemplateFormat(file.readAll());
}

} // namespace

TfrmTlac::TfrmTlac(fb::Database& database, QWidget* parent)
    : QDialog(parent)
    , IBT(database)
    , ib1(database, IBT)
    , ib2(database, IBT)
    , ib3(database, IBT)
    , m_printer(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Tlač..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The parameters are set here, before OpenQueries starts the transaction.
    IBT.params = {QStringLiteral("concurrency"), QStringLiteral("nowait")};

    // Every source name exists from the start with no rows; OpenQueries fills only the ones whose
    // query has SQL.
    frReport1.dataSources = {{QStringLiteral("ib1"), nullptr}, {QStringLiteral("ib2"), nullptr}, {QStringLiteral("ib3"), nullptr}};
    frReport1.aliases = {{QStringLiteral("ib1"), QStringLiteral("MASTER")}};

    // The system's default printer, as the platform lists it now.
    const QString printerName = QPrinterInfo::defaultPrinterName();
    // With no default printer, m_printer keeps the settings it was constructed with.
    if (!printerName.isEmpty())
        m_printer.setPrinterName(printerName);

    btnTlac = bigButton(QStringLiteral("Tlač na tlačiareň"), 3, this);
    btnNahlad = bigButton(QStringLiteral("Náhľad pred tlačou"), 11, this);
    btnEdit = bigButton(QStringLiteral("Editovanie zostavy"), 1, this);
    btnTlac->setObjectName(QStringLiteral("btnTlac"));
    btnNahlad->setObjectName(QStringLiteral("btnNahlad"));
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    // Enter presses the button that has the focus; with the focus elsewhere, the preview.
    btnTlac->setAutoDefault(true);
    btnNahlad->setAutoDefault(true);
    btnEdit->setAutoDefault(true);
    btnNahlad->setDefault(true);
    connect(btnTlac, &QPushButton::clicked, this, [this] { btnTlacClick(); });
    connect(btnNahlad, &QPushButton::clicked, this, [this] { btnNahladClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });

    // Uses icon 11, the same icon as the preview button.
    btnMail = bigButton(QStringLiteral("Poslať e-mailom"), 11, this);
    btnMail->setObjectName(QStringLiteral("btnMail"));
    btnMail->setAutoDefault(true);
    btnMail->hide();
    connect(btnMail, &QPushButton::clicked, this, [this] { btnMailClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btnTlac);
    layout->addWidget(btnNahlad);
    layout->addWidget(btnMail);
    layout->addWidget(btnEdit);
    setMinimumWidth(280);
}

TfrmTlac::~TfrmTlac()
{
    // The queries run inside IBT, so they are closed before the transaction ends.
    for (fb::Query* q : {&ib1, &ib2, &ib3})
        q->close();
    if (IBT.isActive()) {
        try {
            IBT.commit();
        } catch (...) {
            // A read-only snapshot: nothing is lost when it cannot end cleanly.
        }
    }
}

// IBT is started only when it is not running, so repeated calls read the same snapshot.
void TfrmTlac::OpenQueries()
{
    if (!IBT.isActive())
        IBT.start();
    const QString names[] = {QStringLiteral("ib1"), QStringLiteral("ib2"), QStringLiteral("ib3")};
    fb::Query* queries[] = {&ib1, &ib2, &ib3};
    for (int i = 0; i < 3; ++i) {
        // A query whose SQL lines join to blank text is skipped, and its source keeps the data it
        // had before (null on the first call).
        if (queries[i]->sql.join(QString()).trimmed().isEmpty())
            continue;
        queries[i]->execute();
        // The rows are copied out column by column, so the query can close at once; the shared
        // pointer is what the data source holds.
        auto data = std::make_shared<const report::ReportData>(report::ReportData::fromQuery(*queries[i]));
        queries[i]->close();
        // Binding goes by name, not position: the data goes to every source whose name matches.
        for (report::DataSource& s : frReport1.dataSources)
            if (s.name == names[i])
                s.data = data;
    }
}

bool TfrmTlac::IsEmpty() const
{
    const auto master = frReport1.masterData();
    // A null master (ib1 never ran) counts as empty, the same as zero rows.
    return !master || master->isEmpty();
}

int TfrmTlac::ShowModalIfData()
{
    if (IsEmpty()) {
        NothingToPrint();
        // Returned without the window ever being shown.
        return QDialog::Rejected;
    }
    return report::uiHooks().exec(*this);
}

// Only the file name part of fileName is kept. Example: ".../Reports/Servis.frf" becomes
// "X/Servis.frf" when ReportsLoad is "X" and X holds Servis.frf; otherwise it stays in
// ".../Reports".
void TfrmTlac::LoadReport()
{
    const QFileInfo given(frReport1.fileName);
    const QString name = given.fileName();
    const QString reports = given.absolutePath();
    if (!ReportsLoad.isEmpty() && QFileInfo::exists(QDir(ReportsLoad).filePath(name)))
        frReport1.fileName = QDir(ReportsLoad).filePath(name);
    else
        frReport1.fileName = QDir(reports).filePath(name);
    // The missing folder is created and filled with the carried templates before the file test
    // below, so a carried template of that name can load at once.
    if (!QFileInfo::exists(reports))
        report::ensureReportsFolder(reports);
    // A missing file leaves m_loadError empty and m_templateFromFile false; only a successful
    // loadTemplate marks the file usable.
    m_loadError.clear();
    m_templateFromFile = false;
    if (QFileInfo::exists(frReport1.fileName))
        m_templateFromFile = frReport1.loadTemplate(&m_loadError);
    // Set even when nothing loaded, so Process calls LoadReport at most once per window.
    ReportLoaded = true;
}

void TfrmTlac::openDesigner()
{
    // A starter template built from the MASTER fields replaces blank text, or the text left over
    // after a failed load; text that loaded or was already designed is kept.
    if (frReport1.templateText.trimmed().isEmpty() || (!m_templateFromFile && !m_loadError.isEmpty())) {
        const auto master = frReport1.masterData();
        frReport1.templateText = report::starterTemplate(master ? *master : report::ReportData());
        // The starter stands in for the unusable file only once.
        if (!m_loadError.isEmpty())
            m_loadErrorShown = true;
    }
    report::DesignerWindow designer(frReport1, this);
    report::uiHooks().exec(designer);
    // The file is checked again after the designer closes, because the user may have saved a
    // usable template or left the file unusable.
    m_templateFromFile = usableTemplateFile(frReport1.fileName);
    if (m_templateFromFile)
        m_loadError.clear();
}

// The steps run in order: load once, go to the designer without a usable file, handle Design,
// check for data, then prepare. A false result keeps the window open, since the click handlers
// accept only on true.
bool TfrmTlac::Process(Action action)
{
    if (!ReportLoaded)
        LoadReport();
    // Two passes always: the page count is known on every page.
    if (!m_templateFromFile) {
        // The load error is shown once per window; later attempts open the designer without it.
        if (!m_loadError.isEmpty() && !m_loadErrorShown) {
            m_loadErrorShown = true;
            PlainMessage(m_loadError + QStringLiteral("\r\nOtvára sa editor zostavy."), mtWarning);
        }
        openDesigner();
        return false;
    }
    if (action == Action::Design) {
        openDesigner();
        return true;
    }
    if (IsEmpty()) {
        NothingToPrint();
        return false;
    }
    QString error;
    // The wait cursor covers only prepare, which lays out every page.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::shared_ptr<report::PreparedReport> prepared = frReport1.prepare(&error);
    QApplication::restoreOverrideCursor();
    if (!prepared) {
        PlainMessage(error + QStringLiteral("\r\nOtvára sa editor zostavy."), mtError);
        openDesigner();
        return false;
    }
    // Not null here, because IsEmpty returned false above.
    const auto rows = frReport1.masterData();
    if (action == Action::Print) {
        report::printWithDialog(*prepared, m_printer, this);
    } else if (action == Action::Mail) {
        if (m_sendByMail)
            m_sendByMail(*prepared, *rows);
    } else if (m_sendByMail) {
        // The preview gets an extra mail command; the lambda holds prepared by shared pointer, so
        // the pages stay alive while the preview is open.
        report::showPreview(prepared, this, [this, prepared, rows](report::PreviewWindow& preview) {
            preview.addCommand(QStringLiteral("Poslať e-&mailom"), QStringLiteral("actionMail"),
                              [this, prepared, rows] { m_sendByMail(*prepared, *rows); });
        });
    } else {
        report::showPreview(prepared, this);
    }
    return true;
}

void TfrmTlac::setSendByMail(MailSender sender)
{
    m_sendByMail = std::move(sender);
    // The button shows only while a sender is set; an empty function hides it again.
    btnMail->setVisible(bool(m_sendByMail));
}

void TfrmTlac::btnTlacClick()
{
    if (Process(Action::Print))
        accept();
}

void TfrmTlac::btnNahladClick()
{
    if (Process(Action::Preview))
        accept();
}

void TfrmTlac::btnMailClick()
{
    if (Process(Action::Mail))
        accept();
}

void TfrmTlac::btnEditClick()
{
    // Designing never closes the print window, whatever Process returns.
    Process(Action::Design);
}

void TfrmTlac::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape closes the window as Rejected. Escape with any modifier is swallowed here and
    // never reaches QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

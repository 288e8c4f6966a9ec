#pragma once

// The print window "Tlač...": a list window fills its first query, names the
// report's title and template file, and shows it; the user prints, previews
// or edits the report.
//
//   TfrmTlac frm(IBD, this);
//   CreateWaitWindow();
//   GridSpracuj(gr1, "8CD1466E-0DB0-4F7D", true);
//   frm.frReport1.title = "Tlač objednávok";
//   frm.frReport1.fileName = QDir(ProgramConfig.Reports).filePath("Vovezaduva.frf");
//   frm.ReportsLoad = ProgramConfig.ReportsLoad;
//   frm.ib1.sql = {...};
//   frm.OpenQueries();
//   RemoveWaitWindow();
//   frm.ShowModalIfData();      // "Nie sú údaje pre tlač." when the query is empty

#include "framework/report/report_engine.h"
#include "framework/report/report_functions.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QPushButton;

namespace fb {
class Database;
}

class TfrmTlac : public QDialog {
    Q_OBJECT

public:
    enum class Action { Print, Preview, Design, Mail };

    explicit TfrmTlac(fb::Database& database, QWidget* parent = nullptr);
    ~TfrmTlac() override;

    // The report: title, template file (the reports folder + the module's file
    // name), data sources "ib1" to "ib3" (ib1 aliased "MASTER"), variables.
    report::Report frReport1;
    // Snapshot: every query of the report sees one state of the database.
    fb::Transaction IBT;
    fb::Query ib1;
    fb::Query ib2;
    fb::Query ib3;
    // The folder whose templates take precedence over the reports folder.
    QString ReportsLoad;
    bool ReportLoaded = false;

    QPushButton* btnTlac = nullptr;
    QPushButton* btnNahlad = nullptr;
    QPushButton* btnEdit = nullptr;
    // "Poslať e-mailom", shown once a sender is set.
    QPushButton* btnMail = nullptr;

    // What "Poslať e-mailom" (here and in the preview) does with the prepared
    // report and its rows.
    using MailSender = std::function<void(const report::PageSource& pages, const report::ReportData& rows)>;
    void setSendByMail(MailSender sender);

    // Runs the queries that have SQL (starting IBT when needed) and binds their
    // rows to the report. Database errors go to the caller.
    void OpenQueries();
    bool IsEmpty() const;
    // NothingToPrint when the first query brought no rows, else the window,
    // modally. Returns the modal result (Cancel when nothing was shown).
    int ShowModalIfData();

    // Finds the template: the file of that name in ReportsLoad wins over the
    // one in the reports folder. Creating a missing reports folder fills it
    // with the program's default templates.
    void LoadReport();
    // Prints, previews or opens the designer; a missing or unreadable template
    // opens the designer instead. True when the request was carried out (the
    // user may still have cancelled the print dialog).
    bool Process(Action action);

    QPrinter& printer() { return m_printer; }
    // Why the template file could not be used, after LoadReport().
    QString loadError() const { return m_loadError; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnTlacClick();
    void btnNahladClick();
    void btnEditClick();
    void btnMailClick();
    void openDesigner();

    report::KvoFunctionsRegistration m_functions;
    MailSender m_sendByMail;
    QPrinter m_printer;
    QString m_loadError;
    bool m_loadErrorShown = false;
    bool m_templateFromFile = false;
};

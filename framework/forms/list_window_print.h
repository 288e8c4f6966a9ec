#pragma once

// What a list window hands its print request to: the print window. The list
// fills the window's first query and transaction, names the report, opens the
// query and shows the window unless the query is empty. The print window
// registers itself here; tests register a recording one.

#include "framework/forms/sheet_mail.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace fb {
class Database;
class Query;
class Transaction;
} // namespace fb

namespace framework {

class PrintWindow {
public:
    virtual ~PrintWindow() = default;

    // The snapshot transaction of the print window and its first query.
    virtual fb::Transaction& Transaction() = 0;
    virtual fb::Query& Query() = 0;
    // The report's title and its template file name (e.g. "Vovezaduva.frf");
    // the print window finds the file in the reports folders.
    virtual void SetReport(const QString& title, const QString& fileName) = 0;
    // The report's variables, in the order the designer lists them (a name
    // starting with a blank is a heading).
    virtual void SetVariables(const QList<QPair<QString, QVariant>>& variables) = 0;
    // Offers "Poslať e-mailom" for the sheets printed (a recording window may ignore it).
    virtual void SetMail(const SheetMail& sheet) { (void)sheet; }
    // Opens the first query (its SQL and parameters are set); false when it
    // gives no row.
    virtual bool Open() = 0;
    // Shows the window modally.
    virtual int ShowModal() = 0;
};

using PrintWindowFactory = std::function<std::unique_ptr<PrintWindow>(fb::Database& database, QWidget* parent)>;

// Installs the factory of print windows; returns the previous one.
PrintWindowFactory setPrintWindowFactory(PrintWindowFactory factory);
// A new print window: the factory's, else TfrmTlac.
std::unique_ptr<PrintWindow> CreatePrintWindow(fb::Database& database, QWidget* parent);

// A report over a query of its own (not the marked rows of a list): the
// print window with the title, template file, variables and the query's
// lines and parameters; "Nie sú údaje pre tlač." when it gives no row. A
// database error is rolled back and reported. False when nothing was shown.
bool PrintReport(fb::Database& database, QWidget* parent, const QString& title, const QString& fileName,
                 const QStringList& sql, const QList<QPair<QString, QVariant>>& params,
                 const QList<QPair<QString, QVariant>>& variables = {});
// The same with variables worked out in the print's own snapshot, so totals
// agree with the rows printed.
using ReportVariablesIn = std::function<QList<QPair<QString, QVariant>>(fb::Transaction& snapshot)>;
bool PrintReport(fb::Database& database, QWidget* parent, const QString& title, const QString& fileName,
                 const QStringList& sql, const QList<QPair<QString, QVariant>>& params,
                 const ReportVariablesIn& variables);

} // namespace framework

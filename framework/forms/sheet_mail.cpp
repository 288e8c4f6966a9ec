/*
 * Builds the e-mail for printed sheets and hands it, with the sheets as a PDF, to a mail program.
 * SendSheetByMail writes the pages into a subfolder of the temporary location and names the file
 * after sheet.file and the first sheet numbers. It then builds the message with SheetMessage and
 * sends it through a MailHandoff. The handoff comes from a factory held in one function-local
 * static. setMailHandoffFactory swaps that factory and returns the old one, so a caller can put it
 * back.
 */
#include "framework/forms/sheet_mail.h"

#include "core/messages.h"
#include "framework/report/report_data.h"
#include "framework/report/report_pages.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace framework {

namespace {

// Created on first use as an empty std::function. While it stays empty, SendSheetByMail uses a
// default-constructed MailHandoff.
MailHandoffFactory& factory()
{
    static MailHandoffFactory f;
    return f;
}

// The distinct non-empty texts of a field, in row order.
QStringList distinct(const report::ReportData& rows, const QString& name)
{
    // A missing field gives fieldIndex -1, which stops the loop at once, so the result is an empty
    // list. Example: "a@x", "", " a@x", "b@y" gives ["a@x", "b@y"].
    QStringList values;
    const int field = rows.fieldIndex(name);
    for (int row = 0; field >= 0 && row < rows.rowCount(); ++row) {
        const QString v = rows.displayText(row, field).trimmed();
        if (!v.isEmpty() && !values.contains(v))
            values << v;
    }
    return values;
}

} // namespace

MailHandoffFactory setMailHandoffFactory(MailHandoffFactory f)
{
    // The moved-from static is overwritten on the next line. The previous factory goes back to the
    // caller so it can be restored later.
    MailHandoffFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

platform::MailMessage SheetMessage(const SheetMail& sheet, const report::ReportData& rows, const QString& pdf)
{
    QStringList numbers;
    // Every sheet's number is collected here, unlike the file name, which keeps at most five.
    // Without a JEDIN field the list is empty, so the plural is used and the text ends after " č.
    // ".
    const int key = rows.fieldIndex(u"JEDIN"_s);
    for (int row = 0; key >= 0 && row < rows.rowCount(); ++row)
        numbers << rows.displayText(row, key);
    // One row numbered 17 gives name + " č. 17". Rows 17 and 18 give plural + " č. 17, 18".
    const QString what = (numbers.size() == 1 ? sheet.name : sheet.plural) + u" č. "_s + numbers.join(u", "_s);
    platform::MailMessage message;
    const QStringList addresses = distinct(rows, u"EMAIL"_s);
    // Sheets of several customers go to nobody in particular: the user chooses.
    if (addresses.size() == 1) {
        message.recipientAddress = addresses.first();
        const QStringList names = distinct(rows, u"MENO"_s);
        if (names.size() == 1)
            message.recipientName = names.first();
    }
    message.subject = what;
    // The subject goes into the middle of a sentence, so its first letter is lowered. Lines are
    // separated by CRLF.
    message.body = u"Dobrý deň,\r\n\r\nv prílohe Vám posielame %1.\r\n\r\nS pozdravom"_s.arg(what.left(1).toLower()
                                                                                             + what.mid(1));
    message.attachment = pdf;
    return message;
}

bool SendSheetByMail(const SheetMail& sheet, const report::PageSource& pages, const report::ReportData& rows)
{
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    // mkpath creates the subfolder when it is absent and does nothing when it exists.
    folder.mkpath(u"Vovezaduva"_s);
    folder.cd(u"Vovezaduva"_s);
    QStringList numbers;
    const int key = rows.fieldIndex(u"JEDIN"_s);
    for (int row = 0; key >= 0 && row < rows.rowCount() && row < 5; ++row)
        numbers << rows.displayText(row, key);
    // The mail program reads the file after the hand-off: it stays until the temporary folder is emptied.
    const QString pdf = folder.filePath(sheet.file + u"_"_s + numbers.join(u"_"_s) + u".pdf"_s);
    QString error;
    // The PDF is needed as the attachment, so when writing fails the message is shown and nothing
    // is handed over.
    if (!report::writePdf(pages, pdf, &error)) {
        PlainMessage(error, mtError);
        return false;
    }
    // With no factory set, a default-constructed MailHandoff is used.
    platform::MailHandoff handoff = factory() ? factory()() : platform::MailHandoff();
    if (!handoff.send(SheetMessage(sheet, rows, pdf))) {
        NoMailClient();
        return false;
    }
    // The mailto route carries no attachment. The user is shown the PDF's path with native
    // separators to attach it by hand, and the result is false.
    if (handoff.lastRoute() == platform::MailHandoff::Route::MailtoLink) {
        ErrorMessage(2051, mtInformation, QDir::toNativeSeparators(pdf));
        return false;
    }
    return true;
}

} // namespace framework

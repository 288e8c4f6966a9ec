#pragma once

// A printed sheet by e-mail: the pages saved as a PDF and handed to the
// desktop's mail program as an attachment, addressed to the customer of the
// sheet, with a subject that names the sheet. What two modules' sheets share.

#include "platform/mail_handoff.h"

#include <QString>

#include <functional>

namespace report {
class PageSource;
class ReportData;
} // namespace report

namespace framework {

struct SheetMail {
    QString name;    // "Reklamačný list"
    QString plural;  // "Reklamačné listy"
    QString file;    // "Reklamacny_list": the PDF's name before its numbers
};

// The message for the sheets in rows (JEDIN the sheet's number; EMAIL and
// MENO its customer): addressed only when every sheet names the same e-mail.
platform::MailMessage SheetMessage(const SheetMail& sheet, const report::ReportData& rows, const QString& pdf);

// Saves pages as a PDF in the user's temporary folder and hands it over. No
// mail program: ERR1050; a program that took the message without the file
// (a mailto link): where the file is, to attach it by hand. False when the
// message did not reach a mail program with its file.
bool SendSheetByMail(const SheetMail& sheet, const report::PageSource& pages, const report::ReportData& rows);

// The hand-off the sheets use; tests replace the outside world in it.
using MailHandoffFactory = std::function<platform::MailHandoff()>;
MailHandoffFactory setMailHandoffFactory(MailHandoffFactory factory);

} // namespace framework

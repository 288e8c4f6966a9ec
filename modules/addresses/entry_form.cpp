/*
 * Sets up the contact entry form: SQL that reads, inserts and updates one ADRESAR row by JEDIN,
 * the edits bound to its columns, and NAZOV_UPLNY computed from the edits rather than typed. The
 * e-mail button builds a message and hands it to a replaceable sender, which falls back to the
 * platform mail handoff when no sender is installed.
 */
#include "modules/addresses/entry_form.h"

#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "controls/kvo_button.h"
#include "core/kvo_unit.h"
#include "modules/addresses/display_name.h"
#include "platform/mail_handoff.h"

using namespace Qt::StringLiterals;

namespace {

// Empty until setMailSender installs one; while it is empty, eDBEmailButtonClick uses
// platform::MailHandoff.
TfrmCAdresarPridaj::MailSender& mailSender()
{
    static TfrmCAdresarPridaj::MailSender sender;
    return sender;
}

} // namespace

TfrmCAdresarPridaj::TfrmCAdresarPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmCAdresarPridaj"_s);
    CaptionAdd = u"Pridanie kontaktu"_s;
    CaptionEdit = u"Oprava kontaktu"_s;
    Table = u"adresar"_s;
    ReadSql = {u"SELECT MENO,ULICA,MESTO,TELEFON,EMAIL,POZNAMKA"_s, u"FROM ADRESAR where JEDIN=:JEDIN"_s};
    InsertSql = {u"INSERT INTO ADRESAR (JEDIN,MENO,ULICA,MESTO,TELEFON,"_s,
                 u"EMAIL,POZNAMKA,NAZOV_UPLNY) VALUES (:JEDIN,:MENO,:ULICA,:MESTO,:TELEFON,"_s,
                 u":EMAIL,:POZNAMKA,:NAZOV_UPLNY)"_s};
    UpdateSql = {u"UPDATE ADRESAR SET MENO=:MENO,ULICA=:ULICA,MESTO=:MESTO,"_s,
                 u"TELEFON=:TELEFON,EMAIL=:EMAIL,POZNAMKA=:POZNAMKA,"_s,
                 u"NAZOV_UPLNY=:NAZOV_UPLNY where JEDIN=:JEDIN"_s};

    eDBMeno = AddText(u"eDBMeno"_s, u"Meno:"_s, u"MENO"_s, 50).Unique().Width(320);
    eDBUlica = AddText(u"eDBUlica"_s, u"Ulica:"_s, u"ULICA"_s, 50).Width(320);
    eDBMesto = AddText(u"eDBMesto"_s, u"Mesto:"_s, u"MESTO"_s, 50).Width(320);
    eDBTelefon = AddText(u"eDBTelefon"_s, u"Telefón:"_s, u"TELEFON"_s, 50).Width(320);
    eDBEmail = AddText(u"eDBEmail"_s, u"e-mail:"_s, u"EMAIL"_s, 50).Width(320).Set(&TIBEdit::setButtonVisible, true);
    eDBEmail->OnButtonClick = [this](QObject*) { eDBEmailButtonClick(); };
    eDBPoznamka = AddMemo(u"eDBPoznamka"_s, u"&Poznámka:"_s, u"POZNAMKA"_s).Group(gbPoznamka, u"gbPoznamka"_s);
    // NAZOV_UPLNY has no edit of its own: the lambda reads the current texts whenever the value is
    // asked for. Example: meno "Novák", telefon " 0905 ", e-mail blank, mesto "Žilina" gives
    // "Novák, 0905, Žilina".
    BindValue(u"NAZOV_UPLNY"_s, [this] { return QVariant(VratNazovUplny()); });
    NameField = eDBMeno;
}

QString TfrmCAdresarPridaj::VratNazovUplny(const QString& meno, const QString& telefon, const QString& email,
                                          const QString& mesto)
{
    return modules::VratNazovUplny(meno, telefon, email, mesto);
}

QString TfrmCAdresarPridaj::VratNazovUplny() const
{
    // The street edit is deliberately not passed, so changing ULICA never changes the display
    // name.
    return VratNazovUplny(eDBMeno->text(), eDBTelefon->text(), eDBEmail->text(), eDBMesto->text());
}

TfrmCAdresarPridaj::MailSender TfrmCAdresarPridaj::setMailSender(MailSender sender)
{
    // The old sender is returned so a test can put it back; passing an empty sender restores the
    // platform handoff.
    MailSender previous = std::move(mailSender());
    mailSender() = std::move(sender);
    return previous;
}

void TfrmCAdresarPridaj::eDBEmailButtonClick()
{
    const QString address = eDBEmail->text().trimmed();
    // A blank or whitespace-only address does nothing at all, without any message.
    if (address.isEmpty())
        return;
    platform::MailMessage message;
    message.recipientAddress = address;
    message.recipientName = eDBMeno->text();
    // The user writes and sends it in the mail client's own window.
    const bool taken = mailSender() ? mailSender()(message) : platform::MailHandoff().send(message);
    // Only a refusal by the sender leads to NoMailClient; focus then returns to the e-mail edit so
    // the user can correct it.
    if (!taken) {
        NoMailClient();
        eDBEmail->setFocus(Qt::OtherFocusReason);
    }
}

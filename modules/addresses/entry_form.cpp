#include "modules/addresses/entry_form.h"

#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "controls/kvo_button.h"
#include "core/messages.h"
#include "modules/addresses/display_name.h"
#include "platform/mail_handoff.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

TfrmCAdresarPridaj::MailSender& mailSender()
{
    static TfrmCAdresarPridaj::MailSender sender;
    return sender;
}

TIBEdit* textField(const QString& name, QWidget* parent)
{
    auto* e = new TIBEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(50);
    e->setMinimumWidth(320);
    return e;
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

    // Created in tab order.
    eDBMeno = textField(u"eDBMeno"_s, this);
    eDBMeno->setRequired(true);
    CheckUnique(eDBMeno, u"meno"_s);
    eDBUlica = textField(u"eDBUlica"_s, this);
    eDBMesto = textField(u"eDBMesto"_s, this);
    eDBTelefon = textField(u"eDBTelefon"_s, this);
    eDBEmail = textField(u"eDBEmail"_s, this);
    eDBEmail->setButtonVisible(true);
    eDBEmail->OnButtonClick = [this](QObject*) { eDBEmailButtonClick(); };

    AddRow(u"Meno:"_s, eDBMeno);
    AddRow(u"Ulica:"_s, eDBUlica);
    AddRow(u"Mesto:"_s, eDBMesto);
    AddRow(u"Telefón:"_s, eDBTelefon);
    AddRow(u"e-mail:"_s, eDBEmail);

    eDBPoznamka = new TIBMemo;
    eDBPoznamka->setObjectName(u"eDBPoznamka"_s);
    gbPoznamka = AddMemoGroup(u"&Poznámka:"_s, eDBPoznamka);
    gbPoznamka->setObjectName(u"gbPoznamka"_s);

    Bind(u"MENO"_s, eDBMeno);
    Bind(u"ULICA"_s, eDBUlica);
    Bind(u"MESTO"_s, eDBMesto);
    Bind(u"TELEFON"_s, eDBTelefon);
    Bind(u"EMAIL"_s, eDBEmail);
    Bind(u"POZNAMKA"_s, eDBPoznamka);
    BindValue(u"NAZOV_UPLNY"_s, [this] { return QVariant(VratNazovUplny()); });
    ValidationOrder = {eDBMeno, eDBUlica, eDBMesto, eDBTelefon, eDBEmail};
    TabOrder({eDBMeno, eDBUlica, eDBMesto, eDBTelefon, eDBEmail, eDBPoznamka});
    NameField = eDBMeno;
}

QString TfrmCAdresarPridaj::VratNazovUplny(const QString& meno, const QString& telefon, const QString& email,
                                          const QString& mesto)
{
    return modules::VratNazovUplny(meno, telefon, email, mesto);
}

QString TfrmCAdresarPridaj::VratNazovUplny() const
{
    return VratNazovUplny(eDBMeno->text(), eDBTelefon->text(), eDBEmail->text(), eDBMesto->text());
}

TfrmCAdresarPridaj::MailSender TfrmCAdresarPridaj::setMailSender(MailSender sender)
{
    MailSender previous = std::move(mailSender());
    mailSender() = std::move(sender);
    return previous;
}

void TfrmCAdresarPridaj::eDBEmailButtonClick()
{
    const QString address = eDBEmail->text().trimmed();
    if (address.isEmpty())
        return;
    platform::MailMessage message;
    message.recipientAddress = address;
    message.recipientName = eDBMeno->text();
    // The user writes and sends it in the mail client's own window.
    const bool taken = mailSender() ? mailSender()(message) : platform::MailHandoff().send(message);
    if (!taken) {
        NoMailClient();
        eDBEmail->setFocus(Qt::OtherFocusReason);
    }
}

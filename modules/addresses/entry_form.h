#pragma once

// TfrmCAdresarPridaj: one contact of the address book added, corrected or
// viewed. Other entry forms open it to add a customer they did not find.

#include "framework/forms/entry_form.h"

#include <functional>

namespace platform {
struct MailMessage;
}

class TfrmCAdresarPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmCAdresarPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBEdit* eDBMeno;
    TIBEdit* eDBUlica;
    TIBEdit* eDBMesto;
    TIBEdit* eDBTelefon;
    TIBEdit* eDBEmail;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;

    // The display name every other module shows: the name, then the trimmed
    // telephone, e-mail and town that are not blank, at most 75 characters.
    static QString VratNazovUplny(const QString& meno, const QString& telefon, const QString& email,
                                  const QString& mesto);
    QString VratNazovUplny() const;

    // Opens a new message to the e-mail address in the user's mail client.
    void eDBEmailButtonClick();

    // Where the e-mail button hands its message; tests replace it. Returns the previous one.
    using MailSender = std::function<bool(const platform::MailMessage&)>;
    static MailSender setMailSender(MailSender sender);

protected:
};

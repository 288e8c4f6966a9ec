/*
 * Builds the complaint entry form on top of the shared case form. The constructor sets the SQL for
 * one reklamacie row and lets AddCaseRows add the common case fields with complaint texts,
 * settings and hooks. It then adds a group for where the product was forwarded or bought.
 * btnVyrobneCislaClick, reached by the button or F7, lets the user pick an entry from the
 * serial-number register and copies its date and address into that group. Shown puts the
 * recipient's text cursor at the start.
 */
#include "modules/complaints/entry_form.h"

#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/access_rights.h"
#include "core/messages.h"
#include "core/database_error_report.h"
#include "core/settings_store.h"
#include "core/unit_of_work.h"
#include "framework/forms/lookup_field.h"
#include "modules/addresses/lookup.h"
#include "modules/cases/case_history.h"
#include "modules/serials/lookup.h"
#include "platform/fb/query.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TfrmEReklamaciePridaj::TfrmEReklamaciePridaj(fb::Database& db, QWidget* parent)
    : CaseForm(db, parent)
{
    setObjectName(u"frmEReklamaciePridaj"_s);
    CaptionAdd = u"Pridanie reklamácie"_s;
    CaptionEdit = u"Oprava reklamácie"_s;
    Table = u"reklamacie"_s;
    // The same fourteen columns appear in ReadSql, InsertSql and UpdateSql, each bound through a
    // parameter of its upper-case name. A new field has to be added to all three.
    ReadSql = {u"select datum,adresar,typ,predmet,cislo,ZAVADA,"_s,
               u"DATUM_VRATENIA,STAV,prislusenstvo,DATUM_PREDPOKLADANY,"_s,
               u"VRATENE_ZAKAZNIKOVI,odoslane_datum,odoslane_adresar,"_s, u"cena"_s,
               u"from reklamacie where jedin=:JEDIN"_s};
    InsertSql = {u"insert into reklamacie (jedin,datum,adresar,typ,cislo,"_s,
                 u"zavada,datum_vratenia,stav,vratene_zakaznikovi,predmet,"_s,
                 u"ODOSLANE_DATUM,ODOSLANE_ADRESAR,prislusenstvo,"_s, u"DATUM_PREDPOKLADANY, cena)"_s,
                 u"VALUES (:JEDIN,:DATUM,:ADRESAR,:TYP,:CISLO,:ZAVADA,"_s,
                 u":DATUM_VRATENIA,:STAV,:VRATENE_ZAKAZNIKOVI,:PREDMET,"_s,
                 u":ODOSLANE_DATUM,:ODOSLANE_ADRESAR,:PRISLUSENSTVO,"_s, u":DATUM_PREDPOKLADANY, :CENA)"_s};
    UpdateSql = {u"UPDATE reklamacie SET DATUM=:DATUM,ADRESAR=:ADRESAR,"_s,
                 u"TYP=:TYP,CISLO=:CISLO,ZAVADA=:ZAVADA,DATUM_VRATENIA=:DATUM_VRATENIA,"_s,
                 u"STAV=:STAV,VRATENE_ZAKAZNIKOVI=:VRATENE_ZAKAZNIKOVI,"_s,
                 u"PREDMET=:PREDMET,ODOSLANE_DATUM=:ODOSLANE_DATUM,"_s,
                 u"ODOSLANE_ADRESAR=:ODOSLANE_ADRESAR,PRISLUSENSTVO=:PRISLUSENSTVO,"_s,
                 u"DATUM_PREDPOKLADANY=:DATUM_PREDPOKLADANY, CENA=:CENA"_s, u"WHERE JEDIN=:JEDIN"_s};

    // eDBCena and eDBZavada are created only inside the afterType and beforeState lambdas, so
    // AddCaseRows must run them before ValidationOrder and TabOrder below use those pointers.
    // expectedDays and legalDays read their setting each time they are called, not once here.
    AddCaseRows({
        .historyTable = modules::kHistoriaReklamacie,
        .dayCountFormat = u"Predpokladaný počet dní reklamácie: %d"_s,
        .dayCountHidesWithoutDate = true,
        .typeCaption = u"Typ:"_s,
        .offerEarlierProducts = ProgramSettings.REKLAMACIE_VYROBOK_COMBO,
        .repeatFormat = u"Reklamované už %d×"_s,
        .stateList = u"stav_reklamacie"_s,
        .stateCondition = u"cislo<10"_s,
        .stateCaption = u"Stav reklamácie:"_s,
        .returnedBoxName = u"eDBVratene"_s,
        .expectedDays = [] { return ProgramSettings.REKLAMACIE_DATUM_PREDPOKLADANY; },
        .legalDays = [] { return ProgramSettings.REKLAMACIE_LEHOTA_DNI; },
        .afterType = [this] { eDBCena = AddAmount(u"eDBCena"_s, u"Cena výrobku:"_s, u"CENA"_s, 0).NoNegative(); },
        .beforeState =
            [this] {
                eDBZavada = AddMemo(u"eDBZavada"_s,
                                    u" Popis závady:                                 (Ctrl+Enter=nový riadok) "_s,
                                    u"ZAVADA"_s, 90, false)
                                .Group(gbZavada, u"gbZavada"_s);
            },
    });
    // Read after AddCaseRows, so it holds the checkbox made there; TabOrder below names it through
    // this member.
    eDBVratene = returnedBox;

    // The forwarding group has two rows. Row 0 holds the date and the register button, which spans
    // two columns. Row 1 holds the recipient combo, spanning two columns, and its pick button. The
    // group then takes a new full-width row of the form body.
    gbOdoslane = new QGroupBox(u" Reklamácia postúpená, alebo tovar zakúpený od: "_s, this);
    gbOdoslane->setObjectName(u"gbOdoslane"_s);
    auto* odoslane = new QGridLayout(gbOdoslane);
    eDBOdoslaneDatum = new TIBDate(gbOdoslane);
    eDBOdoslaneDatum->setObjectName(u"eDBOdoslaneDatum"_s);
    auto* lblOdoslaneDatum = new QLabel(u"Dátum:"_s, gbOdoslane);
    lblOdoslaneDatum->setBuddy(eDBOdoslaneDatum);
    btnVyrobneCisla = new TKvoBtn(u"Vyhľadaj výrobok v evidencii výrobných čísiel - F7"_s, gbOdoslane);
    btnVyrobneCisla->setObjectName(u"btnVyrobneCisla"_s);
    connect(btnVyrobneCisla, &QPushButton::clicked, this, [this] { btnVyrobneCislaClick(); });
    // F7 does the same as the button, but only while the button is visible and enabled, so the key
    // cannot reach a hidden or disabled button.
    AddKey(Qt::Key_F7, u"Vyhľadaj výrobok v evidencii výrobných čísiel"_s, [this] { btnVyrobneCislaClick(); },
           [this] { return btnVyrobneCisla->isVisible() && btnVyrobneCisla->isEnabled(); });
    eDBOdoslaneAdresar = modules::CustomerCombo(db, gbOdoslane, 75);
    eDBOdoslaneAdresar->setObjectName(u"eDBOdoslaneAdresar"_s);
    auto* lblKomu = new QLabel(u"Komu:"_s, gbOdoslane);
    lblKomu->setBuddy(eDBOdoslaneAdresar);
    btnDBOdoslaneAdresar = AddPickButton();
    // Reparented into gbOdoslane so that it sits in the group's grid with the recipient combo.
    btnDBOdoslaneAdresar->setParent(gbOdoslane);
    btnDBOdoslaneAdresar->setObjectName(u"btnDBOdoslaneAdresar"_s);
    odoslane->addWidget(lblOdoslaneDatum, 0, 0);
    odoslane->addWidget(eDBOdoslaneDatum, 0, 1);
    odoslane->addWidget(btnVyrobneCisla, 0, 2, 1, 2);
    odoslane->addWidget(lblKomu, 1, 0);
    odoslane->addWidget(eDBOdoslaneAdresar, 1, 1, 1, 2);
    odoslane->addWidget(btnDBOdoslaneAdresar, 1, 3);
    Body()->addWidget(gbOdoslane, Body()->rowCount(), 0, 1, 3);
    lookupOdoslaneAdresar = AddLookup(eDBOdoslaneAdresar, btnDBOdoslaneAdresar, modules::AdresarLookup(db));

    // Binds the two forwarding columns, matching :ODOSLANE_DATUM and :ODOSLANE_ADRESAR in the SQL
    // above.
    Bind(u"ODOSLANE_DATUM"_s, eDBOdoslaneDatum);
    Bind(u"ODOSLANE_ADRESAR"_s, eDBOdoslaneAdresar);
    // The validation order puts customer and date first, while TabOrder follows the on-screen
    // layout.
    ValidationOrder = {eDBAdresar, eDBDatum, eDBCislo, eDBStav, eDBDatumVratenia, eDBTyp,
                       eDBOdoslaneDatum, eDBOdoslaneAdresar, eDBPrislusenstvo, eDBDatumPredpokladany,
                       eDBPredmet, eDBCena};
    TabOrder({eDBDatum, eDBDatumPredpokladany, eDBTyp, eDBCena, eDBAdresar, eDBPredmet, eDBPrislusenstvo,
              eDBCislo, eDBZavada, eDBStav, eDBVratene, eDBDatumVratenia, eDBOdoslaneDatum, btnVyrobneCisla,
              eDBOdoslaneAdresar});
}

// The shared Shown runs first. The null check skips a combo that has no line edit.
void TfrmEReklamaciePridaj::Shown()
{
    CaseForm::Shown();
    if (QLineEdit* edit = eDBOdoslaneAdresar->lineEdit())
        edit->setCursorPosition(0);
}

void TfrmEReklamaciePridaj::btnVyrobneCislaClick()
{
    // Without the register's select right, the user gets the access-denied message and the chooser
    // does not open.
    if (!PristupovePrava[std::size_t(VYROBNE_CISLA_SELECT)]) {
        PristupZamietnuty();
        return;
    }
    // The list opens on what the complaint knows.
    const std::optional<QVariant> chosen = modules::PickSerialNumber(
        database(), this,
        {ProgramSettings.REKLAMACIE_PRENASAT_VC ? eDBCislo->text().trimmed() : QString(), eDBOdoslaneDatum->Date(),
         eDBOdoslaneAdresar->GetSKeyValue()});
    // The serial number is passed to the chooser only when REKLAMACIE_PRENASAT_VC is set. An empty
    // result means nothing was picked, and focus goes back to the date.
    if (!chosen) {
        eDBOdoslaneDatum->setFocus();
        return;
    }
    const QVariant key = *chosen;
    QVariant datumVc;
    QVariant adresarVc;
    // The picked key is read again for its date and address. A missing row leaves both null, which
    // clears the date and the recipient below. If the unit of work reports failure, the fields
    // stay as they were.
    const bool read = core::RunUnitOfWork(transaction(), [&] {
        fb::Query query(database(), transaction());
        query.sql = QStringList{u"select datum,adresar from vyrobne_cisla where jedin=:JEDIN"_s};
        query.setParam(u"JEDIN"_s, key);
        query.execute();
        if (!query.eof()) {
            const fb::Field d = query.field(u"DATUM"_s);
            const fb::Field a = query.field(u"ADRESAR"_s);
            // Null columns stay invalid QVariants, so setDate and the null test below treat them
            // as empty.
            datumVc = d.isNull() ? QVariant() : QVariant(d.asDate());
            adresarVc = a.isNull() ? QVariant() : QVariant(a.asInt64());
        }
        query.close();
    });
    if (!read)
        return;
    // Example: a register entry with a date but no address sets the date and clears the recipient.
    eDBOdoslaneDatum->setDate(datumVc);
    if (adresarVc.isNull())
        eDBOdoslaneAdresar->Clear();
    else
        eDBOdoslaneAdresar->FindIt(adresarVc);
    if (controls::canTakeFocus(eDBOdoslaneAdresar))
        eDBOdoslaneAdresar->setFocus();
}

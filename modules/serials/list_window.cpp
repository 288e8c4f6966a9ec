/*
 * Sets up the serial-number list: columns, four filters, a history button with the H key, and
 * TfrmEVyrobneCislaPridaj as its entry form. The first query waits for the first show, so an
 * opener such as PickSerialNumber can set the filters between construction and ExecModal.
 * btnHistoriaClick opens the history of the current row's number after checking the select right.
 */
#include "modules/serials/list_window.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "modules/addresses/lookup.h"
#include "modules/serials/combos.h"
#include "modules/serials/entry_form.h"
#include "modules/serials/history_window.h"
#include "core/access_rights.h"
#include "core/database_error_report.h"
#include "core/messages.h"
#include "framework/grid/data_set.h"

#include <QDate>

using namespace Qt::StringLiterals;

TfrmEVyrobneCisla::TfrmEVyrobneCisla(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEVyrobneCisla"_s);
    setWindowTitle(u"Evidencia výrobných čísiel"_s);
    // The rights are given in the order select, insert, update, delete.
    Rights = {VYROBNE_CISLA_SELECT, VYROBNE_CISLA_INSERT, VYROBNE_CISLA_UPDATE, VYROBNE_CISLA_DELETE};
    Table = u"vyrobne_cisla"_s;
    // The VYR_CISLA_DESC setting chooses whether the list sorts descending by default.
    DescendingByDefault = ProgramSettings.VYR_CISLA_DESC;
    Select = {u"select a.jedin,a.datum,a.typ,a.cislo,b.nazov_uplny as adresar"_s,
              u"from vyrobne_cisla a left join adresar b on b.jedin=a.adresar"_s};

    //         field        title              sort               width
    AddColumn(u"DATUM"_s,   u"Dátum"_s,         u"a.datum"_s,       90)->DisplayFormat = u"dd.MM.yyyy"_s;
    AddColumn(u"TYP"_s,     u"Typ výrobku"_s,   u"a.typ"_s,        200);
    AddColumn(u"CISLO"_s,   u"Výrobné číslo"_s, u"a.cislo"_s,      180);
    AddColumn(u"ADRESAR"_s, u"Dodávateľ"_s,     u"a.adresar_nazov"_s, 300);
    ActiveColumn = u"DATUM"_s;

    eOdDatumu = AddFilter(u"Od dátumu:"_s, new TIBDate, u"a.datum>=:DATUM"_s, framework::FilterValue::Date);
    // The typed type matches every type that begins with it.
    eTyp = AddFilter(u"Typ:"_s, modules::serials::TypCombo(db, nullptr, 25), u"a.typ starting :TYP"_s);
    eCislo = new TIBEdit;
    // A number typed with blanks around it still finds the numbers it begins.
    AddFilter(u"Číslo:"_s, eCislo, [this]() -> std::optional<framework::FilterLine> {
        const QString cislo = eCislo->text().trimmed();
        if (cislo.isEmpty())
            return std::nullopt;
        return framework::FilterLine{u"a.cislo starting :CISLO"_s, {{u"CISLO"_s, cislo}}};
    });
    // The supplier matches by its key, not by its name.
    eDodavatel = AddFilter(u"Dodávateľ:"_s, modules::CustomerCombo(db, nullptr, 50), u"a.adresar=:ADRESAR"_s,
                           framework::FilterValue::Key);
    eTyp->setMinimumWidth(160);
    eOdDatumu->setObjectName(u"eOdDatumu"_s);
    eTyp->setObjectName(u"eTyp"_s);
    eCislo->setObjectName(u"eCislo"_s);
    eDodavatel->setObjectName(u"eDodavatel"_s);

    btnHistoria = AddToolButton(u"btnHistoria"_s, 11, u"História výrobného čísla (H)"_s, false, btnSmer);
    btnHistoria->setText(u"História výrobného čísla"_s);
    // The separator goes between the history button and btnSmer.
    tbToolbar->insertSeparator(btnSmer);
    connect(btnHistoria, &QAction::triggered, this, [this] { btnHistoriaClick(); });
    // The H key and the button run the same method.
    AddKey({Qt::Key_H}, u"História výrobného čísla"_s, [this] { btnHistoriaClick(); }, btnHistoria);

    DesignedSize = QSize(860, 520);
    // The first query waits for the window to show: a chooser's opener sets
    // its filters first.
    FirstQueryOnShow = true;
    FormCreate();
    // Only the opening limits the age; clearing the filters drops the limit.
    if (ProgramSettings.VYR_CISLA_POCETDNI >= 1)
        eOdDatumu->setDate(QDate::currentDate().addDays(-ProgramSettings.VYR_CISLA_POCETDNI));
}

std::unique_ptr<framework::EntryForm> TfrmEVyrobneCisla::CreateEntryForm()
{
    // The list is the entry form's parent.
    return std::make_unique<TfrmEVyrobneCislaPridaj>(database(), this);
}

void TfrmEVyrobneCisla::btnHistoriaClick()
{
    // The right is checked before the row, so a user without it is told even when the list is
    // empty.
    if (!PristupovePrava[std::size_t(VYROBNE_CISLA_SELECT)]) {
        PristupZamietnuty();
        return;
    }
    if (!ibList->isActive() || ibList->isEmpty())
        return;
    // The raw number is passed on; the history window normalises it itself.
    TfrmEVyrobneCislaHistoria history(database(), ibList->findField(u"CISLO"_s).asString(), this);
    framework::ExecModal(history);
}

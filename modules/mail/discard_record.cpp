/*
 * Writes and lists the records of discarded mail-book entries. ZapisVyradenie draws one key from a
 * generator, inserts a header row under it with the current timestamp, this computer's name, the
 * proposal's day and the size of the entry list, then copies each entry's year, number, mark
 * abbreviation, period and description into the detail table under the same key, all in the
 * caller's transaction. TfrmEPostaVyradenia is a read-only list of the header rows, sorted
 * descending by default, and prints the current one joined with its copied rows through the
 * protocol template.
 */
#include "modules/mail/discard_record.h"

#include "core/messages.h"
#include "core/program_config.h"
#include "framework/forms/list_window_print.h"
#include "framework/report/report_defaults.h"
#include "platform/computer_name.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

using namespace Qt::StringLiterals;

namespace {

// One template name serves both the list's Print setting and the default report ensured before
// printing.
constexpr const char* kTemplate = "VyradenieProtokol.frf";

} // namespace

qint64 ZapisVyradenie(fb::Database& database, fb::Transaction& transaction, const QDate& kuDnu,
                      const QList<qint64>& entries)
{
    fb::Query q(database, transaction);
    q.sql << u"select gen_id(posta_vyradenie_id,1) from rdb$database"_s;
    q.execute();
    // The key is read first so the same value tags the header row and every copied row.
    const qint64 key = q.field(0).asInt64();
    q.close();
    q.sql = QStringList{u"insert into posta_vyradenie (jedin,datum,computer_name,ku_dnu,pocet)"_s,
                        u"values (:JEDIN,current_timestamp,:COMPUTER_NAME,:KU_DNU,:POCET)"_s};
    q.setParam(u"JEDIN"_s, key);
    q.setParam(u"COMPUTER_NAME"_s, platform::computerName());
    q.setParam(u"KU_DNU"_s, kuDnu);
    // POCET is the size of the list as passed; a key that matches no posta row copies nothing, so
    // the header count can exceed the copied rows.
    q.setParam(u"POCET"_s, int(entries.size()));
    q.execute();
    q.close();
    // A copy, not a reference: the protocol stays as it was when the entries go.
    q.sql = QStringList{
        u"insert into posta_vyradenie_zaznamy (jedin,vyradenie,posta,rok,cislo,znacka,lehota_skartacie,popis)"_s,
        u"select gen_id(posta_vyradenie_zaznamy_id,1),:VYRADENIE,a.jedin,a.rok,a.cislo,c.skratka,"_s,
        u"a.lehota_skartacie,a.popis"_s,
        u"from posta a left join posta_znacky c on c.jedin=a.posta_znacka"_s,
        u"where a.jedin=:JEDIN"_s};
    q.setParam(u"VYRADENIE"_s, key);
    // The statement is set up once and run per entry with only JEDIN changing; the left join keeps
    // an entry without a filing mark, with a null znacka.
    for (const qint64 entry : entries) {
        q.setParam(u"JEDIN"_s, entry);
        q.execute();
    }
    q.close();
    return key;
}

TfrmEPostaVyradenia::TfrmEPostaVyradenia(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEPostaVyradenia"_s);
    setWindowTitle(u"Záznamy o vyradení registratúrnych záznamov"_s);
    Rights = {POSTA_SELECT, {}, {}, {}};
    DescendingByDefault = true;
    Select = {u"select a.jedin,a.datum,a.computer_name,a.ku_dnu,a.pocet"_s, u"from posta_vyradenie a"_s};
    // No row checks: printing goes by the current row alone.
    gr1->setCheckEnabled(false);

    //                          field               title               sort               width
    TKvoColumn* datum = AddColumn(u"DATUM"_s,         u"Vyradené"_s,        u"a.datum"_s,         140);
    AddColumn(u"COMPUTER_NAME"_s,                     u"Počítač"_s,         u"a.computer_name"_s, 140);
    TKvoColumn* kuDnu = AddColumn(u"KU_DNU"_s,        u"Ku dňu"_s,          u"a.ku_dnu"_s,         90);
    AddColumn(u"POCET"_s,                             u"Počet záznamov"_s,  u"a.pocet"_s,         110);
    // DATUM carries a time because the insert stores current_timestamp; KU_DNU is a plain date.
    datum->DisplayFormat = u"dd.MM.yyyy hh:mm"_s;
    kuDnu->DisplayFormat = u"dd.MM.yyyy"_s;
    kuDnu->Alignment = Qt::AlignCenter;
    gr1->ColumnsChanged();
    Print = framework::ListPrint{QString(), false, u"Protokol o vyradení registratúrnych záznamov"_s,
                                 QString::fromLatin1(kTemplate), {}};

    DesignedSize = QSize(620, 400);
    FormCreate();
    // Only printing, sorting, search and refresh stay, as records are written by ZapisVyradenie
    // and not from this list.
    KeepOnlyTools({btnTlac, btnSmer, btnHladaj, btnRefresh});
}

void TfrmEPostaVyradenia::btnTlacClick()
{
    // A closed or empty list gives an invalid key, which ends in NothingToPrint.
    const QVariant key = ibList->isActive() && !ibList->isEmpty() ? CurrentKey() : QVariant();
    if (!key.isValid()) {
        NothingToPrint();
        return;
    }
    report::ensureDefaultReport(ProgramConfig.Reports, QString::fromLatin1(kTemplate));
    // The inner join means a record without copied rows prints nothing; rows come by year, then
    // number, and read only the copies, not the live mail book.
    framework::PrintReport(
        database(), this, Print->Title, Print->FileName,
        {u"select a.jedin as vyradenie,a.datum as vyradene,a.computer_name,a.ku_dnu,a.pocet,"_s,
         u"z.rok,z.cislo,z.znacka,z.lehota_skartacie,z.popis"_s,
         u"from posta_vyradenie a"_s,
         u"join posta_vyradenie_zaznamy z on z.vyradenie=a.jedin"_s,
         u"where a.jedin=:JEDIN"_s,
         u"order by z.rok,z.cislo"_s},
        {{u"JEDIN"_s, key}});
}

/*
 * Proposes postal registry entries for shredding. The list groups the entries of posta not yet
 * shredded whose shredding date has come by the chosen day, by mark and filing period. Each time
 * the totals are computed, readEntries collects the keys of the same entries on the list's
 * read-only snapshot. Printing runs the same grouped query through the report template. Vyradiť
 * flags every collected key in the separate write transaction m_write, together with a record from
 * ZapisVyradenie, all or nothing. A day after today is confirmed once in gr1DisplayGrid.
 */
#include "modules/mail/discard_proposal.h"

#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "core/access_rights.h"
#include "core/messages.h"
#include "core/database_error_report.h"
#include "core/program_config.h"
#include "core/unit_of_work.h"
#include "framework/forms/list_window_print.h"
#include "framework/grid/data_set.h"
#include "framework/report/report_defaults.h"
#include "modules/mail/discard_record.h"
#include "platform/fb/query.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kTemplate = "Vyradenie.frf";
// "Dátum %1 je po dnešnom dni. Návrh by obsahoval %2 záznamov, … Pokračovať?"
constexpr int kFutureDay = 1067;

} // namespace

TfrmEPostaVyradenie::TfrmEPostaVyradenie(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
    , m_write(db)
{
    setObjectName(u"frmEPostaVyradenie"_s);
    setWindowTitle(u"Návrh na vyradenie registratúrnych záznamov"_s);
    // Only select and update rights: the proposal neither adds nor deletes entries.
    Rights = {POSTA_SELECT, {}, POSTA_UPDATE, {}};
    // m_write is kept apart from the list's transaction, which stays read-only for the snapshot
    // below.
    m_write.params = core::WriteTransaction();
    // The groups and the keys of their entries are read in one snapshot, so
    // what is flagged is exactly what was shown.
    transaction().params = {u"concurrency"_s, u"nowait"_s, u"read"_s};
    // The period each entry was filed with, not the mark's current one.
    Select = {u"select c.jedin,c.skratka,c.nazov,a.lehota_skartacie as lehota,min(a.rok) as rok_od,"_s,
              u"max(a.rok) as rok_do,"_s,
              u"count(*) as pocet"_s,
              u"from posta a left join posta_znacky c on c.jedin=a.posta_znacka"_s};
    // Rows cannot be marked; the proposal is always every group shown.
    gr1->setCheckEnabled(false);

    //         field         title                 sort          width
    AddColumn(u"SKRATKA"_s, u"Značka"_s,          u"c.skratka"_s,  70);
    AddColumn(u"NAZOV"_s,   u"Názov"_s,           u"c.nazov"_s,   250);
    // Sorts by select position: 4 is lehota, 5 rok_od, 6 rok_do and 7 pocet, aggregates with no
    // plain column to name.
    AddColumn(u"LEHOTA"_s,  u"Lehota uloženia"_s, u"4"_s,        110)->Alignment = Qt::AlignCenter;
    AddColumn(u"ROK_OD"_s,  u"Rok od"_s,          u"5"_s,          70)->Alignment = Qt::AlignCenter;
    AddColumn(u"ROK_DO"_s,  u"Rok do"_s,          u"6"_s,          70)->Alignment = Qt::AlignCenter;
    AddColumn(u"POCET"_s,   u"Počet záznamov"_s,  u"7"_s,         110);
    ActiveColumn = u"SKRATKA"_s;

    eKuDnu = new TIBDate;
    eKuDnu->setObjectName(u"eKuDnu"_s);
    // The day's condition always applies, through KuDnu, which falls back to today. The second
    // callback sets the edit back to today.
    AddFilter(u"Ku dňu:"_s, eKuDnu, [this]() -> std::optional<framework::FilterLine> {
        return framework::FilterLine{u"a.datum_skartacie<=:KU_DNU"_s, {{u"KU_DNU"_s, KuDnu()}}};
    }, [this] { eKuDnu->setDate(QDate::currentDate()); });

    Totals = [this](const framework::DataSet& rows) {
        // The keys are reread on each totals pass, so m_entries follows the rows shown and a
        // Refresh renews both.
        readEntries();
        return QStringList{u"Počet značiek: %1"_s.arg(rows.fetchedCount()),
                           u"Spolu záznamov: %1"_s.arg(m_entries.size())};
    };

    btnTlacNavrh = new TKvoBtn(u"&Tlač"_s, this);
    btnTlacNavrh->setObjectName(u"btnTlacNavrh"_s);
    btnTlacNavrh->setIcon(framework::toolbarIcon(framework::TImageList::Large, 3));
    btnVyradit = new TKvoBtn(u"&Vyradiť"_s, this);
    btnVyradit->setObjectName(u"btnVyradit"_s);
    btnVyradit->setIcon(framework::toolbarIcon(framework::TImageList::Large, 24));
    for (TKvoBtn* b : {btnTlacNavrh, btnVyradit})
        b->setFocusPolicy(Qt::TabFocus);
    connect(btnTlacNavrh, &QPushButton::clicked, this, [this] { btnTlacNavrhClick(); });
    AddKey({Qt::Key_T}, u"Tlač návrhu"_s, [this] { btnTlacNavrhClick(); });
    connect(btnVyradit, &QPushButton::clicked, this, [this] { btnVyraditClick(); });
    btnZaznamy = new TKvoBtn(u"&Záznamy o vyradení"_s, this);
    btnZaznamy->setObjectName(u"btnZaznamy"_s);
    btnZaznamy->setFocusPolicy(Qt::TabFocus);
    connect(btnZaznamy, &QPushButton::clicked, this, [this] { btnZaznamyClick(); });
    AddKey({Qt::Key_Z}, u"Záznamy o vyradení"_s, [this] { btnZaznamyClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnZaznamy);
    buttons->addStretch();
    buttons->addWidget(btnTlacNavrh);
    buttons->addWidget(btnVyradit);
    auto* main = static_cast<QVBoxLayout*>(layout());
    main->insertLayout(main->indexOf(sbStatus), buttons);

    DesignedSize = QSize(760, 440);
    FormCreate();
    // The proposal is read, printed and carried out; nothing is added or marked here.
    KeepOnlyTools({btnSmer, btnHladaj, btnRefresh});
}

QDate TfrmEPostaVyradenie::KuDnu() const
{
    const QVariant d = eKuDnu->Date();
    // An empty or invalid date means today.
    return d.isNull() || !d.toDate().isValid() ? QDate::currentDate() : d.toDate();
}

std::vector<framework::FilterLine> TfrmEPostaVyradenie::conditions() const
{
    // The not-shredded condition comes first and is never dropped; a null skartovany counts as not
    // shredded.
    std::vector<framework::FilterLine> filters{{u"coalesce(a.skartovany,0)=0"_s, {}}};
    for (framework::FilterLine& line : ActiveFilterLines())
        filters.push_back(std::move(line));
    return filters;
}

void TfrmEPostaVyradenie::readEntries()
{
    m_entries.clear();
    fb::Query q(database(), transaction());
    q.sql << u"select a.jedin from posta a"_s;
    framework::QueryParams params;
    // These are the grouped list's conditions on the same transaction, so the keys read add up to
    // the groups' POCET.
    framework::AppendConditions(q.sql, params, QString(), conditions());
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    for (q.execute(); !q.eof(); q.next())
        m_entries << q.field(0).asInt64();
    q.close();
}

framework::ListQuery TfrmEPostaVyradenie::BuildQuery() const
{
    // Grouped by the mark and the entry's own retention period, ordered by abbreviation; it shares
    // conditions() with readEntries.
    return BuildGroupedQuery({u"c.jedin,c.skratka,c.nazov,a.lehota_skartacie"_s, u"c.skratka"_s, {}}, conditions());
}

int TfrmEPostaVyradenie::retainedTill(const QDate& day)
{
    int count = 0;
    core::RunUnitOfWork(m_write, [&] {
        fb::Query q(database(), m_write);
        // Counts only entries due after today but by day, the ones a future day adds to today's
        // proposal.
        q.sql << u"select count(*) from posta"_s
              << u"where coalesce(skartovany,0)=0 and datum_skartacie>:DNES and datum_skartacie<=:KU_DNU"_s;
        q.setParam(u"DNES"_s, QDate::currentDate());
        q.setParam(u"KU_DNU"_s, day);
        q.execute();
        count = q.field(0).asInt();
        q.close();
    });
    return count;
}

void TfrmEPostaVyradenie::gr1DisplayGrid()
{
    const QDate day = KuDnu();
    // m_confirmedDay stops the question from coming back on every redisplay for a day already
    // accepted.
    if (day > QDate::currentDate() && day != m_confirmedDay) {
        const int retained = retainedTill(day);
        QString question;
        GetErrorMessageString(kFutureDay, question);
        question.replace(u"%1"_s, QLocale().toString(day, u"dd.MM.yyyy"_s)).replace(u"%2"_s, QString::number(retained));
        // When no extra entries fall due, no question is asked; No sets the day back to today
        // before the grid shows. Example: a day three days ahead with 12 entries due in between
        // asks once; Yes keeps it.
        if (retained == 0 || GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) == mrYes)
            m_confirmedDay = day;
        else
            eKuDnu->setDate(QDate::currentDate());
    }
    ListWindow::gr1DisplayGrid();
}

void TfrmEPostaVyradenie::btnTlacNavrhClick()
{
    // A reports folder from before the proposal existed gets its template.
    report::ensureDefaultReport(ProgramConfig.Reports, QString::fromLatin1(kTemplate));
    const framework::ListQuery q = BuildQuery();
    // KuDnu reaches the report as dd.MM.yyyy in the current locale, beside Spolu.
    framework::PrintReport(database(), this, windowTitle(), QString::fromLatin1(kTemplate), q.lines, q.params,
                           {{u"KuDnu"_s, QLocale().toString(KuDnu(), u"dd.MM.yyyy"_s)}, {u"Spolu"_s, Total()}});
}

void TfrmEPostaVyradenie::btnVyraditClick()
{
    if (!PristupovePrava[std::size_t(POSTA_UPDATE)]) {
        PristupZamietnuty();
        return;
    }
    // The last totals pass read no keys, so there is nothing to flag.
    if (m_entries.isEmpty())
        return;
    if (GrayMessagedlg(u"Označiť %1 záznamov ako skartované?"_s.arg(m_entries.size()), mtConfirmation, mbYes | mbNo, 0,
                       mrNo)
        != mrYes)
        return;
    bool unchanged = true;
    const bool done = core::RunUnitOfWork(m_write, [&] {
        fb::Query q(database(), m_write);
        // Only an entry still as the proposal showed it: not shredded, its day come.
        q.sql << u"update posta set skartovany=1"_s
              << u"where jedin=:JEDIN and coalesce(skartovany,0)=0 and datum_skartacie<=:KU_DNU"_s;
        q.setParam(u"KU_DNU"_s, KuDnu());
        for (const qint64 key : std::as_const(m_entries)) {
            q.setParam(u"JEDIN"_s, key);
            q.execute();
            // An entry changed since it was read affects no row: already shredded, its day moved
            // past KU_DNU, or deleted. One such key stops the loop. Example: of three keys, the
            // second already shredded gives 0 rows, and the first key's update is rolled back with
            // the rest.
            if (q.rowsAffected() != 1) {
                unchanged = false;
                break;
            }
        }
        if (unchanged) {
            // The record goes with the flags or not at all.
            ZapisVyradenie(database(), m_write, KuDnu(), m_entries);
            m_write.commit();
        }
        else
            m_write.rollback();
    }, core::UnitEnd::KeepOpen);
    if (done && !unchanged)
        PlainMessage(u"Niektoré záznamy návrhu medzitým zmenil iný užívateľ. Nič nebolo označené, návrh sa "
                     u"načíta znova."_s,
                     mtWarning);
    // Changed is set only after the flags and the record were committed.
    if (done && unchanged)
        Changed = true;
    // Refresh runs in every case and rereads the groups and, through the totals, the keys.
    Refresh();
}

void TfrmEPostaVyradenie::btnZaznamyClick()
{
    TfrmEPostaVyradenia records(database(), this);
    // Opens the records window modally over this one, on the same database.
    framework::ExecModal(records);
}

/*
 * Lists every complaint (reklamacie) and service job (servis) of one serial number in one union
 * query. The constructor normalises the number once with SerialParam; BuildQuery binds it as
 * CISLO, and both halves use it through SameSerialCondition. Enter and the view button open the
 * chosen row read-only in the complaint or service form, chosen by DRUH_HODNOTA, after checking
 * that module's select right.
 */
#include "modules/serials/history_window.h"

#include "core/access_rights.h"
#include "core/database_error_report.h"
#include "core/messages.h"
#include "framework/forms/entry_form.h"
#include "framework/grid/data_set.h"
#include "modules/cases/case_form_openers.h"
#include "modules/cases/serial_history.h"

using namespace Qt::StringLiterals;

namespace {

// The kinds of case in the history, by DRUH_HODNOTA.
constexpr int kComplaint = 1;
// btnOpravClick treats every value other than kComplaint as service.
constexpr int kService = 2;

} // namespace

TfrmEVyrobneCislaHistoria::TfrmEVyrobneCislaHistoria(fb::Database& db, const QString& cislo, QWidget* parent)
    : ListWindow(db, parent)
    , m_cislo(modules::SerialParam(cislo))
{
    setObjectName(u"frmEVyrobneCislaHistoria"_s);
    setWindowTitle(u"História výrobného čísla"_s);
    // Complaints and service jobs share the numbers of their keys: the list
    // keys them apart (even for complaints, odd for service).
    const QString rule = u"where "_s;
    // For example, complaint 7 gets list key 14 and service job 7 gets 15, while CISLO keeps each
    // case's own key. Left joins keep cases without a customer or state text. Coalesce turns a
    // missing return state into 0, so the 0 entry of stav_vratenia is still found.
    Select = {u"select a.jedin,a.druh,a.druh_hodnota,a.cislo,a.datum,a.adresar,a.stav,a.vratene,a.historia from ("_s,
              u"select r.jedin*2 as jedin,'Reklamácia' as druh,%1 as druh_hodnota,r.jedin as cislo,r.datum,"_s.arg(kComplaint),
              u"b.nazov_uplny as adresar,c.text as stav,d.text as vratene,"_s,
              u"(select text from historia_zmien_text('REKLAMACIE',r.jedin)) as historia from reklamacie r"_s,
              u"left join adresar b on b.jedin=r.adresar"_s,
              u"left join ponuky c on c.cislo=r.stav and c.zaradenie='stav_reklamacie'"_s,
              u"left join ponuky d on d.cislo=coalesce(r.vratene_zakaznikovi,0) and d.zaradenie='stav_vratenia'"_s,
              rule + modules::SameSerialCondition(u"r.cislo"_s),
              u"union all"_s,
              u"select s.jedin*2+1,'Servis',%1,s.jedin,s.datum,"_s.arg(kService),
              u"b.nazov_uplny,c.text,d.text,"_s,
              u"(select text from historia_zmien_text('SERVIS',s.jedin)) from servis s"_s,
              u"left join adresar b on b.jedin=s.adresar"_s,
              u"left join ponuky c on c.cislo=s.stav and c.zaradenie='stav_servisu'"_s,
              u"left join ponuky d on d.cislo=coalesce(s.vratene_zakaznikovi,0) and d.zaradenie='stav_vratenia'"_s,
              rule + modules::SameSerialCondition(u"s.cislo"_s),
              u") a"_s};
    // Rows cannot be checked, since nothing here is marked.
    gr1->setCheckEnabled(false);

    //         field         title          sort               width
    AddColumn(u"DRUH"_s,    u"Druh"_s,     u"a.druh"_s,         90);
    AddColumn(u"CISLO"_s,   u"Číslo"_s,    u"a.cislo"_s,        60);
    AddColumn(u"DATUM"_s,   u"Dátum"_s,    u"a.datum"_s,        85)->DisplayFormat = u"dd.MM.yyyy"_s;
    AddColumn(u"ADRESAR"_s, u"Zákazník"_s, u"a.adresar"_s,     250);
    AddColumn(u"STAV"_s,    u"Stav"_s,     u"a.stav"_s,        150);
    AddColumn(u"VRATENE"_s, u"Vrátené"_s,  u"a.vratene"_s,     110);
    ActiveColumn = u"DATUM"_s;
    // Under the grid: how the chosen case went, change by change.
    MemoField = u"HISTORIA"_s;

    // The footer shows the searched number and how many rows the data set has fetched.
    Totals = [this](const framework::DataSet& rows) {
        return QStringList{u"Výrobné číslo: %1"_s.arg(m_cislo), u"Počet záznamov: %1"_s.arg(rows.fetchedCount())};
    };
    DesignedSize = QSize(780, 420);
    FormCreate();
    // Nothing here is added, changed, marked or printed.
    KeepOnlyTools({btnOprav, btnSmer, btnHladaj, btnRefresh});
    btnOprav->setToolTip(u"Zobrazenie záznamu (ENTER)"_s);
}

framework::ListQuery TfrmEVyrobneCislaHistoria::BuildQuery() const
{
    framework::ListQuery q = ListWindow::BuildQuery();
    // One CISLO parameter serves both halves of the union.
    q.params.append({u"CISLO"_s, m_cislo});
    return q;
}

void TfrmEVyrobneCislaHistoria::gr1ClickEnter()
{
    // Enter does the same as the view button.
    btnOpravClick();
}

void TfrmEVyrobneCislaHistoria::btnOpravClick()
{
    // A closed or empty list has no case to open.
    if (!ibList->isActive() || ibList->isEmpty())
        return;
    // CISLO is the case's real key, not the doubled list key, so the form reads the right record.
    const int kind = ibList->findField(u"DRUH_HODNOTA"_s).value().toInt();
    const qint64 key = ibList->findField(u"CISLO"_s).value().toLongLong();
    // The right is the one of the module the row comes from, so a user may see one kind of case
    // but not the other.
    const TPravo right = kind == kComplaint ? REKLAMACIE_SELECT : SERVIS_SELECT;
    if (!PristupovePrava[std::size_t(right)]) {
        PristupZamietnuty();
        return;
    }
    // The form belongs to this method and is destroyed when it returns.
    const std::unique_ptr<framework::EntryForm> form =
        kind == kComplaint ? modules::ComplaintForm(database(), this) : modules::ServiceForm(database(), this);
    // The form is cleared before its key and view mode are set.
    form->ClearAll();
    form->RecordId = key;
    form->Tag = framework::emView;
    // One case only: there is no next one to go on to.
    form->btnDalsi->hide();
    framework::ExecModal(*form);
}

#include "modules/work/summary_window.h"

#include "controls/kvo_button.h"
#include "framework/forms/list_totals.h"
#include "framework/grid/data_set.h"
#include "modules/work/filters.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TfrmEVykonySumarne::TfrmEVykonySumarne(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEVykonySumarne"_s);
    setWindowTitle(u"Sumárne zobrazenie výkonov"_s);
    Select = {u"select min(datum) as datum_od,max(datum) as datum_do,"_s,
              // Each product to the cent, as the entry form stores it, and
              // summed in the widest exact type (18 digits).
              u"b.nazov_uplny as adresar,sum(cast(a.rozsah*a.cena_mj as numeric(18,2))) as suma"_s,
              u"FROM VYKONY a"_s,
              u"left join adresar b on b.jedin=a.adresar"_s};
    gr1->setCheckEnabled(false);

    //         field            title            sort         width
    TKvoColumn* od = AddColumn(u"DATUM_OD"_s, u"Od dátumu"_s, u"1"_s, 90);
    TKvoColumn* po = AddColumn(u"DATUM_DO"_s, u"Do dátumu"_s, u"2"_s, 90);
    AddColumn(u"ADRESAR"_s, u"Zákazník"_s, u"b.nazov_uplny"_s, 300);
    AddColumn(u"SUMA"_s,    u"Suma"_s,     u"4"_s,      140)->DisplayFormat = u",0.00 "_s + QLocale().currencySymbol();
    for (TKvoColumn* c : {od, po}) {
        c->DisplayFormat = u"dd.MM.yyyy"_s;
        c->Alignment = Qt::AlignCenter;
    }
    ActiveColumn = u"ADRESAR"_s;

    const modules::work::WorkFilters filters = modules::work::AddWorkFilters(*this);
    eDBDatum = filters.eDBDatum;
    eDruhPohybu = filters.eDruhPohybu;
    eDBAdresar = filters.eDBAdresar;

    Totals = [](const framework::DataSet& rows) {
        return QStringList{u"Počet záznamov: %1"_s.arg(rows.fetchedCount()),
                           u"Spolu: "_s + framework::MoneyPanelText(framework::SumCents(rows, u"SUMA"_s))};
    };
    DesignedSize = QSize(720, 460);

    // Only the direction and the refresh: nothing here is added, marked or printed.
    for (QAction* a : tbToolbar->actions()) {
        if (a == btnSmer || a == btnRefresh)
            continue;
        a->setVisible(false);
        a->setEnabled(false);
    }
    const QList<QAction*> actions = tbToolbar->actions();
    const qsizetype smer = actions.indexOf(btnSmer);
    if (smer + 1 < actions.size() && actions[smer + 1]->isSeparator())
        actions[smer + 1]->setVisible(true);
    FormCreate();
    // FormCreate shows the copy and print buttons by the module's choice.
    btnKopia->setVisible(false);
    btnTlac->setVisible(false);
}

framework::ListQuery TfrmEVykonySumarne::BuildQuery() const
{
    // One row per customer, named as the print names it: two of one name
    // (another town) stay apart.
    return BuildGroupedQuery({u"a.adresar,b.nazov_uplny"_s, u"b.nazov_uplny"_s, u"a.adresar"_s}, ActiveFilterLines());
}

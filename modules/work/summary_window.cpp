#include "modules/work/summary_window.h"

#include "controls/kvo_button.h"
#include "framework/forms/list_totals.h"
#include "framework/grid/data_set.h"
#include "modules/work/filters.h"

using namespace Qt::StringLiterals;

namespace {

// The sum of a column kept to four decimals (a product of two amounts) and
// rounded to the cent only at the end.
qint64 sumCentsOfProducts(const framework::DataSet& rows, const QString& field)
{
    const int col = rows.fieldIndex(field);
    if (col < 0)
        return 0;
    qint64 sum = 0;
    for (int row = 0; row < rows.fetchedCount(); ++row)
        sum += rows.decimalValue(row, col, 4);
    return sum >= 0 ? (sum + 50) / 100 : -((-sum + 50) / 100);
}

} // namespace

TfrmEVykonySumarne::TfrmEVykonySumarne(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEVykonySumarne"_s);
    setWindowTitle(u"Sumárne zobrazenie výkonov"_s);
    Select = {u"select min(datum) as datum_od,max(datum) as datum_do,"_s,
              u"b.meno as adresar,sum(a.rozsah*a.cena_mj) as suma"_s,
              u"FROM VYKONY a"_s,
              u"left join adresar b on b.jedin=a.adresar"_s};
    gr1->setCheckEnabled(false);

    //         field            title            sort         width
    TKvoColumn* od = AddColumn(u"DATUM_OD"_s, u"Od dátumu"_s, u"1"_s, 90);
    TKvoColumn* po = AddColumn(u"DATUM_DO"_s, u"Do dátumu"_s, u"2"_s, 90);
    AddColumn(u"ADRESAR"_s, u"Zákazník"_s, u"b.meno"_s, 300);
    AddColumn(u"SUMA"_s,    u"Suma"_s,     u"4"_s,      140)->DisplayFormat = u",0.00 Sk"_s;
    for (TKvoColumn* c : {od, po}) {
        c->DisplayFormat = u"dd.MM.yyyy"_s;
        c->Alignment = Qt::AlignCenter;
    }
    ActiveColumn = u"ADRESAR"_s;

    const modules::work::WorkFilters filters = modules::work::AddWorkFilters(*this);
    eDBDatum = filters.eDBDatum;
    eDruhPohybu = filters.eDruhPohybu;
    eDBAdresar = filters.eDBAdresar;

    // The currency of the summary is fixed, whatever the regional settings say.
    Totals = [](const framework::DataSet& rows) {
        return QStringList{u"Počet záznamov: %1"_s.arg(rows.fetchedCount()),
                           u"Spolu: "_s + framework::MoneyPanelText(sumCentsOfProducts(rows, u"SUMA"_s), u"Sk"_s)};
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
    framework::ListQuery q;
    q.lines = Select;
    framework::AppendConditions(q.lines, q.params, QString(), ActiveFilterLines());
    q.lines << u"group by b.meno"_s << u"order by"_s;
    q.lines << (gr1->activeTitleIndex() != 0 ? gr1->GetOrderStringFromColumnsWithoutDirection(Smer)
                                              : u"b.meno"_s + Smer);
    return q;
}

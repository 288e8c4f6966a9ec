/*
 * TfrmEHistoriaZmien lists the historia_zmien rows for one table name and record key, with no
 * editing tools. BuildQuery binds the table and key as parameters and keeps changes with the same
 * time in order. AddHistoryButton gives a case form a button and an F9 key that open this list
 * modally for the record shown. Both do nothing while a record is being added.
 */
#include "modules/cases/case_history.h"

#include "framework/forms/entry_form.h"
#include "framework/forms/modal_runner.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmEHistoriaZmien::TfrmEHistoriaZmien(fb::Database& db, const QString& table, qint64 key, QWidget* parent)
    : ListWindow(db, parent)
    , m_table(table)
    , m_key(key)
{
    setObjectName(u"frmEHistoriaZmien"_s);
    // SERVIS gets "servis" in the title; any other table gets "reklamácia".
    setWindowTitle(u"História zmien - %1 č. %2"_s.arg(table == modules::kHistoriaServis ? u"servis"_s
                                                                                       : u"reklamácia"_s)
                       .arg(key));
    // The inner select is wrapped as alias a, so sorting and filtering refer to a.* columns like
    // other lists do.
    Select = {u"select a.jedin,a.zmenene,a.computer_name,a.pole,a.stara_hodnota,a.nova_hodnota from ("_s,
              u"select h.jedin,h.zmenene,h.computer_name,h.pole,h.stara_hodnota,h.nova_hodnota"_s,
              u"from historia_zmien h where h.tabulka=:TABULKA and h.zaznam=:ZAZNAM) a"_s};
    gr1->setCheckEnabled(false);

    //         field               title           sort                width
    AddColumn(u"ZMENENE"_s,       u"Zmenené"_s,   u"a.zmenene"_s,       135)->DisplayFormat = u"dd.MM.yyyy hh:mm:ss"_s;
    AddColumn(u"COMPUTER_NAME"_s, u"Počítač"_s,   u"a.computer_name"_s, 110);
    AddColumn(u"POLE"_s,          u"Zmena"_s,     u"a.pole"_s,          140);
    AddColumn(u"STARA_HODNOTA"_s, u"Pôvodne"_s,   u"a.stara_hodnota"_s, 170);
    AddColumn(u"NOVA_HODNOTA"_s,  u"Nové"_s,      u"a.nova_hodnota"_s,  170);
    ActiveColumn = u"ZMENENE"_s;
    Totals = [](const framework::DataSet& rows) {
        return QStringList{u"Počet zmien: %1"_s.arg(rows.fetchedCount())};
    };
    DesignedSize = QSize(780, 360);
    // Called after the columns, totals and size are set.
    FormCreate();
    // Recorded by the database: nothing here is added, changed or deleted.
    KeepOnlyTools({btnSmer, btnHladaj, btnRefresh});
}

framework::ListQuery TfrmEHistoriaZmien::BuildQuery() const
{
    framework::ListQuery q = ListWindow::BuildQuery();
    // Changes saved together (one time) keep the order they were recorded in.
    if (!q.lines.isEmpty() && q.lines.last().startsWith(u"a.zmenene"_s)) {
        QStringList items = q.lines.last().split(u',');
        items.insert(1, u"a.jedin"_s + Smer);
        q.lines.last() = items.join(u',');
    }
    // Bound by name to :TABULKA and :ZAZNAM in the inner select.
    q.params.append({u"TABULKA"_s, m_table});
    q.params.append({u"ZAZNAM"_s, m_key});
    return q;
}

namespace modules {

QPushButton* AddHistoryButton(framework::EntryForm& form, const QString& table)
{
    auto* button = new QPushButton(u"&História zmien (F9)"_s, &form);
    button->setObjectName(u"btnHistoria"_s);
    button->setAutoDefault(false);
    // Reached by F9: the Enter walk through the fields stays as it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Hidden while the form adds a record.
    form.HiddenWhenAdding << button;
    const auto show = [&form, table] {
        // A record being added, or one with id 0, has no recorded changes yet.
        if (form.Tag == framework::emAdd || form.RecordId == 0)
            return;
        // Created on the stack for the modal run and destroyed when it closes.
        TfrmEHistoriaZmien history(form.database(), table, form.RecordId, &form);
        framework::ExecModal(history);
    };
    QObject::connect(button, &QPushButton::clicked, &form, show);
    form.AddKey(Qt::Key_F9, u"História zmien"_s, show,
                [&form] { return form.Tag != framework::emAdd && form.RecordId != 0; });
    return button;
}

} // namespace modules

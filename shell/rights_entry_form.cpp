/*
 * Holds the rules for who may change rights, and builds the entry form for one pristupy row. The
 * lock-out checks build the row list as it would look after a write or a delete. They then compare
 * it with the current list through MayChangeRights and anyAdministers. The form's CheckControls
 * and the list window's delete read the stored rows with ReadRightsRows, run these checks, and
 * call ConfirmLockOut before going on. The form binds the computer name and one check box per
 * right to the columns from pravoColumn, in pravaColumnOrder, for all three statements.
 */
#include "shell/rights_entry_form.h"

#include "controls/check_box.h"
#include "controls/kvo_button.h"
#include "controls/validated_edit.h"
#include "core/messages.h"
#include "core/unit_of_work.h"
#include "platform/computer_name.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

const std::vector<RightsGroup>& rightsGroups()
{
    static const std::vector<RightsGroup> groups = {
        {" Nastavenia programu: ", NASTAVENIA_SELECT, 2},
        {" Objednávky: ", OBJEDNAVKY_SELECT, 4},
        {" Výrobné čísla: ", VYROBNE_CISLA_SELECT, 4},
        {" Reklamácie: ", REKLAMACIE_SELECT, 4},
        {" Servis: ", SERVIS_SELECT, 4},
        {" Výkony: ", VYKONY_SELECT, 4},
        {" Financie: ", DENNIK_SELECT, 4},
        {" Pošta: ", POSTA_SELECT, 4},
        {" Adresár: ", ADRESAR_SELECT, 4},
        {" Druhy dokladov: ", DRUHY_DOKLADOV_SELECT, 4},
        {" Členenie financií: ", DENNIK_CLENENIE_SELECT, 4},
        {" Ukladacie značky: ", POSTA_ZNACKY_SELECT, 4},
        {" Prístupy: ", PRISTUPY_SELECT, 4},
    };
    return groups;
}

bool MayChangeRights(const std::vector<RightsRow>& rows, const QString& computerName)
{
    // With no rows every workstation may change rights, the same rule that anyAdministers follows
    // below.
    if (rows.empty())
        return true;
    // The row start-up would read: the whole name before its former cut.
    for (const QString& name : platform::rightsRowNames(computerName))
        for (const RightsRow& r : rows)
            if (r.computerName == name)
                return r.pristupyUpdate;
    // No candidate name has a row, so this workstation has no rights at all.
    return false;
}

namespace {

bool anyAdministers(const std::vector<RightsRow>& rows)
{
    // True when some workstation can still change rights; an empty list counts, because it leaves
    // every workstation able to.
    return rows.empty() || std::any_of(rows.begin(), rows.end(), [](const RightsRow& x) { return x.pristupyUpdate; });
}

bool losesRights(const std::vector<RightsRow>& before, const std::vector<RightsRow>& after, const QString& computerName)
{
    // Example: rows {1, PC1, yes} and {2, PC2, no}. Deleting row 1 from PC2 leaves PC2 as it was
    // (no), but no row administers any more, so it still counts as a lock-out. Deleting both rows
    // leaves the table empty, and that is no lock-out.
    return (MayChangeRights(before, computerName) && !MayChangeRights(after, computerName))
           || (anyAdministers(before) && !anyAdministers(after));
}

} // namespace

bool LocksOut(const std::vector<RightsRow>& rows, const RightsRow& row, const QString& computerName)
{
    std::vector<RightsRow> after = rows;
    // Matched by key: an edited row replaces its old self, and a key not in the list adds the row
    // as a new workstation.
    auto same = std::find_if(after.begin(), after.end(), [&](const RightsRow& r) { return r.jedin == row.jedin; });
    if (same != after.end())
        *same = row;
    else
        after.push_back(row);
    return losesRights(rows, after, computerName);
}

bool DeleteLocksOut(const std::vector<RightsRow>& rows, const QList<qint64>& keys, const QString& computerName)
{
    std::vector<RightsRow> after;
    // Keeps every row whose key is not among those deleted; keys that match no row change nothing.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(after),
                 [&](const RightsRow& r) { return !keys.contains(r.jedin); });
    return losesRights(rows, after, computerName);
}

bool ReadRightsRows(fb::Database& database, std::vector<RightsRow>& rows)
{
    fb::Transaction tr(database);
    tr.params = core::ListReadTransaction();
    fb::Query q(database, tr);
    // Rows are appended to whatever the vector already holds; the callers pass an empty one.
    return core::RunUnitOfWork(tr, [&] {
        q.sql = QStringList{u"select jedin,computer_name,pristupy_update from pristupy"_s};
        q.execute();
        for (; !q.eof(); q.next())
            rows.push_back({q.field(0).asInt64(), q.field(1).asString(),
                            !q.field(2).isNull() && q.field(2).asInt() == 1});
        q.close();
    });
}

bool ConfirmLockOut()
{
    return GrayMessagedlg(u"Tento počítač stratí prístup k nastaveniu práv. Pokračovať?"_s, mtConfirmation,
                          mbYes | mbNo, 0, mrNo)
           == mrYes;
}

} // namespace shell

namespace {

// Joins every right's column, each with prefix, in pravaColumnOrder; the prefix ":" turns the list
// into the matching parameter names for the INSERT.
QString columnList(const QString& prefix, const QString& separator)
{
    QStringList columns;
    for (TPravo p : pravaColumnOrder())
        columns << prefix + pravoColumn(p);
    return columns.join(separator);
}

QString updateList()
{
    QStringList columns;
    // Pairs each column with a parameter of the same name (COL=:COL), in the same order as the
    // other two statements.
    for (TPravo p : pravaColumnOrder())
        columns << pravoColumn(p) + u"=:"_s + pravoColumn(p);
    return columns.join(u","_s);
}

// Labels by position within a group; the settings group uses only entries 0 and 2.
const char* const kKinds[] = {"Zobrazenie:", "Pridanie:", "Zmena:", "Vymazanie:"};

} // namespace

TfrmNPristupyPridaj::TfrmNPristupyPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
    , ThisComputer(&platform::computerName)
{
    setObjectName(u"frmNPristupyPridaj"_s);
    CaptionAdd = u"Pridanie prístupových práv"_s;
    CaptionEdit = u"Oprava prístupových práv"_s;
    Table = u"pristupy"_s;
    ReadSql = {u"SELECT COMPUTER_NAME,"_s, columnList({}, u","_s), u"FROM PRISTUPY WHERE JEDIN=:JEDIN"_s};
    InsertSql = {u"INSERT INTO PRISTUPY (JEDIN,COMPUTER_NAME,"_s, columnList({}, u","_s) + u")"_s,
                 u"VALUES (:JEDIN,:COMPUTER_NAME,"_s, columnList(u":"_s, u","_s) + u")"_s};
    UpdateSql = {u"UPDATE PRISTUPY SET COMPUTER_NAME=:COMPUTER_NAME,"_s, updateList(), u"WHERE JEDIN=:JEDIN"_s};

    eComputerName = new TIBEdit(this);
    eComputerName->setObjectName(u"eComputerName"_s);
    eComputerName->setRequired(true);
    // The upper case and the length limit match how eComputerNameButtonClick writes this
    // computer's name.
    eComputerName->setCharCase(ecUpperCase);
    eComputerName->setMaxLength(platform::kComputerNameLength);
    eComputerName->setMinimumWidth(260);
    CheckUnique(eComputerName, u"computer_name"_s);
    eComputerName->setButtonVisible(true);
    eComputerName->OnButtonClick = [this](QObject*) { eComputerNameButtonClick(); };
    eComputerName->OnCtrlEnter = [this](QObject*) { eComputerNameButtonClick(); };
    eComputerName->installEventFilter(this);
    AddRow(u"Počítač:"_s, eComputerName);
    Bind(u"COMPUTER_NAME"_s, eComputerName);

    QList<QWidget*> chain{eComputerName};
    auto* groupsPanel = new QWidget(this);
    auto* groupsGrid = new QGridLayout(groupsPanel);
    groupsGrid->setContentsMargins(0, 0, 0, 0);
    constexpr int kColumns = 5;
    int n = 0;
    for (const shell::RightsGroup& g : shell::rightsGroups()) {
        auto* group = new QGroupBox(QString::fromUtf8(g.title), groupsPanel);
        auto* column = new QVBoxLayout(group);
        for (int i = 0; i < g.count; ++i) {
            // The rights of a group are consecutive values starting from its SELECT right, so
            // first+i names each box and indexes boxes.
            const auto pravo = static_cast<TPravo>(g.first + i);
            // The settings have only showing and changing.
            const int kind = g.count == 2 ? i * 2 : i;
            auto* b = new TIBCheckBox(QString::fromUtf8(kKinds[kind]), group);
            b->setObjectName(u"e"_s + pravoColumn(pravo));
            column->addWidget(b);
            boxes[size_t(pravo)] = b;
            Bind(pravoColumn(pravo), b);
            chain << b;
        }
        column->addStretch();
        // Five groups per grid row: the thirteen groups fill rows 0 and 1 and three cells of row
        // 2; for example, group 7 lands in row 1, column 2.
        groupsGrid->addWidget(group, n / kColumns, n % kColumns);
        ++n;
    }
    Body()->addWidget(groupsPanel, Body()->rowCount(), 0, 1, 3);

    btnOznacVsetkyS = new TKvoBtn(u"Označ všetky"_s, this);
    btnOznacVsetkyS->setObjectName(u"btnOznacVsetkyS"_s);
    btnOdznacVsetky = new TKvoBtn(u"Odznač všetky"_s, this);
    btnOdznacVsetky->setObjectName(u"btnOdznacVsetky"_s);
    connect(btnOznacVsetkyS, &TKvoBtn::clicked, this, &TfrmNPristupyPridaj::btnOznacVsetkySClick);
    connect(btnOdznacVsetky, &TKvoBtn::clicked, this, &TfrmNPristupyPridaj::btnOdznacVsetkyClick);
    auto* marks = new QHBoxLayout;
    marks->addWidget(btnOznacVsetkyS);
    marks->addWidget(btnOdznacVsetky);
    marks->addStretch();
    Body()->addLayout(marks, Body()->rowCount(), 0, 1, 3);
    // One tab chain: the name, every box in group order, the two mark buttons, then the form's own
    // buttons.
    chain << btnOznacVsetkyS << btnOdznacVsetky << btnDalsi << btnZapis << btnNezapis;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    ValidationOrder = {eComputerName};
}

void TfrmNPristupyPridaj::eComputerNameButtonClick()
{
    // A read-only field keeps the name it shows.
    if (eComputerName->ReadOnly())
        return;
    // Stored as start-up looks it up.
    eComputerName->setText(ThisComputer().left(platform::kComputerNameLength).toUpper());
    eComputerName->selectAll();
}

void TfrmNPristupyPridaj::checkAll(bool on)
{
    for (TIBCheckBox* b : boxes)
        b->setChecked(on);
}

void TfrmNPristupyPridaj::btnOznacVsetkySClick()
{
    checkAll(true);
}

void TfrmNPristupyPridaj::btnOdznacVsetkyClick()
{
    checkAll(false);
}

bool TfrmNPristupyPridaj::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the name fills in this computer's name and is consumed, so the edit does
    // not also handle it.
    if (watched == eComputerName && event->type() == QEvent::MouseButtonDblClick) {
        eComputerNameButtonClick();
        return true;
    }
    return EntryForm::eventFilter(watched, event);
}

bool TfrmNPristupyPridaj::CheckControls()
{
    // A failing base check wins; returning true here holds the record back, just as a No answer
    // below does.
    if (EntryForm::CheckControls())
        return true;
    // A workstation that takes away its own way back asks first.
    std::vector<shell::RightsRow> rows;
    // Without the stored rows the lock-out cannot be judged, so the write stops; ReadRightsRows
    // has already reported why.
    if (!shell::ReadRightsRows(database(), rows))
        return true;
    // A new record has key 0, so LocksOut appends it instead of replacing a stored row.
    const shell::RightsRow row{Tag == framework::emEdit ? RecordId : 0, eComputerName->text(),
                               box(PRISTUPY_UPDATE)->isChecked()};
    if (!shell::LocksOut(rows, row, ThisComputer()))
        return false;
    return !shell::ConfirmLockOut();
}

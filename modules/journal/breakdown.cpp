/*
 * Holds the finance-category list and its entry form. Before deleting, the list counts the journal
 * rows that use the chosen categories and builds a warning from the count. The entry form reads a
 * category together with the key of one journal entry that uses it. It shows a red warning while
 * such an entry exists, and ClearAll hides it again for a new record.
 */
#include "modules/journal/breakdown.h"

#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "framework/forms/value_combos.h"
#include "core/messages.h"
#include "core/unit_of_work.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
// "Členenie „%1“ používa %2 záznamov vo financiách; … Naozaj vymazať?"
constexpr int kUsedCategory = 1068;
} // namespace

TfrmCDennikClenenie::TfrmCDennikClenenie(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmCDennikClenenie"_s);
    setWindowTitle(u"Číselník členenia financií"_s);
    Rights = {DENNIK_CLENENIE_SELECT, DENNIK_CLENENIE_INSERT, DENNIK_CLENENIE_UPDATE, DENNIK_CLENENIE_DELETE};
    Table = u"dennik_clenenie"_s;
    MarkedOnlyNeedsGridFocus = false;
    Select = {u"select a.jedin, a.nazov, b.text as druh_pohybu"_s, u"from dennik_clenenie a"_s,
              u"left join ponuky b on b.cislo=a.druh_pohybu"_s, u"and b.zaradenie='druh_pohybu'"_s};

    //         field              title                sort          width
    AddColumn(u"NAZOV"_s,       u"Názov členenia"_s, u"a.nazov"_s, 220);
    AddColumn(u"DRUH_POHYBU"_s, u"Druh pohybu"_s,    u"b.text"_s,  110)->Alignment = Qt::AlignCenter;
    gr1->ColumnsChanged();

    DesignedSize = QSize(440, 400);
    FormCreate();
}

// Uses the checked keys, or the current row's key when none are checked. With neither, it returns
// an empty string.
QString TfrmCDennikClenenie::DeleteQuestion()
{
    QStringList keys;
    for (int i = 0; i < gr1->GetCheckedCount(); ++i)
        keys << QString::number(gr1->GetCheckedItem(i));
    if (keys.isEmpty() && !CurrentKey().isNull())
        keys << QString::number(CurrentKey().toLongLong());
    if (keys.isEmpty())
        return {};
    // Keys are integers from the grid: nothing typed enters the statement.
    const QString in = u" in ("_s + keys.join(u',') + u')';
    int used = 0;
    QString names;
    // The count runs in its own transaction, with write parameters, separate from the list's.
    fb::Transaction t(database());
    t.params = core::WriteTransaction();
    core::RunUnitOfWork(t, [&] {
        fb::Query q(database(), t);
        // One row from rdb$database gives both the count of journal rows and the category names.
        // Example: keys 3 and 7 give " in (3,7)", which might return 12 and "A, B".
        q.sql << u"select (select count(*) from dennik where clenenie"_s + in + u"),"_s
              << u"(select list(nazov, ', ') from dennik_clenenie where jedin"_s + in + u") from rdb$database"_s;
        q.execute();
        used = q.field(0).asInt();
        names = q.field(1).asString();
        q.close();
    });
    // No journal row names these categories, so no question text is returned.
    if (used == 0)
        return {};
    QString question;
    // The message is fetched by its number; %1 takes the names and %2 the count, for example "A,
    // B" and 12.
    GetErrorMessageString(kUsedCategory, question);
    return question.replace(u"%1"_s, names).replace(u"%2"_s, QString::number(used));
}

std::unique_ptr<framework::EntryForm> TfrmCDennikClenenie::CreateEntryForm()
{
    return std::make_unique<TfrmCDennikCleneniePridaj>(database(), this);
}

TfrmCDennikCleneniePridaj::TfrmCDennikCleneniePridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmCDennikCleneniePridaj"_s);
    CaptionAdd = u"Pridanie členenia financií"_s;
    CaptionEdit = u"Oprava členenia financií"_s;
    Table = u"dennik_clenenie"_s;
    // The subquery yields the key of one journal entry that uses the category, or null; RecordRead
    // reads it as DENNIK.
    ReadSql = {u"select nazov,druh_pohybu,popis,"_s, u"(select first 1 jedin from dennik where clenenie=:JEDIN) as dennik"_s,
               u"from dennik_clenenie where jedin=:JEDIN"_s};
    InsertSql = {u"insert into dennik_clenenie (jedin,nazov,druh_pohybu,popis)"_s,
                 u"VALUES (:JEDIN,:NAZOV,:DRUH_POHYBU,:POPIS)"_s};
    UpdateSql = {u"UPDATE dennik_clenenie SET NAZOV=:NAZOV,DRUH_POHYBU=:DRUH_POHYBU,"_s,
                 u"POPIS=:POPIS WHERE JEDIN=:JEDIN"_s};

    eNazov = new TIBEdit(this);
    eNazov->setObjectName(u"eNazov"_s);
    eNazov->setMaxLength(25);
    eNazov->setMinimumWidth(240);
    eNazov->setRequired(true);
    // The name is checked against the nazov column for uniqueness.
    CheckUnique(eNazov, u"nazov"_s);
    AddRow(u"Názov:"_s, eNazov);

    eDruhPohybu = framework::ValueListCombo(db, u"druh_pohybu"_s, {}, 50, this);
    eDruhPohybu->setObjectName(u"eDruhPohybu"_s);
    AddRow(u"Druh pohybu:"_s, eDruhPohybu);

    lblPozor = new QLabel(u"POZOR: druh pohybu sa nedoporučuje meniť, lebo už bol použitý v evidencii!!!"_s, this);
    lblPozor->setObjectName(u"lblPozor"_s);
    lblPozor->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblPozor->setWordWrap(true);
    lblPozor->hide();
    // The warning spans both columns of a new body row and starts hidden.
    Body()->addWidget(lblPozor, Body()->rowCount(), 0, 1, 2);

    // A plain default text: several categories may share one, and it may equal
    // the category's own name, so it carries no uniqueness rule.
    ePopis = new TIBEdit(this);
    ePopis->setObjectName(u"ePopis"_s);
    ePopis->setMaxLength(50);
    ePopis->setMinimumWidth(360);
    AddRow(u"Popisný text:"_s, ePopis);

    Bind(u"NAZOV"_s, eNazov);
    Bind(u"DRUH_POHYBU"_s, eDruhPohybu);
    Bind(u"POPIS"_s, ePopis);
    ValidationOrder = {eNazov, eDruhPohybu, ePopis};
    TabOrder({eNazov, eDruhPohybu, ePopis});
    NameField = eNazov;
}

void TfrmCDennikCleneniePridaj::ClearAll()
{
    // The base form clears first, then the warning is hidden, since a cleared form shows no record
    // from the journal.
    EntryForm::ClearAll();
    lblPozor->hide();
}

// Receives the row from ReadSql; DENNIK is its subquery column, non-null when some journal entry
// uses this category.
void TfrmCDennikCleneniePridaj::RecordRead(fb::Query& row)
{
    // Entries already use the category: changing its kind would not move their amounts.
    lblPozor->setVisible(!row.field(u"DENNIK"_s).isNull());
}

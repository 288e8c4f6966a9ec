#include "modules/orders/list_window.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "modules/addresses/lookup.h"
#include "modules/orders/combos.h"
#include "modules/orders/entry_form.h"
#include "core/settings_store.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The select list and joins; the table line is the live one or the archive.
QStringList ordersQuery(const QString& from)
{
    return {u"select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,"_s,
            u"c.text as stav,a.stav as stav_hodnota,a.popis,a.computer_name"_s,
            from,
            u"left join adresar b on b.jedin=a.adresar"_s,
            u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'"_s};
}

const QString kDatumPridania = u"Dátum a čas pridania"_s;
const QString kDatumZmeny = u"Dátum a čas zmeny"_s;

} // namespace

TfrmEObjednavky::TfrmEObjednavky(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmEObjednavky"_s);
    setWindowTitle(u"Evidencia objednávok, poznámok,..."_s);
    Rights = {OBJEDNAVKY_SELECT, OBJEDNAVKY_INSERT, OBJEDNAVKY_UPDATE, OBJEDNAVKY_DELETE};
    Table = u"objednavky"_s;
    DescendingByDefault = ProgramSettings.OBJEDNAVKY_DESC;
    Select = ordersQuery(u"from objednavky a"_s);

    // The customer's name and the state's text sort by the row's copies of
    // them, kept by the database, so each title reads along an index.
    //         field                 title           sort                  width
    AddColumn(u"DATUM"_s,         kDatumPridania, u"a.datum"_s,         150)->DisplayFormat = u"dd.MM.yyyy - HH:mm:ss"_s;
    AddColumn(u"JEDIN"_s,         u"Číslo"_s,     u"a.jedin"_s,          60);
    AddColumn(u"TYP"_s,           u"Typ"_s,       u"a.typ"_s,           140);
    m_zakaznik = AddColumn(u"ADRESAR"_s, u"Zákazník"_s, u"a.adresar_nazov"_s, 300);
    AddColumn(u"COMPUTER_NAME"_s, u"PC"_s,        u"a.computer_name"_s,  90);
    m_stavText = AddColumn(u"STAV"_s,    u"Stav"_s,      u"a.stav_text"_s,     150);
    ActiveColumn = u"DATUM"_s;
    MemoField = u"POPIS"_s;

    eOdDatumu = AddFilter(u"Od dátumu:"_s, new TIBDate, u"a.datum>=:DATUM"_s, framework::FilterValue::Date);
    eTyp = AddFilter(u"Typ:"_s, modules::orders::TypCombo(db, nullptr), u"a.typ starting :TYP"_s);
    eStav = AddFilter(u"Stav:"_s, modules::orders::StavCombo(db, nullptr, true), [this] { return stavLine(); },
                      [this] {
                          eStav->FindIt(10);
                          if (QLineEdit* edit = eStav->lineEdit())
                              edit->setCursorPosition(0);
                      });
    eZakaznik = AddFilter(u"&Zákazník:"_s, modules::CustomerCombo(db, nullptr, 50), u"a.adresar=:ADRESAR"_s,
                          framework::FilterValue::Key);
    ePopis = AddFilter(u"&Popis:"_s, new TIBEdit, u"a.popis containing :POPIS"_s);
    ePopis->setMaxLength(30);
    eTyp->setMinimumWidth(150);
    eStav->setMinimumWidth(230);
    eOdDatumu->setObjectName(u"eOdDatumu"_s);
    eTyp->setObjectName(u"eTyp"_s);
    eStav->setObjectName(u"eStav"_s);
    eZakaznik->setObjectName(u"eZakaznik"_s);
    ePopis->setObjectName(u"ePopis"_s);

    btnArchiv = AddToolButton(u"btnArchiv"_s, 22, u"Prepne zobrazenie do archívu objednávok"_s, true);
    connect(btnArchiv, &QAction::triggered, this, [this] { btnArchivClick(); });

    // The print query's lines follow the archive toggle: PrintLines().
    Print = framework::ListPrint{QString::fromLatin1(kListName), true, u"Tlač objednávok"_s, u"Vovezaduva.frf"_s, {}};
    DesignedSize = QSize(980, 560);
    FormCreate();
}

bool TfrmEObjednavky::Archiv() const
{
    return btnArchiv->isChecked();
}

QStringList TfrmEObjednavky::SelectLines() const
{
    return ordersQuery(Archiv() ? u"from objednavky_archiv a"_s : u"from objednavky a"_s);
}

QStringList TfrmEObjednavky::PrintLines() const
{
    return {u"select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,"_s,
            u"c.text as stav,a.stav as stav_hodnota,a.popis,a.computer_name"_s,
            u"from temp_spracuj x"_s,
            Archiv() ? u"left join objednavky_archiv a on a.jedin=x.cislo"_s
                     : u"left join objednavky a on a.jedin=x.cislo"_s,
            u"left join adresar b on b.jedin=a.adresar"_s,
            u"left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'"_s};
}

std::optional<framework::FilterLine> TfrmEObjednavky::stavLine() const
{
    const QVariant stav = eStav->GetSKeyValue();
    if (stav.isNull() || !stav.isValid())
        return std::nullopt;
    // Code 10 is not a state: it stands for every open one.
    const bool open = stav.toInt() == 10;
    const QString codes = open ? u"between 0 and 8"_s : u"=:STAV"_s;
    framework::FilterLine line{u"a.stav "_s + codes, {}};
    if (!open)
        line.params = {{u"STAV"_s, stav.toInt()}};
    // Sorted by the state's text, the chosen states' texts bound the walk
    // along its index; otherwise it reads past every order of the other
    // states (the closed ones come first downwards) before the first shown.
    if (gr1->Column(gr1->GetActiveFieldIndex()) == m_stavText && !Archiv()) {
        const QString texts = u"(select %1(p.text) from ponuky p where p.zaradenie='stav' and p.cislo "_s + codes + u")"_s;
        line.condition += u" and (a.stav_text between "_s + texts.arg(u"min"_s) + u" and "_s + texts.arg(u"max"_s) +
                          u" or a.stav_text is null)"_s;
    }
    return line;
}

void TfrmEObjednavky::btnArchivClick()
{
    const bool archiv = Archiv();
    gr1->ChangeTitleCaption(u"DATUM"_s, archiv ? kDatumZmeny : kDatumPridania);
    m_zakaznik->OrderBy = archiv ? u"b.nazov_uplny"_s : u"a.adresar_nazov"_s;
    m_stavText->OrderBy = archiv ? u"c.text"_s : u"a.stav_text"_s;
    // The archive is only read: nothing to add, correct or delete there.
    btnPridaj->setEnabled(!archiv);
    btnOprav->setEnabled(!archiv);
    btnVymaz->setEnabled(!archiv);
    gr1->DisplayGrid();
}

std::unique_ptr<framework::EntryForm> TfrmEObjednavky::CreateEntryForm()
{
    return std::make_unique<TfrmEObjednavkyPridaj>(database(), this);
}

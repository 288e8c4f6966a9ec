/*
 * Sets up the address-book list: its rights, its SELECT over adresar, five sortable columns with
 * their widths, and its designed size, then calls FormCreate. Adding and correcting rows go
 * through TfrmCAdresarPridaj.
 */
#include "modules/addresses/list_window.h"

#include "modules/addresses/entry_form.h"

using namespace Qt::StringLiterals;

TfrmCAdresar::TfrmCAdresar(fb::Database& db, QWidget* parent)
    : ListWindow(db, parent)
{
    setObjectName(u"frmCAdresar"_s);
    setWindowTitle(u"Adresár"_s);
    Rights = {ADRESAR_SELECT, ADRESAR_INSERT, ADRESAR_UPDATE, ADRESAR_DELETE};
    Table = u"adresar"_s;
    // jedin is selected but gets no column, so the key is kept out of the visible grid.
    Select = {u"select a.jedin,a.meno,a.mesto,a.telefon,a.email,"_s, u"a.ulica from adresar a"_s};

    //         field           title                     sort       width
    AddColumn(u"MENO"_s,    u"Priezvisko a meno"_s, u"a.meno"_s,    210);
    AddColumn(u"ULICA"_s,   u"Ulica"_s,             u"a.ulica"_s,   160);
    AddColumn(u"MESTO"_s,   u"Mesto"_s,             u"a.mesto"_s,   130);
    AddColumn(u"TELEFON"_s, u"Telefón"_s,           u"a.telefon"_s, 110);
    AddColumn(u"EMAIL"_s,   u"e-mail"_s,            u"a.email"_s,   170);

    DesignedSize = QSize(820, 480);
    FormCreate();
}

std::unique_ptr<framework::EntryForm> TfrmCAdresar::CreateEntryForm()
{
    // The entry form shares this window's database and is parented to the list window.
    return std::make_unique<TfrmCAdresarPridaj>(database(), this);
}

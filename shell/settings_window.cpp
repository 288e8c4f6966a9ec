/*
 * Builds the program settings dialog from the settingControls table: seven tabs of check boxes and
 * number fields, plus the firm tab. Each real show reads every row's value from the nastavenia
 * table through Nacitaj, in one transaction. OK writes all values back through the
 * Nastavenia_Zapis procedure in table order, together with the firm tab. After the commit it
 * copies the values that settingsKeys knows into ProgramSettings. Controls are found by their
 * row's key, whose name field gives the widget's object name; without the update right the whole
 * dialog turns read-only.
 */
#include "shell/settings_window.h"

#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/kvo_button.h"
#include "controls/validated_edit.h"
#include "core/access_rights.h"
#include "core/messages.h"
#include "core/settings_store.h"
#include "core/unit_of_work.h"
#include "framework/forms/window_memory.h"
#include "framework/forms/focus_order.h"
#include "framework/forms/form_controls.h"
#include "shell/firm_tab.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// "Nastavenia programu sa nepodarilo načítať. …"
constexpr int kNotRead = 1066;
} // namespace

namespace shell {

namespace {

constexpr const char* kDesc = "Implicitne zoradiť záznamy zostupne:";
constexpr const char* kCombo = "Automatické doplňovanie názvu výrobku:";
constexpr const char* kDays = "Predpokladaný počet dní na reklamáciu:";

} // namespace

const QStringList& settingTabs()
{
    // Tab captions in order; a row's tab field indexes this list, so tab 2 is Reklamácie.
    static const QStringList tabs{u"&1. Objednávky"_s, u"&2. Výrobné čísla"_s, u"&3. Reklamácie"_s,
                                  u"&4. Servis"_s,     u"&5. Výkony"_s,        u"&6. Financie"_s,
                                  u"&7. Pošta"_s};
    return tabs;
}

const std::vector<SettingControl>& settingControls()
{
    using C = SettingControl;
    // In the order of reading and of saving.
    static const std::vector<SettingControl> rows = {
        {"OBJEDNAVKY_DESC", "eObjednavkyDesc", 0, C::Check, kDesc},
        {"VYR_CISLA_DESC", "eVyrobneCislaDesc", 1, C::Check, kDesc},
        {.key = "VYR_CISLA_POCETDNI", .name = "eVyrobneCislaPocetDni", .tab = 1, .kind = C::Number,
         .caption = "Implicitne zobraziť záznamy staré ", .after = "dní", .hint = "(0 - bez obmedzenia počtom dní)",
         .maxValue = 999, .maxLength = 3},
        {.key = "VYR_CISLA_TYPDNI", .name = "eVyrobneCislaTypDni", .tab = 1, .kind = C::Number,
         .caption = "Pri pridávaní nového VČ ponúkať iba typy nie staršie ako ", .after = "dní", .maxValue = 999,
         .maxLength = 3},
        {"REKLAMACIE_DESC", "eReklamacieDesc", 2, C::Check, kDesc},
        {"REKLAMACIE_PRENASAT_VC", "ePrenasatVyrobneCislo", 2, C::Check,
         "Prenášať výrobné číslo do filtra pri hľadaní dodávateľa vo výrobných číslach:"},
        {.key = "REKLAMACIE_DATUM_PREDPOKLADANY", .name = "eReklamacieDatumPredpokladany", .tab = 2,
         .kind = C::Number, .caption = kDays, .maxLength = 2, .initial = 30},
        {"REKLAMACIE_VYROBOK_COMBO", "eReklamacieVyrobokCombo", 2, C::Check, kCombo},
        {"REKLAMACIE_TLACIT_DRUHU_STRANU", "eReklamacieTlacitDruhuStranu", 2, C::Check,
         "Tlačiť druhú stranu reklamačného listu:"},
        {"SERVIS_DESC", "eServisDesc", 3, C::Check, kDesc},
        {.key = "SERVIS_DATUM_PREDPOKLADANY", .name = "eServisDatumPredpokladany", .tab = 3, .kind = C::Number,
         .caption = kDays, .maxLength = 2, .initial = 30},
        {"SERVIS_VYROBOK_COMBO", "eServisVyrobokCombo", 3, C::Check, kCombo},
        {"VYKONY_DESC", "eVykonyDesc", 4, C::Check, kDesc},
        {"DENNIK_DESC", "eDennikDesc", 5, C::Check, kDesc},
        {"POSTA_DESC", "ePostaDesc", 6, C::Check, kDesc},
        {"POSTA_ZAEVIDOVAL_VISIBLE", "ePostaZaevidovalVisible", 6, C::Check, "Zadávať kolónku \"zaevidoval\":"},
        {.key = "POSTA_ZAEVIDOVAL_REQUIRED", .name = "ePostaZaevidovalRequired", .tab = 6, .kind = C::Check,
         .caption = "Kolónka \"zaevidoval\" ako povinný údaj:", .shownBy = "POSTA_ZAEVIDOVAL_VISIBLE"},
        {"POSTA_SPOSOB_ODOSLANIA_VISIBLE", "ePostaSposobOdoslaniaVisible", 6, C::Check,
         "Zadávať kolónku \"spôsob odoslania\":"},
        {.key = "POSTA_SPOSOB_ODOSLANIA_REQUIRED", .name = "ePostaSposobOdoslaniaRequired", .tab = 6,
         .kind = C::Check, .caption = "Kolónka \"spôsob odoslania\" ako povinný údaj:",
         .shownBy = "POSTA_SPOSOB_ODOSLANIA_VISIBLE"},
        {"POSTA_NASE_ODDELENIE_VISIBLE", "ePostaNaseOddelenieVisible", 6, C::Check,
         "Zadávať kolónku \"naše oddelenie\":"},
        {.key = "POSTA_NASE_ODDELENIE_REQUIRED", .name = "ePostaNaseOddelenieRequired", .tab = 6, .kind = C::Check,
         .caption = "Kolónka \"naše oddelenie\" ako povinný údaj:", .shownBy = "POSTA_NASE_ODDELENIE_VISIBLE"},
        {"POSTA_STAV_ODOSLANIA_VISIBLE", "ePostaStavOdoslaniaVisible", 6, C::Check,
         "Zadávať kolónku \"stav odoslania\":"},
        {.key = "POSTA_STAV_ODOSLANIA_REQUIRED", .name = "ePostaStavOdoslaniaRequired", .tab = 6, .kind = C::Check,
         .caption = "Kolónka \"stav odoslania\" ako povinný údaj:", .shownBy = "POSTA_STAV_ODOSLANIA_VISIBLE"},
        {.key = "REKLAMACIE_LEHOTA_DNI", .name = "eReklamacieLehotaDni", .tab = 2, .kind = C::Number,
         .caption = "Zákonná lehota na vybavenie reklamácie: ", .after = "dní",
         .hint = "(reklamácia po nej, alebo po predpokladanom dátume opravy, je po termíne)", .maxValue = 999,
         .maxLength = 3, .initial = 30},
    };
    return rows;
}

} // namespace shell

namespace {

bool plainKey(const QKeyEvent* e)
{
    // True for a key with no modifier; the keypad flag alone still counts as plain, so keypad keys
    // behave like the main ones.
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

const SettingsKey* storeKey(const char* key)
{
    // Finds the store entry that mirrors a settings key in ProgramSettings; nullptr for a key that
    // is written only to the database.
    for (const SettingsKey& k : settingsKeys())
        if (qstrcmp(k.key, key) == 0)
            return &k;
    return nullptr;
}

} // namespace

TfrmNNastavenia::TfrmNNastavenia(fb::Database& database, QWidget* parent)
    : QDialog(parent)
    , m_database(database)
    , m_transaction(database)
    , m_query(database, m_transaction)
    , m_appKeys(this)
{
    setObjectName(u"frmNNastavenia"_s);
    setWindowTitle(u"Nastavenia programu..."_s);
    // One write transaction serves both the reading on show and the writing on OK.
    m_transaction.params = core::WriteTransaction();

    pc1 = new QTabWidget(this);
    pc1->setObjectName(u"pc1"_s);
    buildTabs();
    // Added after the seven built tabs, so the firm tab is the eighth.
    tsFirma = new TFirmaTab(pc1);
    pc1->addTab(tsFirma, u"&8. Firma"_s);

    btnZapis = new TKvoBtn(u" &OK"_s, this);
    btnZapis->setObjectName(u"btnZapis"_s);
    btnNezapis = new TKvoBtn(u"&Nezapíš"_s, this);
    btnNezapis->setObjectName(u"btnNezapis"_s);
    btnNezapis->setCancel(true);
    connect(btnZapis, &TKvoBtn::clicked, this, &TfrmNNastavenia::btnZapisClick);
    connect(btnNezapis, &TKvoBtn::clicked, this, &TfrmNNastavenia::btnNezapisClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZapis);
    buttons->addWidget(btnNezapis);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pc1);
    layout->addLayout(buttons);
    // Wide enough for all seven tabs side by side.
    pc1->tabBar()->setUsesScrollButtons(false);
    // The tab bar's full width plus 40, or the layout's hint if that is wider, and at least 300
    // high; the size is fixed, so the user cannot resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(pc1->tabBar()->sizeHint().width() + 40, 300)));

    // FormCreate
    pc1->setCurrentIndex(0);
}

TfrmNNastavenia::~TfrmNNastavenia() = default;

void TfrmNNastavenia::buildTabs()
{
    std::vector<QGridLayout*> pages;
    for (const QString& caption : shell::settingTabs()) {
        auto* page = new QWidget(pc1);
        auto* grid = new QGridLayout(page);
        // Column 3 takes the spare width, keeping the label, field and unit columns tight on the
        // left.
        grid->setColumnStretch(3, 1);
        pc1->addTab(page, caption);
        pages.push_back(grid);
    }
    for (const shell::SettingControl& row : shell::settingControls()) {
        // A row's tab must be one of the seven pages; at() throws otherwise.
        QGridLayout* grid = pages.at(size_t(row.tab));
        QWidget* page = grid->parentWidget();
        // Each control starts a new grid row below everything already on its page, so the rows
        // appear in table order.
        const int r = grid->rowCount();
        const QString caption = QString::fromUtf8(row.caption);
        if (row.kind == shell::SettingControl::Check) {
            auto* box = new TIBCheckBox(caption, page);
            box->setObjectName(QString::fromLatin1(row.name));
            grid->addWidget(box, r, 0, 1, 4, Qt::AlignLeft);
            // A REQUIRED box starts hidden until its VISIBLE box is checked; reading a stored 1
            // into that box does this through toggled.
            if (row.shownBy)
                box->hide();
            continue;
        }
        auto* edit = new TIBCurrencyEdit(page);
        edit->setObjectName(QString::fromLatin1(row.name));
        edit->setDecimals(0);
        edit->AllowNegative = false;
        edit->MaxValue = row.maxValue;
        edit->setMaxLength(row.maxLength);
        edit->setFixedWidth(60);
        edit->setValue(row.initial);
        auto* label = new QLabel(caption, page);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        if (*row.after)
            grid->addWidget(new QLabel(QString::fromUtf8(row.after), page), r, 2);
        // The hint goes in the row below, spanning all four columns; the next control then takes
        // the row after it.
        if (*row.hint)
            grid->addWidget(new QLabel(QString::fromUtf8(row.hint), page), r + 1, 0, 1, 4);
    }
    // A stretch row after the last control keeps each page's controls at the top.
    for (QGridLayout* grid : pages)
        grid->setRowStretch(grid->rowCount(), 1);
    // A VISIBLE box shows its REQUIRED box while it is checked.
    for (const shell::SettingControl& row : shell::settingControls()) {
        if (!row.shownBy)
            continue;
        // The VISIBLE box exists by now, because the loop above creates every box before any
        // connection is made.
        auto* visible = qobject_cast<TIBCheckBox*>(control(QString::fromLatin1(row.shownBy)));
        const char* visibleKey = row.shownBy;
        connect(visible, &QCheckBox::toggled, this, [this, visibleKey](bool on) { showRequired(visibleKey, on); });
    }
}

void TfrmNNastavenia::showRequired(const char* visibleKey, bool visible)
{
    // Shows or hides every row whose shownBy names this VISIBLE key; a hidden box keeps its
    // checked state and is still saved.
    for (const shell::SettingControl& row : shell::settingControls())
        if (row.shownBy && qstrcmp(row.shownBy, visibleKey) == 0)
            control(QString::fromLatin1(row.key))->setVisible(visible);
}

QWidget* TfrmNNastavenia::control(const QString& key) const
{
    // Keys match without regard to case, so an upper-cased key still finds its row; the widget is
    // looked up under pc1 by the row's name.
    for (const shell::SettingControl& row : shell::settingControls())
        if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0)
            return pc1->findChild<QWidget*>(QString::fromLatin1(row.name));
    return nullptr;
}

void TfrmNNastavenia::Nacitaj(const QString& key, QWidget* control)
{
    // Each key gets its own query, reopened with the key upper-cased.
    m_query.close();
    m_query.sql = QStringList{u"select text,cislo from nastavenia where"_s, u"premenna=:PREMENNA"_s};
    m_query.setParam(u"PREMENNA"_s, key.toUpper());
    m_query.execute();
    const bool found = !m_query.eof();
    // A number without its row shows what the program takes for it then.
    const double cislo = found && !m_query.field(1).isNull() ? m_query.field(1).asDouble() : SettingAbsentValue(key);
    const QString text = found ? m_query.field(0).asString() : QString();
    m_query.close();

    // The control's type picks the value: the number for a number field, trunc(cislo)==1 for a box
    // (so 1.7 checks it and 2 does not), and the text only for a plain edit.
    if (auto* edit = qobject_cast<TIBCurrencyEdit*>(control))
        edit->setValue(cislo);
    else if (auto* box = qobject_cast<TIBCheckBox*>(control))
        box->setChecked(static_cast<int>(std::trunc(cislo)) == 1);
    else if (auto* line = qobject_cast<TIBEdit*>(control))
        line->setText(text);
    else
        PlainMessage(control->objectName() + u" toto nepoznam"_s, mtInformation);
}

void TfrmNNastavenia::Nastav(const QString& key, const QString& text, double number)
{
    // Runs the SQL that btnZapisClick has set; each call writes one key.
    m_query.setParam(u"PREMENNA"_s, key);
    m_query.setParam(u"TEXT"_s, text);
    m_query.setParam(u"CISLO"_s, number);
    m_query.execute();
}

double TfrmNNastavenia::valueOf(const shell::SettingControl& row) const
{
    // Check boxes give CheckedValue; every other row's control is a number field, as buildTabs
    // makes it.
    QWidget* c = control(QString::fromLatin1(row.key));
    if (auto* box = qobject_cast<TIBCheckBox*>(c))
        return box->CheckedValue();
    return static_cast<TIBCurrencyEdit*>(c)->Value();
}

void TfrmNNastavenia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring the window from minimized, does not reload, so unsaved
    // edits survive.
    if (event->spontaneous())
        return;
    framework::RestorePlacement(this, false);
    m_appKeys.Start();
    FormShow();
}

void TfrmNNastavenia::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Only a real hide saves the placement and stops m_appKeys, matching showEvent.
    framework::SavePlacement(this, false);
    m_appKeys.Stop();
}

void TfrmNNastavenia::FormShow()
{
    // Boxes not read show nothing true: OK would write them over the
    // settings of every workstation.
    m_loaded = false;
    // Reading all the keys and the firm tab is one unit of work; any failure leaves m_loaded
    // false.
    m_loaded = core::RunUnitOfWork(m_transaction, [this] {
        for (const shell::SettingControl& row : shell::settingControls())
            Nacitaj(QString::fromLatin1(row.key), control(QString::fromLatin1(row.key)));
        tsFirma->Nacitaj(m_query);
    });
    if (!m_loaded) {
        closeUnread();
        return;
    }
    // Without the update right everything turns read-only, and btnZapisClick then only closes.
    if (!PristupovePrava[NASTAVENIA_UPDATE])
        CompSetReadOnly(this);
    // The first setting, unless the window only shows them.
    QWidget* first = control(QString::fromLatin1(shell::settingControls().front().key));
    // When the first setting is disabled, focus falls back to framework::FirstControl, and to no
    // control at all when that returns null.
    if (!first->isEnabled())
        first = framework::FirstControl(this);
    if (first)
        first->setFocus();
}

void TfrmNNastavenia::closeUnread()
{
    ErrorMessage(kNotRead, mtWarning);
    // The window has to appear before it can close.
    QTimer::singleShot(0, this, [this] {
        // If the window is already gone by then, nothing is closed a second time.
        if (isVisible())
            done(mrCancel);
    });
}

void TfrmNNastavenia::btnZapisClick()
{
    // OK on an unread window writes nothing and closes the window the same way.
    if (!m_loaded) {
        closeUnread();
        return;
    }
    if (!PristupovePrava[NASTAVENIA_UPDATE]) {
        // Viewing only: OK closes as accepted without touching the database.
        done(mrOk);
        return;
    }
    // A field with an invalid value keeps the dialog open, and nothing is written.
    if (HasError(this))
        return;
    // Changes go to a copy, so a failed write leaves ProgramSettings untouched.
    TProgramSettings saved = ProgramSettings;
    const bool written = core::RunUnitOfWork(m_transaction, [&] {
        m_query.close();
        m_query.sql = QStringList{u"execute procedure Nastavenia_Zapis(:PREMENNA,:TEXT,:CISLO)"_s};
        for (const shell::SettingControl& row : shell::settingControls()) {
            const double value = valueOf(row);
            // Keys are written upper-cased with empty text; a flag member gets true only for the
            // value 1, and a number member gets the truncated value.
            Nastav(QString::fromLatin1(row.key).toUpper(), QString(), value);
            if (const SettingsKey* k = storeKey(row.key)) {
                if (k->flag)
                    saved.*k->flag = value == 1;
                else
                    saved.*k->number = static_cast<int>(std::trunc(value));
            }
        }
        tsFirma->Zapis(m_query);
    });
    // Nothing was written: the window stays with what the user chose.
    if (!written)
        return;
    // Applied only after the commit has succeeded.
    ProgramSettings = saved;
    PlainMessage(u"Zmeny nastavenia programu sa prejavia u ostatných užívateľov v sieti pri opätovnom "
                 u"spustení programu."_s,
                 mtInformation);
    done(mrOk);
}

void TfrmNNastavenia::btnNezapisClick()
{
    done(mrCancel);
}

void TfrmNNastavenia::reject()
{
    // The close button, and Esc outside the filter, end the same way as Nezapíš.
    btnNezapisClick();
}

void TfrmNNastavenia::keyPressEvent(QKeyEvent* event)
{
    // Enter presses no button here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and dropped, so Enter neither presses the default button nor closes the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmNNastavenia::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on widgets inside this dialog are handled here; everything else goes to the
    // base filter.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // With a modifier the key is left alone: returning false lets the widget have it.
    if (!plainKey(key))
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        btnNezapisClick();
        return true;
    // F12 saves as OK does, from any control in the dialog.
    case Qt::Key_F12:
        btnZapisClick();
        return true;
    default:
        return false;
    }
}

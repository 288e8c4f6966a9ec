// The settings window on a real database, worked with the keyboard: what it
// loads and writes, the boxes a VISIBLE box shows, a workstation that may only
// look, and a save another workstation's lock refuses.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/kvo_button.h"
#include "controls/validated_edit.h"
#include "core/firm.h"
#include "core/settings_store.h"
#include "platform/fb/query.h"
#include "shell/firm_tab.h"
#include "shell/settings_window.h"
#include "tests/modules/module_fixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// The notice a completed save presents. Tests compare the last presented message with it to tell
// that a save went through, and check that it is absent where nothing may be written.
const QString kClosing =
    u"Zmeny nastavenia programu sa prejavia u ostatných užívateľov v sieti pri opätovnom spustení programu."_s;

// Each test works on ProgramSettings, the running program's settings that a save updates. The
// fixture keeps them apart so that one test's save cannot change what the next test starts with.
class Nastavenia : public modulestest::ModuleFixture {
protected:
    // The program's settings are copied aside and then reset to default-constructed values. Every
    // test therefore starts with false flags and zero numbers, except for what the window loads
    // and saves.
    Nastavenia() : m_settings(ProgramSettings) { ProgramSettings = TProgramSettings(); }
    // Puts back the copy whatever the test saved, including after a failed expectation.
    ~Nastavenia() override { ProgramSettings = m_settings; }

    // Runs the window modally with action; returns its result.
    int run(std::function<void(TfrmNNastavenia&)> action)
    {
        // The window is built on the fixture's attachment. That is the same database that
        // stored(), rowCount() and the seeding exec calls read and write.
        TfrmNNastavenia form(db.db());
        // The action is registered before ExecModal, because nothing else in this function runs
        // until ExecModal returns. The action itself has to close the window, with F12, Escape or
        // Nezapis.
        expect<TfrmNNastavenia>(std::move(action));
        return framework::ExecModal(form);
    }

    template <class C = TIBCheckBox>
    static C* control(TfrmNNastavenia& f, const char* key)
    {
        // The control is looked up by its settings key. A key with no control, or a control of
        // another type, gives null and a failed expectation that names the key.
        auto* c = qobject_cast<C*>(f.control(QString::fromLatin1(key)));
        EXPECT_NE(c, nullptr) << key;
        return c;
    }

    // The stored cislo of each key, "absent" without a row.
    QMap<QString, QString> stored()
    {
        QMap<QString, QString> rows;
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        q.sql << u"select premenna, cislo from nastavenia"_s;
        q.execute();
        // Every row is mapped from premenna to cislo, formatted by QString::number: 45.0 becomes
        // "45" and a checked box becomes "1". Keys without a row are missing from the map, so
        // callers read them with a default.
        for (; !q.eof(); q.next())
            rows[q.field(0).asString()] = QString::number(q.field(1).asDouble());
        t.commit();
        return rows;
    }
    // Tells whether a save wrote anything: the upgrades leave seven rows, and a completed save
    // brings the count to 24.
    int rowCount() { return scalar(u"select count(*) from nastavenia"_s).toInt(); }

private:
    TProgramSettings m_settings;
};

TEST(NastaveniaTable, EveryStoredSettingHasItsControlInTheStoresOrder)
{
    const auto& keys = settingsKeys();
    const auto& rows = shell::settingControls();
    // The sizes are checked first, so the loop below can index both lists by the same i without
    // running past either.
    ASSERT_EQ(rows.size(), keys.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(rows[i].key, keys[i].key);
        // Booleans are boxes, numbers are edits.
        EXPECT_EQ(rows[i].kind == shell::SettingControl::Check, keys[i].flag != nullptr) << rows[i].key;
    }
}

TEST_F(Nastavenia, SavedUnchangedOnAFreshDatabaseWritesEveryKeyAsItWasShown)
{
    // The upgrades leave seven rows; the rest read as unchecked or 0.
    ASSERT_EQ(rowCount(), 7);
    const int result = run([this](TfrmNNastavenia& f) {
        EXPECT_EQ(f.windowTitle(), u"Nastavenia programu..."_s);
        EXPECT_EQ(f.pc1->count(), 8) << "seven tabs of options and the firm";
        EXPECT_EQ(f.pc1->currentIndex(), 0);
        // Focus starts on OBJEDNAVKY_DESC. A bare Space in the other tests therefore toggles that
        // box, as the later checks of OBJEDNAVKY_DESC show.
        EXPECT_EQ(modulestest::focused(), control(f, "OBJEDNAVKY_DESC"));
        EXPECT_EQ(control<TIBCurrencyEdit>(f, "VYR_CISLA_TYPDNI")->Value(), 14);
        EXPECT_EQ(control<TIBCurrencyEdit>(f, "REKLAMACIE_DATUM_PREDPOKLADANY")->Value(), 30)
            << "the legal days the upgrade gives a new database";
        EXPECT_EQ(control<TIBCurrencyEdit>(f, "SERVIS_DATUM_PREDPOKLADANY")->Value(), 7) << "a week";
        EXPECT_EQ(control<TIBCurrencyEdit>(f, "REKLAMACIE_LEHOTA_DNI")->Value(), 30)
            << "the legal limit the program takes while no row holds it";
        EXPECT_TRUE(control(f, "POSTA_STAV_ODOSLANIA_VISIBLE")->isChecked());
        EXPECT_FALSE(control(f, "POSTA_STAV_ODOSLANIA_REQUIRED")->isChecked());
        // Enter presses no button.
        f.pc1->tabBar()->setFocus();
        // With the tab bar focused, Return leaves the window open and the count at seven, so it
        // triggered no save.
        key(Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(rowCount(), 7);
        key(Qt::Key_F12);
    });
    EXPECT_EQ(result, mrOk);
    // One message only: the closing notice, shown as information.
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, kClosing);
    EXPECT_EQ(presenter.last().type, mtInformation);

    const QMap<QString, QString> rows = stored();
    // After the save the table holds 24 rows, and the loop requires one for every settings key.
    // The save writes all keys, not only the changed ones.
    EXPECT_EQ(rows.size(), 24);
    for (const SettingsKey& k : settingsKeys()) {
        const QString name = QLatin1String(k.key);
        // Only the POSTA_..._VISIBLE boxes default to checked. For example,
        // POSTA_STAV_ODOSLANIA_VISIBLE is expected as "1" and its _REQUIRED box as "0".
        const bool on = name.startsWith(u"POSTA_"_s) && name.endsWith(u"_VISIBLE"_s);
        const QString expected = name == u"VYR_CISLA_TYPDNI"_s                 ? u"14"_s
                                 : name == u"REKLAMACIE_LEHOTA_DNI"_s          ? u"30"_s
                                 : name == u"REKLAMACIE_DATUM_PREDPOKLADANY"_s ? u"30"_s
                                 : name == u"SERVIS_DATUM_PREDPOKLADANY"_s     ? u"7"_s
                                 : on                                 ? u"1"_s
                                                                      : u"0"_s;
        EXPECT_EQ(rows.value(name, u"absent"_s), expected) << k.key;
    }
    // The save also updates the running program's settings, not just the table.
    EXPECT_EQ(ProgramSettings.VYR_CISLA_TYPDNI, 14);
    EXPECT_TRUE(ProgramSettings.POSTA_NASE_ODDELENIE_VISIBLE);
}

TEST_F(Nastavenia, ChangedValuesAreWrittenAndTheRunningProgramFollowsThem)
{
    run([](TfrmNNastavenia& f) {
        key(Qt::Key_Space);  // orders descending
        // Alt+2 selects the second tab, index 1, which holds VYR_CISLA_POCETDNI.
        key(Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(f.pc1->currentIndex(), 1);
        auto* days = control<TIBCurrencyEdit>(f, "VYR_CISLA_POCETDNI");
        days->setFocus();
        // The whole text is selected, so the typed 45 replaces the shown value instead of being
        // added to it.
        days->selectAll();
        type(u"45"_s);
        key(Qt::Key_F12);
    });
    const QMap<QString, QString> rows = stored();
    EXPECT_EQ(rows.value(u"OBJEDNAVKY_DESC"_s), u"1"_s);
    EXPECT_EQ(rows.value(u"VYR_CISLA_POCETDNI"_s), u"45"_s);
    EXPECT_TRUE(ProgramSettings.OBJEDNAVKY_DESC);
    EXPECT_EQ(ProgramSettings.VYR_CISLA_POCETDNI, 45);
    // Only the focused box was toggled; its neighbour VYR_CISLA_DESC stays unchecked.
    EXPECT_FALSE(ProgramSettings.VYR_CISLA_DESC);
}

TEST_F(Nastavenia, NumbersKeepToTheirDigitsAndANegativeOneIsRefused)
{
    run([this](TfrmNNastavenia& f) {
        struct Case {
            const char* key;
            int tab;
            QString typed;
            double shown;
        } cases[] = {
            // A digit past the field is refused (1060), never cut silently.
            {"VYR_CISLA_TYPDNI", 1, u"1000"_s, 100},
            {"REKLAMACIE_DATUM_PREDPOKLADANY", 2, u"123"_s, 12},
            {"SERVIS_DATUM_PREDPOKLADANY", 3, u"7"_s, 7},
        };
        // Each case types past the field's width. "1000" into VYR_CISLA_TYPDNI shows 100, so the
        // fourth digit is refused. "123" shows 12, so the third digit is refused. "7" fits.
        for (const Case& c : cases) {
            auto* edit = control<TIBCurrencyEdit>(f, c.key);
            // The edit's page is shown first, because a widget on a hidden tab page cannot take
            // keyboard focus.
            f.pc1->setCurrentIndex(c.tab);
            edit->setFocus();
            edit->selectAll();
            type(c.typed);
            EXPECT_EQ(edit->Value(), c.shown) << c.key;
        }
        auto* days = control<TIBCurrencyEdit>(f, "VYR_CISLA_POCETDNI");
        f.pc1->setCurrentIndex(1);
        days->setFocus();
        days->selectAll();
        // The minus is refused as it is typed.
        type(u"-5"_s);
        // There is one code per refused keystroke: the fourth digit, the third digit, then the
        // minus.
        EXPECT_EQ(codes(), (QList<long>{1060, 1060, 1036}));
        // The minus is dropped, but the 5 typed after it is kept.
        EXPECT_EQ(days->Value(), 5);
        EXPECT_EQ(rowCount(), 7);
        // Escape closes without saving. The check after run shows that the running program kept
        // its default.
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(ProgramSettings.SERVIS_DATUM_PREDPOKLADANY, 0) << "nothing saved, nothing followed";
}

TEST_F(Nastavenia, UncheckingAVisibleBoxHidesItsRequiredBoxWhichKeepsItsStateAndIsSaved)
{
    // The stored procedure seeds the required box as checked, so the window opens with it ticked.
    exec(u"execute procedure nastavenia_zapis('POSTA_ZAEVIDOVAL_REQUIRED','',1)"_s);
    run([](TfrmNNastavenia& f) {
        auto* visible = control(f, "POSTA_ZAEVIDOVAL_VISIBLE");
        auto* required = control(f, "POSTA_ZAEVIDOVAL_REQUIRED");
        // Alt+7 selects the seventh tab, index 6, where the POSTA boxes are.
        key(Qt::Key_7, Qt::AltModifier);
        EXPECT_EQ(f.pc1->currentIndex(), 6);
        EXPECT_TRUE(required->isVisible());
        EXPECT_TRUE(required->isChecked());
        visible->setFocus();
        // Space clears the visible box. Its required box is hidden but keeps its check, and the
        // save stores it as 1.
        key(Qt::Key_Space);
        EXPECT_FALSE(visible->isChecked());
        EXPECT_FALSE(required->isVisible());
        EXPECT_TRUE(required->isChecked());
        // The other fields keep their boxes.
        EXPECT_TRUE(control(f, "POSTA_STAV_ODOSLANIA_REQUIRED")->isVisible());
        key(Qt::Key_F12);
    });
    const QMap<QString, QString> rows = stored();
    EXPECT_EQ(rows.value(u"POSTA_ZAEVIDOVAL_VISIBLE"_s), u"0"_s);
    EXPECT_EQ(rows.value(u"POSTA_ZAEVIDOVAL_REQUIRED"_s), u"1"_s);
    EXPECT_FALSE(ProgramSettings.POSTA_ZAEVIDOVAL_VISIBLE);
    EXPECT_TRUE(ProgramSettings.POSTA_ZAEVIDOVAL_REQUIRED);
}

TEST_F(Nastavenia, WithoutTheRightToChangeTheWindowOnlyShowsAndOkWritesNothing)
{
    // Without this right, the window should open read-only.
    PristupovePrava[NASTAVENIA_UPDATE] = false;
    // The row is set to 1 in the database only; ProgramSettings still says false. The final check
    // therefore shows that OK did not copy the window's values into the program.
    exec(u"execute procedure nastavenia_zapis('SERVIS_DESC','',1)"_s);
    const int result = run([](TfrmNNastavenia& f) {
        EXPECT_TRUE(control(f, "SERVIS_DESC")->isChecked());
        EXPECT_FALSE(control(f, "SERVIS_DESC")->isEnabled());
        EXPECT_TRUE(control<TIBCurrencyEdit>(f, "SERVIS_DATUM_PREDPOKLADANY")->ReadOnly());
        EXPECT_TRUE(f.btnNezapis->isHidden());
        key(Qt::Key_F12);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(presenter.empty());
    // Eight rows: the seven from the upgrades plus the seeded one, and nothing written by OK.
    EXPECT_EQ(rowCount(), 8);
    EXPECT_FALSE(ProgramSettings.SERVIS_DESC) << "a window that saved nothing changes nothing";
}

TEST_F(Nastavenia, EscapeAndNezapisCloseWithoutWriting)
{
    // The value 0 stands for clicking Nezapis; Escape goes through key().
    for (int k : {int(Qt::Key_Escape), 0}) {
        const int result = run([k](TfrmNNastavenia& f) {
            // A box is changed first, so there is something to throw away.
            key(Qt::Key_Space);
            if (k)
                key(k);
            else
                f.btnNezapis->click();
        });
        EXPECT_EQ(result, mrCancel);
    }
    EXPECT_EQ(rowCount(), 7);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(Nastavenia, ASaveAnotherWorkstationBlocksWritesNoRowAndKeepsTheWindowOpen)
{
    // A second attachment plays another workstation.
    auto other = db.attachAgain();
    fb::Transaction holder(*other);
    holder.start();
    fb::Query lock(*other, holder);
    lock.sql << u"update nastavenia set cislo=1 where premenna='POSTA_DESC'"_s;
    lock.execute();
    // POSTA_DESC has no row, so this update matches nothing and holds no lock on it.
    ASSERT_EQ(lock.rowsAffected(), 0) << "POSTA_DESC has no row yet";
    lock.close();
    // This update is the one that leaves a changed row in the uncommitted holder transaction.
    lock.sql = QStringList{u"update nastavenia set cislo=20 where premenna='VYR_CISLA_TYPDNI'"_s};
    lock.execute();

    run([&](TfrmNNastavenia& f) {
        key(Qt::Key_Space);
        // Space toggles OBJEDNAVKY_DESC, and F12 tries to save it against the other attachment's
        // lock.
        key(Qt::Key_F12);
        // The lock is reported at once; none of the writes stays.
        ASSERT_EQ(presenter.count(), 1);
        // The code comes from the server's refusal of the write.
        EXPECT_EQ(presenter.last().code, 335544345);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(rowCount(), 7);
        // A refused save leaves the running program as it was.
        EXPECT_FALSE(ProgramSettings.OBJEDNAVKY_DESC);
        // The other workstation lets go; the same choice is saved.
        holder.rollback();
        key(Qt::Key_F12);
    });
    EXPECT_EQ(presenter.last().text, kClosing);
    EXPECT_EQ(rowCount(), 24);
    EXPECT_TRUE(ProgramSettings.OBJEDNAVKY_DESC);
}

TEST_F(Nastavenia, TheFirmTabKeepsItsTextsAndLogoForEveryWorkstation)
{
    const QString logo = tempPath(u"logo.png"_s);
    // A real 40×20 PNG, whose bytes are later compared with what the database returns.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(logo));
    const QString notAnImage = tempPath(u"logo.txt"_s);
    QFile text(notAnImage);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("nie je obrázok");
    text.close();

    run([&](TfrmNNastavenia& f) {
        key(Qt::Key_8, Qt::AltModifier);
        EXPECT_EQ(f.pc1->currentWidget(), f.tsFirma);
        EXPECT_EQ(f.tsFirma->lblLogo->text(), u"(bez loga)"_s);
        f.tsFirma->edit(u"FIRMA_NAZOV"_s)->setFocus();
        type(u"Vovezaduva s.r.o."_s);
        f.tsFirma->edit(u"FIRMA_ADRESA"_s)->setText(u"Hlavná 12, 010 01 Žilina"_s);
        f.tsFirma->edit(u"FIRMA_ICO"_s)->setText(u"12345678"_s);
        f.tsFirma->edit(u"FIRMA_IC_DPH"_s)->setText(u"SK2020123456"_s);
        // btnLogo takes whatever path chooseLogoFile returns, so the test sets it to each prepared
        // file in turn.
        f.tsFirma->chooseLogoFile = [&] { return notAnImage; };
        f.tsFirma->btnLogo->click();
        // A file that is not an image is refused with a message and leaves the logo empty.
        EXPECT_EQ(presenter.last().code, 2050);
        EXPECT_TRUE(f.tsFirma->Firma().FIRMA_LOGO.isEmpty());
        f.tsFirma->chooseLogoFile = [&] { return logo; };
        f.tsFirma->btnLogo->click();
        EXPECT_FALSE(f.tsFirma->lblLogo->pixmap().isNull());
        key(Qt::Key_F12);
    });
    EXPECT_EQ(presenter.last().text, kClosing);
    EXPECT_EQ(rowCount(), 24 + 5) << "of the firm only what was filled in: four texts and the logo";

    // Another workstation reads the firm as saved, logo and all.
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    auto other = db.attachAgain();
    fb::Transaction t(*other);
    t.start();
    fb::Query q(*other, t);
    TFirma expected;
    expected.FIRMA_NAZOV = u"Vovezaduva s.r.o."_s;
    expected.FIRMA_ADRESA = u"Hlavná 12, 010 01 Žilina"_s;
    expected.FIRMA_ICO = u"12345678"_s;
    expected.FIRMA_IC_DPH = u"SK2020123456"_s;
    // The logo is expected back as the file's own bytes, so it is stored as loaded, not
    // re-encoded.
    expected.FIRMA_LOGO = bytes;
    // The firm is read through another attachment, as a second workstation would read it.
    EXPECT_TRUE(NacitajFirmu(q) == expected);
    t.commit();

    // Opened again it shows them; the logo removed, the rest stays as it was.
    run([&](TfrmNNastavenia& f) {
        EXPECT_EQ(f.tsFirma->edit(u"FIRMA_NAZOV"_s)->text(), u"Vovezaduva s.r.o."_s);
        EXPECT_EQ(f.tsFirma->edit(u"FIRMA_IC_DPH"_s)->text(), u"SK2020123456"_s);
        EXPECT_TRUE(f.tsFirma->edit(u"FIRMA_WEB"_s)->text().isEmpty());
        EXPECT_FALSE(f.tsFirma->lblLogo->pixmap().isNull());
        // Removing the logo and saving clears only the logo row; the texts stay, as the checks
        // after run show.
        f.tsFirma->btnLogoZrus->click();
        key(Qt::Key_F12);
    });
    EXPECT_TRUE(scalar(u"select obrazok from nastavenia where premenna='FIRMA_LOGO'"_s).isNull());
    EXPECT_EQ(scalar(u"select text from nastavenia where premenna='FIRMA_NAZOV'"_s).toString(),
              u"Vovezaduva s.r.o."_s);
}

// The settings could not be read (the connection was lost and not made
// again): the window says so and closes, and OK never writes the empty boxes
// over the settings of every workstation.
TEST_F(Nastavenia, AWindowWhoseSettingsWereNotReadSaysSoAndClosesWithoutWriting)
{
    exec(u"execute procedure Nastavenia_Zapis('VYR_CISLA_POCETDNI', '', 30)"_s);
    // A snapshot of the table, compared whole after the failed window.
    const QMap<QString, QString> before = stored();
    // The running program holds the same 30 as the row, so any change to it would show.
    ProgramSettings.VYR_CISLA_POCETDNI = 30;
    // The window's own attachment, cut off by the server.
    std::unique_ptr<fb::Database> own = db.attachAgain();
    qint64 id = 0;
    {
        fb::Transaction t(*own);
        t.start();
        fb::Query q(*own, t);
        // The attachment's own id, needed to cut exactly that connection.
        q.sql << u"select current_connection from rdb$database"_s;
        q.execute();
        id = q.field(0).asInt64();
        q.close();
        t.commit();
    }
    // Deleting its row from mon$attachments makes the server end that attachment.
    exec(u"delete from mon$attachments where mon$attachment_id=%1"_s.arg(id));

    // The reconnect question is answered No, so the window stays without settings.
    presenter.answer(mrNo);  // "Pripojiť znova?"
    TfrmNNastavenia form(*own);
    form.show();
    // Waits up to 200 × 10 ms, two seconds, for the window to close itself.
    for (int i = 0; i < 200 && form.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form.isVisible()) << "the window closes itself";
    EXPECT_EQ(form.result(), mrCancel);
    // OK, however it comes, writes nothing.
    form.btnZapisClick();
    ASSERT_GE(presenter.count(), 2);
    EXPECT_TRUE(presenter.requests.front().text.startsWith(u"Spojenie s databázou bolo prerušené"_s))
        << "the lost connection first";
    EXPECT_EQ(codes(), (QList<long>{1066, 1066}));
    // No message is the closing notice, so no save completed.
    for (const MessageRequest& r : presenter.requests)
        EXPECT_NE(r.text, kClosing);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ProgramSettings.VYR_CISLA_POCETDNI, 30) << "the running program keeps its settings";
}

} // namespace

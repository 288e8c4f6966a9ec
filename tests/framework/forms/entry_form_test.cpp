// The entry form on a real database: reading in its own transaction, the
// checks before a save, the close results, keys, database errors, and the
// lookup field with its pick and its add-when-not-found.
#include "tests/framework/forms/list_window_fixture.h"

#include "platform/fb/error.h"

#include <QLineEdit>

#include <functional>
#include <utility>

using namespace formstest;

namespace {

// Helpers that run a form modally, press its keys and read the database.
class EntryFormTest : public ListFixture {
protected:
    // Runs the form modally through the seam, as a list would.
    template <class F>
    int run(F& form, int mode, qint64 id = 0)
    {
        form.ClearAll();
        form.Tag = mode;
        form.RecordId = id;
        return framework::ExecModal(form);
    }

    static void key(QWidget& form, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the focused widget only if that widget is in this form's window;
        // otherwise it goes to the form. This keeps a key from landing in the list window behind a
        // form.
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w && w->window() == &form ? w : &form, Qt::Key(k), mods);
    }

    // A statement committed by another workstation (a second attachment).
    void elsewhere(const QString& sql)
    {
        // The second attachment is made on first use and reused by later calls in the same test.
        if (!m_other)
            m_other = std::make_unique<testsupport::OtherWorkstation>(db);
        m_other->exec(sql);
    }

    QString stored(const QString& sql) { return db.scalar(sql).toString(); }

private:
    std::unique_ptr<testsupport::OtherWorkstation> m_other;
};

// The notes form with a moment between its check and its write, in which
// another workstation may act.
class TfrmRacePoznamkyPridaj : public TfrmTestPoznamkyPridaj {
public:
    using TfrmTestPoznamkyPridaj::TfrmTestPoznamkyPridaj;
    // SetParams takes the action out with std::exchange, so it runs on the first call only. A
    // second save does not repeat it.
    std::function<void()> beforeWrite;

protected:
    void SetParams(fb::Query&) override
    {
        if (auto act = std::exchange(beforeWrite, {}))
            act();
    }
};

TEST_F(EntryFormTest, ReadsTheRecordIntoItsControlsAndFocusesTheFirstOne)
{
    contacts({QStringLiteral("Adam")});
    note(7, QStringLiteral("servis"), 1, 3, QStringLiteral("2024-05-06 07:08:09"), QStringLiteral("dlhý popis"));
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Oprava poznámky"));
        EXPECT_EQ(f.eDBTyp->text(), QStringLiteral("servis"));
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toInt(), 1);
        EXPECT_EQ(f.eDBAdresar->currentText(), QStringLiteral("Adam"));
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate(2024, 5, 6));
        EXPECT_FALSE(f.eDBDatum->isHidden());
        EXPECT_EQ(f.eDBPopis->toPlainText(), QStringLiteral("dlhý popis"));
        EXPECT_EQ(f.stav, 3);
        EXPECT_EQ(QApplication::focusWidget(), f.eDBTyp);
        // The read runs in a transaction that is no longer active once the form is shown.
        EXPECT_FALSE(f.transaction().isActive()) << "the read is a short transaction";
        key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(run(form, framework::emEdit, 7), mrCancel);
}

TEST_F(EntryFormTest, AddingHidesStoredValuesAndSavesWithTheGeneratorKey)
{
    contacts({QStringLiteral("Adam")});
    // The generator stands at 41, so the saved row gets key 42, which the form also keeps in
    // RecordId.
    exec(QStringLiteral("set generator objednavky_id to 41"));
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Pridanie poznámky"));
        EXPECT_TRUE(f.eDBDatum->isHidden());
        EXPECT_FALSE(f.btnDalsi->isHidden());
        f.eDBTyp->setText(QStringLiteral("dlhý typ, ktorý má viac než dvadsaťpäť znakov"));
        f.eDBAdresar->FindIt(1);
        f.eDBPopis->setPlainText(QStringLiteral("riadok 1\nriadok 2"));
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(form.RecordId, 42);
    EXPECT_EQ(db.scalar(QStringLiteral("select typ from objednavky where jedin=42")).toString(),
              QStringLiteral("dlhý typ, ktorý má viac n"));
    EXPECT_EQ(db.scalar(QStringLiteral("select popis from objednavky where jedin=42")).toString(),
              QStringLiteral("riadok 1\nriadok 2"));
    // The add stores 9 in stav, a value the test never types.
    EXPECT_EQ(count(QStringLiteral("select stav from objednavky where jedin=42")), 9);
}

TEST_F(EntryFormTest, AFailedCheckKeepsTheFormOpenOnTheControlInValidationOrder)
{
    contacts({QStringLiteral("Adam")});
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([this](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        // The first field is required too: it is filled before the focus can leave it.
        f.eDBTyp->setText(QStringLiteral("x"));
        f.eDBPopis->setFocus();
        key(f, Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(presenter.count(), 1);
        // Code 1001 is reported for a required field left empty.
        EXPECT_EQ(presenter.last().code, 1001);
        EXPECT_EQ(QApplication::focusWidget(), f.eDBAdresar);
        // Both required fields empty now: the customer passes, the type is next in the order.
        f.eDBAdresar->FindIt(1);
        f.eDBTyp->clear();
        presenter.clear();
        key(f, Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(presenter.last().code, 1001);
        EXPECT_EQ(QApplication::focusWidget(), f.eDBTyp);
        f.eDBTyp->setText(QStringLiteral("ok"));
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(count(QStringLiteral("select count(*) from objednavky")), 1);
}

TEST_F(EntryFormTest, KeysOfTheForm)
{
    contacts({QStringLiteral("Adam")});
    TfrmTestKontaktyPridaj form(db.db());
    // Enter reaching the form closes nothing; Esc on an untouched form is "&Nezapíš".
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        // Return is sent to the form itself, not to a control, to check that the form ignores it.
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrCancel);
    // F11 with "Ď&alší" hidden does nothing.
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        f.btnDalsi->hide();
        f.eDBMeno->setText(QStringLiteral("Druhý"));
        key(f, Qt::Key_F11);
        EXPECT_TRUE(f.isVisible());
        f.btnNezapis->click();
    });
    EXPECT_EQ(run(form, framework::emAdd), mrCancel);
    form.btnDalsi->show();
    // F11 saves and says "next"; "Ď&alší" can then be reached by Tab.
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        // Before F11, Ďalší takes focus by click only; after F11 it is also in the Tab chain.
        EXPECT_EQ(f.btnDalsi->focusPolicy(), Qt::ClickFocus);
        f.eDBMeno->setText(QStringLiteral("Tretí"));
        key(f, Qt::Key_F11);
        EXPECT_TRUE(f.btnDalsi->focusPolicy() & Qt::TabFocus);
    });
    // F11 saves and returns mrRetry. Only "Tretí" joins the list, so the name typed in the second
    // run was not saved.
    EXPECT_EQ(run(form, framework::emAdd), mrRetry);
    EXPECT_EQ(db.scalar(QStringLiteral("select list(meno) from adresar")).toString(), QStringLiteral("Adam,Tretí"));
}

TEST_F(EntryFormTest, EscapeAsksBeforeThrowingAwayWhatWasTyped)
{
    contacts({QStringLiteral("Adam")});
    struct Case {
        const char* name;
        int mode;
        QString typed;           // empty: nothing changed
        std::vector<int> answers;  // to "Zahodiť zmeny?", in order
        int asked;
        int result;
    };
    // Each case gives the mode, what is typed, the queued answers, how many times the question is
    // asked and the result of the run.
    const Case cases[] = {
        {"untouched add", framework::emAdd, {}, {}, 0, mrCancel},
        {"untouched edit", framework::emEdit, {}, {}, 0, mrCancel},
        {"view", framework::emView, {}, {}, 0, mrCancel},
        {"typed, kept, then thrown away", framework::emAdd, QStringLiteral("Nora"), {mrNo, mrYes}, 2, mrCancel},
        {"corrected, thrown away", framework::emEdit, QStringLiteral("Adamko"), {mrYes}, 1, mrCancel},
        // The default answer keeps the form: the user saves it after all.
        {"typed, default answer, saved", framework::emAdd, QStringLiteral("Eva"), {}, 1, mrOk},
    };
    QString question;
    // The text of message 1090 is pinned here, so every question asked below can be compared to
    // it.
    GetErrorMessageString(1090, question);
    ASSERT_EQ(question, QStringLiteral("Zahodiť zmeny?"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        for (int a : c.answers)
            presenter.answer(a);
        TfrmTestKontaktyPridaj form(db.db());
        expectModal([&](QDialog& d) {
            auto& f = as<TfrmTestKontaktyPridaj>(d);
            if (!c.typed.isEmpty()) {
                f.eDBMeno->selectAll();
                // Typing over the selected text changes the field, which is what makes Esc ask.
                QTest::keyClicks(f.eDBMeno, c.typed);
            }
            // Esc is pressed at most once more than there are answers, stopping when the form
            // closes. In "typed, kept, then thrown away" the first press is answered No and the
            // form stays; the second is answered Yes and it closes, so the question is asked
            // twice.
            for (std::size_t i = 0; i <= c.answers.size() && f.isVisible(); ++i) {
                key(f, Qt::Key_Escape);
                // With nothing queued, the default answer keeps the form. One press is enough, and
                // the form is then saved with F12.
                if (c.answers.empty() && !c.typed.isEmpty())
                    break;
            }
            if (f.isVisible()) {
                // Still there with what was typed, in the field it was typed in.
                EXPECT_EQ(f.eDBMeno->text(), c.typed);
                EXPECT_EQ(QApplication::focusWidget(), f.eDBMeno);
                key(f, Qt::Key_F12);
            }
        });
        // Adding runs with key 0; editing and viewing open the first contact, key 1.
        EXPECT_EQ(run(form, c.mode, c.mode == framework::emAdd ? 0 : 1), c.result);
        ASSERT_EQ(presenter.count(), c.asked) << texts().join(QLatin1Char('|')).toStdString();
        for (const auto& r : presenter.requests) {
            EXPECT_EQ(r.text, question);
            EXPECT_EQ(r.buttons, TMsgDlgButtons(mbYes | mbNo));
            EXPECT_EQ(r.defaultResult, mrNo);
        }
    }
    // Only the case that saved added a name; the corrected edit was thrown away, so the first
    // contact keeps its name.
    EXPECT_EQ(stored(QStringLiteral("select list(meno) from adresar")), QStringLiteral("Adam,Eva"));
}

TEST_F(EntryFormTest, AfterNextTheFocusIsOnTheFirstRequiredFieldStillEmpty)
{
    contacts({QStringLiteral("Adam")});
    // A form that fills its type itself, as one that remembers it would.
    class Remembering : public TfrmTestPoznamkyPridaj {
    public:
        using TfrmTestPoznamkyPridaj::TfrmTestPoznamkyPridaj;

    protected:
        // The type is already filled when the form appears, so after F11 the first required field
        // still empty is the customer.
        void Shown() override { eDBTyp->setText(QStringLiteral("servis")); }
    };
    Remembering form(db.db());
    QWidget* focusedFirst = nullptr;
    QWidget* focusedAfterNext = nullptr;
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        // The first opening is read inside the callback, before anything is filled.
        focusedFirst = QApplication::focusWidget();
        f.eDBAdresar->FindIt(1);
        key(f, Qt::Key_F11);
    });
    expectModal([&](QDialog& d) {
        focusedAfterNext = QApplication::focusWidget();
        as<TfrmTestPoznamkyPridaj>(d).btnNezapis->click();
    });
    // The first run saves with F11 and returns mrRetry; the same form is then opened again as a
    // list would do after "next".
    ASSERT_EQ(run(form, framework::emAdd), mrRetry);
    EXPECT_EQ(run(form, framework::emAdd), mrCancel);
    // The first opening starts at the top, whatever is filled in.
    EXPECT_EQ(focusedFirst, form.eDBTyp);
    ASSERT_NE(focusedAfterNext, nullptr);
    // The combo box or a child of it, such as its line edit, may hold the focus.
    EXPECT_TRUE(focusedAfterNext == form.eDBAdresar || form.eDBAdresar->isAncestorOf(focusedAfterNext))
        << focusedAfterNext->metaObject()->className();
}

TEST_F(EntryFormTest, F1ListsTheKeysOfTheFormFromItsTable)
{
    TfrmTestPoznamkyPridaj form(db.db());
    // A module's own key joins the table.
    int pressed = 0;
    form.AddKey(Qt::Key_F7, QStringLiteral("Výrobné čísla"), [&pressed] { ++pressed; });
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "with Ďalší" : "without Ďalší");
        form.btnDalsi->setHidden(!next);
        QList<framework::KeyHelpRow> shown;
        expectModal([&](QDialog& d) {
            // The help dialog opened by F1 is a modal of its own, so its handler is queued before
            // F1 is pressed; it copies the shown rows and closes.
            expectModal([&](QDialog& help) {
                shown = as<framework::TfrmKlavesy>(help).Rows();
                help.reject();
            });
            key(d, Qt::Key_F1);
            key(d, Qt::Key_F7);
            as<TfrmTestPoznamkyPridaj>(d).btnNezapis->click();
        });
        run(form, framework::emAdd);
        QStringList keys;
        for (const auto& r : shown)
            keys << r.keys;
        for (const framework::FormKey& k : form.Keys()) {
            // F11 belongs to Ďalší, so it is expected in the help only while that button is shown;
            // every other key of the form is always expected.
            const bool offered = k.key != Qt::Key_F11 || next;
            EXPECT_EQ(keys.contains(framework::KeyName(k.key)), offered) << framework::KeyName(k.key).toStdString();
        }
        // The customer can be picked from its list.
        EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+Enter")));
        EXPECT_TRUE(keys.contains(QStringLiteral("F7")));
    }
    EXPECT_EQ(pressed, 2);
}

TEST_F(EntryFormTest, ARowDeletedMeanwhileIsReportedAndTheFormClosesItself)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    // The list holds both contacts, and the cursor is put on key 2, which is then deleted behind
    // its back.
    auto list = openList<TfrmTestKontakty>();
    list->Locate(2);
    exec(QStringLiteral("delete from adresar where jedin=2"));  // another workstation
    expectModal([this](QDialog& d) {
        // The report comes before the form runs its own event loop: code 1012 as information.
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().code, 1012);
        EXPECT_EQ(presenter.last().type, mtInformation);
        EXPECT_TRUE(d.isVisible()) << "the close waits until the form is up";
        // The close is queued, so the form is still up inside the handler and is gone once pending
        // events run, with mrCancel as its result.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), mrCancel);
    });
    list->btnOpravClick();
    // After the closed form, the list holds only contact 1.
    EXPECT_EQ(keys(*list), (QList<qint64>{1}));
}

TEST_F(EntryFormTest, AReportedDatabaseErrorKeepsTheFormOpenWithWhatWasTyped)
{
    contacts({QStringLiteral("Adam")});
    // The database refuses two names: one with an error the program reports, one without.
    exec(QStringLiteral("create exception test_nepoznana 'Neznáma chyba.'"));
    // The trigger refuses two names. The first raises objednavky_delete, which the form reports
    // under code 2001; the second raises an exception with no report, which surfaces as fb::Error.
    exec(QStringLiteral("create trigger adresar_test for adresar before update as begin "
                        "if (new.meno = 'Zakázané') then exception objednavky_delete; "
                        "if (new.meno = 'Neznáme') then exception test_nepoznana; end"));
    TfrmTestKontaktyPridaj form(db.db());
    expectModal([this](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        f.eDBMeno->setText(QStringLiteral("Zakázané"));
        f.eDBMesto->setFocus();
        f.eDBMesto->setText(QStringLiteral("Nitra"));
        key(f, Qt::Key_F12);
        // Reported and rolled back; nothing the user typed is lost.
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().code, 2001);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBMeno->text(), QStringLiteral("Zakázané"));
        EXPECT_EQ(f.eDBMesto->text(), QStringLiteral("Nitra"));
        EXPECT_EQ(QApplication::focusWidget(), f.eDBMesto);
        // The refused update was rolled back, so the row still has its first name.
        EXPECT_EQ(stored(QStringLiteral("select meno from adresar where jedin=1")), QStringLiteral("Adam"));

        f.eDBMeno->setText(QStringLiteral("Neznáme"));
        // The save is called directly, not by key, so the exception reaches EXPECT_THROW instead
        // of the event loop.
        EXPECT_THROW(f.btnZapisClick(f.btnZapis), fb::Error);
        EXPECT_TRUE(f.isVisible());
        // The same form saves once the value is allowed.
        f.eDBMeno->setText(QStringLiteral("Adam Nový"));
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emEdit, 1), mrOk);
    EXPECT_EQ(stored(QStringLiteral("select meno || ', ' || mesto from adresar where jedin=1")),
              QStringLiteral("Adam Nový, Nitra"));
}

// A form that answers a refused save itself (asks and renumbers, say).
class TfrmRefusalKontaktyPridaj : public TfrmTestKontaktyPridaj {
public:
    using TfrmTestKontaktyPridaj::TfrmTestKontaktyPridaj;
    // This callback receives the server's error text, and SaveRefused hands it on.
    std::function<void(const QString&)> refused;

protected:
    void SaveRefused(const QString& error) override { refused(error); }
};

TEST_F(EntryFormTest, ARefusedSaveIsHandedToTheFormAfterTheReportWithTheServersText)
{
    contacts({QStringLiteral("Adam")});
    exec(QStringLiteral("create trigger adresar_test for adresar before update as begin "
                        "if (new.meno = 'Zakázané') then exception objednavky_delete; end"));
    TfrmRefusalKontaktyPridaj form(db.db());
    QStringList refusals;
    form.refused = [&](const QString& error) {
        // The report came first and the form is still open.
        EXPECT_EQ(presenter.count(), 1);
        EXPECT_TRUE(form.isVisible());
        refusals << error;
    };
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        f.eDBMeno->setText(QStringLiteral("Zakázané"));
        key(f, Qt::Key_F12);
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_TRUE(refusals[0].contains(QStringLiteral("OBJEDNAVKY_DELETE"), Qt::CaseInsensitive)) << refusals[0].toStdString();
        f.eDBMeno->setText(QStringLiteral("Adam"));
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emEdit, 1), mrOk);
    EXPECT_EQ(refusals.size(), 1) << "a save that went through is no refusal";
}

TEST_F(EntryFormTest, ALockConflictKeepsTheTypedTextAndALaterSaveStoresIt)
{
    contacts({QStringLiteral("Adam")});
    // A second attachment updates row 1 in a transaction it keeps open, so the form's update of
    // the same row conflicts.
    auto other = db.attachAgain();
    fb::Transaction holder(*other);
    holder.start();
    fb::Query lock(*other, holder);
    lock.sql << QStringLiteral("update adresar set mesto='inde' where jedin=1");
    lock.execute();

    TfrmTestKontaktyPridaj form(db.db());
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestKontaktyPridaj>(d);
        f.eDBPoznamka->setFocus();
        f.eDBPoznamka->setPlainText(QStringLiteral("opravený popis"));
        key(f, Qt::Key_F12);
        // Nothing waits: the conflict is reported at once and the form stays.
        ASSERT_EQ(presenter.count(), 1);
        // The conflict is reported with the code 335544345.
        EXPECT_EQ(presenter.last().code, 335544345);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBPoznamka->toPlainText(), QStringLiteral("opravený popis"));
        EXPECT_EQ(QApplication::focusWidget(), f.eDBPoznamka);
        // The other workstation lets the row go; F12 again stores the text.
        holder.rollback();
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emEdit, 1), mrOk);
    // The second F12 went through without any further report.
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(stored(QStringLiteral("select poznamka from adresar where jedin=1")), QStringLiteral("opravený popis"));
}

TEST_F(EntryFormTest, ARecordChangedMeanwhileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    contacts({QStringLiteral("Adam")});
    note(7, QStringLiteral("servis"), 1, 1, {}, QStringLiteral("pôvodný popis"));
    auto list = openList<TfrmTestPoznamky>();
    ASSERT_TRUE(list->Locate(7));
    QString question;
    // The text of message 1044 is pinned so the question asked at F12 can be matched to it.
    GetErrorMessageString(1044, question);
    EXPECT_EQ(question, QStringLiteral("Záznam medzitým zmenil iný užívateľ. Prepísať jeho zmeny?"));
    const QString row = QStringLiteral("select popis || ' / ' || stav from objednavky where jedin=7");

    // No, the default: nothing is written, his record is shown read-only, the form keeps the typed text.
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        // The other attachment commits a change after the form has read the row, so the save finds
        // the record changed.
        elsewhere(QStringLiteral("update objednavky set popis='jeho popis', stav=9 where jedin=7"));
        f.eDBPopis->setFocus();
        f.eDBPopis->setPlainText(QStringLiteral("môj popis"));
        // Answering No, the default, opens the other user's record in view mode. Its handler is
        // queued before F12 so that view can be checked and closed.
        expectModal([](QDialog& v) {
            auto& s = as<TfrmTestPoznamkyPridaj>(v);
            EXPECT_EQ(s.Tag, framework::emView);
            EXPECT_EQ(s.eDBPopis->toPlainText(), QStringLiteral("jeho popis"));
            EXPECT_EQ(s.stav, 9);
            EXPECT_TRUE(s.btnNezapis->isHidden());
            key(s, Qt::Key_F12);
        });
        key(f, Qt::Key_F12);
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, question);
        EXPECT_EQ(presenter.last().type, mtConfirmation);
        EXPECT_EQ(presenter.last().buttons, TMsgDlgButtons(mbYes | mbNo));
        EXPECT_EQ(presenter.last().defaultResult, mrNo);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBPopis->toPlainText(), QStringLiteral("môj popis"));
        EXPECT_EQ(QApplication::focusWidget(), f.eDBPopis);
        // Nothing was written: the row still holds the other user's values.
        EXPECT_EQ(stored(row), QStringLiteral("jeho popis / 9"));
        f.btnNezapis->click();
    });
    list->btnOpravClick();
    EXPECT_EQ(stored(row), QStringLiteral("jeho popis / 9"));

    // Yes: the form's values replace his.
    presenter.clear();
    presenter.answer(mrYes);
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        // Here the form opened on stav 9 and the other attachment then set 3. Answering Yes writes
        // the form's values, so the row ends as "môj popis / 9".
        elsewhere(QStringLiteral("update objednavky set popis='tretí popis', stav=3 where jedin=7"));
        f.eDBPopis->setPlainText(QStringLiteral("môj popis"));
        key(f, Qt::Key_F12);
    });
    list->btnOpravClick();
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(stored(row), QStringLiteral("môj popis / 9"));
}

TEST_F(EntryFormTest, ARecordDeletedWhileItsFormIsOpenIsReportedAndTheFormStays)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    // With the table named the save finds the record's version gone; without
    // it, the update that touches no row tells the same.
    for (const bool versioned : {true, false}) {
        SCOPED_TRACE(versioned ? "versioned" : "no table");
        // Each pass deletes the row it edits, so the two passes use different contacts.
        const int id = versioned ? 2 : 3;
        TfrmTestKontaktyPridaj form(db.db());
        if (!versioned)
            form.Table.clear();
        presenter.clear();
        expectModal([&](QDialog& d) {
            auto& f = as<TfrmTestKontaktyPridaj>(d);
            // The row is deleted by the other attachment after the form has read it.
            elsewhere(QStringLiteral("delete from adresar where jedin=%1").arg(id));
            f.eDBMeno->setFocus();
            f.eDBMeno->setText(QStringLiteral("Nové meno"));
            key(f, Qt::Key_F12);
            ASSERT_EQ(presenter.count(), 1);
            EXPECT_EQ(presenter.last().code, 1012);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.eDBMeno->text(), QStringLiteral("Nové meno"));
            EXPECT_EQ(QApplication::focusWidget(), f.eDBMeno);
            f.btnNezapis->click();
        });
        EXPECT_EQ(run(form, framework::emEdit, id), mrCancel);
        // The row stays deleted; the form wrote nothing back.
        EXPECT_EQ(count(QStringLiteral("select count(*) from adresar where jedin=%1").arg(id)), 0);
    }
}

TEST_F(EntryFormTest, ACustomerDeletedBeforeTheInsertIsTheMissingEntryNotADeleteMessage)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača")});
    TfrmRacePoznamkyPridaj form(db.db());
    // Between the form's check and its insert, the customer goes.
    form.beforeWrite = [this] { elsewhere(QStringLiteral("delete from adresar where jedin=2")); };
    expectModal([this](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        f.eDBTyp->setText(QStringLiteral("servis"));
        f.eDBAdresar->FindIt(2);
        f.eDBPopis->setFocus();
        f.eDBPopis->setPlainText(QStringLiteral("popis"));
        key(f, Qt::Key_F12);
        ASSERT_EQ(presenter.count(), 1);
        // Code 1019 is reported as an error, and the focus goes to the customer field.
        EXPECT_EQ(presenter.last().code, 1019);
        EXPECT_EQ(presenter.last().type, mtError);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBTyp->text(), QStringLiteral("servis"));
        EXPECT_EQ(f.eDBPopis->toPlainText(), QStringLiteral("popis"));
        EXPECT_EQ(QApplication::focusWidget(), f.eDBAdresar) << "the entry that has gone";
        // Another customer, and the same form stores the order.
        f.eDBAdresar->FindIt(1);
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(presenter.count(), 1);
    // The stored customer is the one picked after the failure, key 1, and only one order was
    // written.
    EXPECT_EQ(count(QStringLiteral("select adresar from objednavky where jedin=%1").arg(form.RecordId)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from objednavky")), 1);
}

TEST_F(EntryFormTest, PositionIsKeptPerUserAndTheSizeIsFixed)
{
    TfrmTestKontaktyPridaj form(db.db());
    QSize size;
    expectModal([&size](QDialog& d) {
        // The position is changed and the size read before closing. A new form object then opens
        // at that position with that size.
        d.move(77, 66);
        size = d.size();
        d.done(mrCancel);
    });
    run(form, framework::emAdd);
    TfrmTestKontaktyPridaj again(db.db());
    expectModal([&size](QDialog& d) {
        EXPECT_EQ(d.pos(), QPoint(77, 66));
        // Equal minimum and maximum sizes mean the form cannot be resized.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_EQ(d.size(), size);
        d.done(mrCancel);
    });
    run(again, framework::emAdd);
}

// --- lookup ---

TEST_F(EntryFormTest, PickTakesTheRowChosenInTheListAndMovesOn)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([this](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        EXPECT_EQ(f.btnDBAdresar->toolTip(), QStringLiteral("Oprav údaje zákazníka"));
        f.eDBTyp->setText(QStringLiteral("t"));
        f.eDBAdresar->FindIt(2);
        f.eDBAdresar->setFocus();
        // The list opens as a chooser on the field's row; Enter picks the row below.
        expectModal([](QDialog& l) {
            auto& list = as<TfrmTestKontakty>(l);
            EXPECT_EQ(list.Tag, 1);
            EXPECT_EQ(list.CurrentKey().toInt(), 2);
            list.ibList->next();
            QTest::keyClick(list.gr1, Qt::Key_Return);
        });
        // Ctrl+Enter on the combo box opens the list; after the pick the focus moves to the next
        // field, eDBPopis.
        QTest::keyClick(f.eDBAdresar, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toInt(), 3);
        EXPECT_EQ(f.eDBAdresar->currentText(), QStringLiteral("Cyril"));
        EXPECT_EQ(QApplication::focusWidget(), f.eDBPopis);
        // Cancelled in the list: the field keeps its row and gets the focus back.
        expectModal([](QDialog& l) { QTest::keyClick(as<TfrmTestKontakty>(l).gr1, Qt::Key_Escape); });
        f.btnDBAdresar->click();
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toInt(), 3);
        EXPECT_EQ(QApplication::focusWidget(), f.eDBAdresar);
        f.btnNezapis->click();
    });
    run(form, framework::emAdd);
    // The list was opened twice, once by Ctrl+Enter and once by the button.
    EXPECT_EQ(opened.count(QStringLiteral("TfrmTestKontakty")), 2);
}

TEST_F(EntryFormTest, PickNeedsTheListsRightAndIsGoneInViewMode)
{
    contacts({QStringLiteral("Adam")});
    note(1, QStringLiteral("t"), 1, 9);
    // Without the select right, the pick button shows a message and opens no list.
    PristupovePrava[ADRESAR_SELECT] = false;
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([this](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        f.btnDBAdresar->click();
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."));
        f.btnNezapis->click();
    });
    run(form, framework::emAdd);

    // NastavPristupy(true) is called before the view-mode run, after which nothing is reported and
    // no list opens.
    NastavPristupy(true);
    presenter.clear();
    expectModal([](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        // In view mode the pick button is hidden and the combo box is read-only, so Pick opens
        // nothing.
        EXPECT_TRUE(f.btnDBAdresar->isHidden());
        EXPECT_TRUE(f.eDBAdresar->ReadOnly());
        f.lookup->Pick();  // the double-click and Ctrl+Enter paths
        key(f, Qt::Key_Escape);
    });
    run(form, framework::emView, 1);
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(opened.count(QStringLiteral("TfrmTestKontakty")), 0);
}

TEST_F(EntryFormTest, AnUnknownCustomerIsAddedThroughTheContactsForm)
{
    contacts({QStringLiteral("Adam")});
    // The typed name is longer than 50 characters; the contacts form receives its first 50.
    const QString typed = QStringLiteral("Neznámy zákazník s veľmi dlhým menom, ktoré presahuje päťdesiat znakov");
    TfrmTestPoznamkyPridaj form(db.db());
    expectModal([&](QDialog& d) {
        auto& f = as<TfrmTestPoznamkyPridaj>(d);
        f.eDBTyp->setText(QStringLiteral("t"));
        f.eDBAdresar->setEditText(typed);
        // The contacts form opens in add mode without Ďalší; F12 there saves the new contact.
        expectModal([&](QDialog& c) {
            auto& k = as<TfrmTestKontaktyPridaj>(c);
            EXPECT_EQ(k.Tag, framework::emAdd);
            EXPECT_EQ(k.eDBMeno->text(), typed.left(50));
            EXPECT_TRUE(k.btnDalsi->isHidden());
            key(k, Qt::Key_F12);
        });
        key(f, Qt::Key_F12);
        // The question, then the new contact in the field; this save stopped.
        ASSERT_FALSE(presenter.empty());
        EXPECT_EQ(presenter.requests.front().type, mtConfirmation);
        EXPECT_TRUE(presenter.requests.front().text.startsWith(QStringLiteral("Zadaný údaj sa nenachádza v číselníku!")));
        EXPECT_TRUE(f.isVisible());
        // After the question the field holds the new contact, key 101, and this save stops so the
        // user sees it. The next F12 stores the order.
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toInt(), 101);
        EXPECT_EQ(f.eDBAdresar->currentText(), typed.left(50));
        key(f, Qt::Key_F12);
    });
    EXPECT_EQ(run(form, framework::emAdd), mrOk);
    EXPECT_EQ(count(QStringLiteral("select adresar from objednavky")), 101);
}

TEST_F(EntryFormTest, AnUnknownCustomerAnsweredNoOrWithoutRightAddsNothing)
{
    contacts({QStringLiteral("Adam")});
    TfrmTestPoznamkyPridaj form(db.db());
    // With the insert right the question is answered No; without the right two messages are
    // reported. In neither pass is the contacts form opened or a contact added.
    for (bool refuseRight : {false, true}) {
        NastavPristupy(true);
        PristupovePrava[ADRESAR_INSERT] = !refuseRight;
        presenter.clear();
        if (!refuseRight)
            presenter.answer(mrNo);
        expectModal([&](QDialog& d) {
            auto& f = as<TfrmTestPoznamkyPridaj>(d);
            f.eDBTyp->setText(QStringLiteral("t"));
            f.eDBAdresar->setEditText(QStringLiteral("Niekto iný"));
            key(f, Qt::Key_F12);
            EXPECT_TRUE(f.isVisible());
            f.btnNezapis->click();
        });
        run(form, framework::emAdd);
        EXPECT_EQ(presenter.count(), refuseRight ? 2 : 1);
    }
    EXPECT_EQ(opened.count(QStringLiteral("TfrmTestKontaktyPridaj")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 1);
}

} // namespace

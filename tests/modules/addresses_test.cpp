// The address book: the composed display name, uniqueness of the name, the
// add and edit loops, deleting a contact that other records still use, the
// chooser mode, the e-mail button and a workstation that may only look.
#include "controls/kvo_button.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "core/connection_recovery.h"
#include "core/unit_of_work.h"
#include "platform/fb/error.h"
#include "platform/mail_handoff.h"
#include "tests/modules/module_fixture.h"
#include "tests/support/lost_connection.h"

using namespace Qt::StringLiterals;

using modulestest::key;
using modulestest::type;

namespace {

// The shared module fixture as it stands: database, presenter and the key, list and form helpers.
class Adresar : public modulestest::ModuleFixture {};

// The parts are joined with ", " and empty ones skipped, and the result is cut to 75 characters.
TEST(VratNazovUplny, JoinsTheFilledPartsTrimmedAndKeepsSeventyFiveCharacters)
{
    // The name alone is 50 characters, so the joined text runs past 75 and is cut. The last case
    // checks that.
    const QString name50 = QString(50, QLatin1Char('N'));
    struct Case {
        QString meno, telefon, email, mesto, expected;
    } cases[] = {
        {u"Nový Peter"_s, u" 041 123 "_s, u""_s, u"Žilina"_s, u"Nový Peter, 041 123, Žilina"_s},
        {u"Nový Peter"_s, u"  "_s, u""_s, u""_s, u"Nový Peter"_s},
        {u"Kráľ Ján"_s, u""_s, u" kral@example.sk"_s, u"Martin "_s, u"Kráľ Ján, kral@example.sk, Martin"_s},
        // The name is taken as typed; only the other parts are trimmed.
        {u" Baláž "_s, u"0905"_s, u"b@x.sk"_s, u"Nitra"_s, u" Baláž , 0905, b@x.sk, Nitra"_s},
        {name50, u"0905 111 222"_s, u"dlhy.email@example.sk"_s, u"Banská Bystrica"_s,
         (name50 + u", 0905 111 222, dlhy.email@example.sk, Banská Bystrica"_s).left(75)},
    };
    for (const Case& c : cases) {
        // The function is static, so it is tested without a form or database.
        const QString got = TfrmCAdresarPridaj::VratNazovUplny(c.meno, c.telefon, c.email, c.mesto);
        EXPECT_EQ(got, c.expected);
        EXPECT_LE(got.size(), 75);
    }
}

// The handler given to expect is registered before the key that opens the form, and runs against
// that form.
TEST_F(Adresar, AddedWithTheKeyboardIsStoredWithItsDisplayNameAndBecomesTheCurrentRow)
{
    contacts({u"Adamec Jozef"_s, u"Zeman Karol"_s});
    auto list = openList<TfrmCAdresar>();
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie kontaktu"_s);
        EXPECT_EQ(modulestest::focused(), f.eDBMeno);
        // The Tab order checked is name, street, city, phone, e-mail, note, then the save button.
        type(u"Nový Peter"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBUlica);
        type(u"Hlavná 5"_s);
        key(Qt::Key_Tab);
        type(u"Žilina"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBTelefon);
        type(u" 041 123 "_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBEmail);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBPoznamka);
        type(u"volať"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.btnZapis) << "after the note come the buttons";
        // F12 saves and closes the form.
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // An empty presenter means the save raised no message; the joined texts explain a failure.
    EXPECT_TRUE(presenter.empty()) << texts().join(u" | "_s).toStdString();
    EXPECT_EQ(field(*list, u"MENO"_s), u"Nový Peter"_s);
    const qint64 id = list->CurrentKey().toLongLong();
    // The new key must come from the database and lie above 100.
    EXPECT_GT(id, 100);
    EXPECT_EQ(scalar(u"select nazov_uplny from adresar where jedin=%1"_s.arg(id)).toString(),
              u"Nový Peter, 041 123, Žilina"_s);
    // The search copy the lookups use is kept by the database.
    EXPECT_EQ(scalar(u"select nazov_uplny_x from adresar where jedin=%1"_s.arg(id)).toString(),
              u"NOVY PETER, 041 123, ZILINA"_s);
    // If an empty e-mail were stored as null, the concatenation with || would be null in SQL and
    // the comparison would fail.
    EXPECT_EQ(scalar(u"select ulica||'|'||email||'|'||poznamka from adresar where jedin=%1"_s.arg(id)).toString(),
              u"Hlavná 5||volať"_s)
        << "an empty field is stored as an empty text";
}

// The connection is cut while a contact is being typed (as when the server
// restarts): saving asks to connect again, the form keeps what was typed, and
// the next save stores it; the list behind it goes on on the new connection.
TEST_F(Adresar, AConnectionLostWhileTypingKeepsTheFormAndSavesAfterConnectingAgain)
{
    contacts({u"Adamec Jozef"_s});
    auto list = openList<TfrmCAdresar>();
    // Counts reconnects and reopens the connection when one is requested.
    testsupport::ReopeningReconnect reconnect(db.db());
    expect<TfrmCAdresarPridaj>([&](TfrmCAdresarPridaj& f) {
        type(u"Nový Peter"_s);
        testsupport::cutConnection(db);
        // Queued for the question about connecting again, which the first F12 triggers after the
        // cut.
        presenter.answer(mrYes);
        key(Qt::Key_F12);
        // The failed save leaves the form open with the typed name, so the second F12 can store
        // it.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBMeno->text(), u"Nový Peter"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(texts(), QStringList{u"Spojenie s databázou bolo prerušené. Pripojiť znova?"_s});
    EXPECT_EQ(reconnect.count, 1);
    // Exactly one row, so the failed attempt left nothing behind.
    EXPECT_EQ(scalar(u"select count(*) from adresar where meno = 'Nový Peter'"_s).toInt(), 1);
    EXPECT_EQ(field(*list, u"MENO"_s), u"Nový Peter"_s);
}

// The commit itself fails (its trigger meets a row another workstation
// holds, as a full disk fails it): the form stays with what was typed, and
// once the cause is gone the next F12 stores the contact once.
TEST_F(Adresar, ASaveWhoseCommitFailedIsStoredByTheNextF12)
{
    exec(u"create table porucha (id integer not null primary key)"_s);
    exec(u"insert into porucha values (1)"_s);
    // The insert trigger marks the transaction, and the commit trigger then updates porucha. That
    // makes the commit of an address insert touch the row the second attachment holds.
    exec(u"create trigger adresar_porucha for adresar after insert as "
         "begin rdb$set_context('USER_TRANSACTION', 'ADRESAR', 1); end"_s);
    exec(u"create trigger porucha_commit on transaction commit as begin "
         "if (rdb$get_context('USER_TRANSACTION', 'ADRESAR') is not null) then update porucha set id = id; end"_s);
    // A second attachment locks the porucha row in a write transaction until holder.commit.
    auto other = db.attachAgain();
    fb::Transaction holder(*other);
    holder.params = core::WriteTransaction();
    holder.start();
    fb::Query hold(*other, holder);
    hold.sql << u"update porucha set id = id"_s;
    hold.execute();

    auto list = openList<TfrmCAdresar>();
    expect<TfrmCAdresarPridaj>([&](TfrmCAdresarPridaj& f) {
        type(u"Nový Peter"_s);
        key(Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        // The failed commit surfaces as one database error code, and the form keeps the typed
        // name.
        EXPECT_EQ(codes(), QList<long>{335544345});
        EXPECT_EQ(f.eDBMeno->text(), u"Nový Peter"_s);
        // Releasing the held row removes the cause, so the next F12 can commit.
        holder.commit();
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Still only the single error from the first attempt, and one stored row: no duplicate from
    // the failed commit.
    EXPECT_EQ(codes(), QList<long>{335544345});
    EXPECT_EQ(scalar(u"select count(*) from adresar where meno = 'Nový Peter'"_s).toInt(), 1);
    EXPECT_EQ(field(*list, u"MENO"_s), u"Nový Peter"_s);
}

TEST_F(Adresar, ANameOtherContactHasInAnyLetterCaseIsRefusedButTheContactsOwnIsNot)
{
    contacts({u"Šťastný Ľubomír"_s, u"Kováč Ján"_s});
    auto list = openList<TfrmCAdresar>();
    expect<TfrmCAdresarPridaj>([this](TfrmCAdresarPridaj& f) {
        // The same letters in another case still count as a duplicate name.
        type(u"ŠŤASTNÝ ľubomír"_s);
        key(Qt::Key_F12);
        // Refused with 1004; focus returns to the name field for correcting it.
        ASSERT_EQ(codes(), QList<long>{1004});
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        EXPECT_EQ(modulestest::focused(), f.eDBMeno);
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 2);

    // Correcting a contact keeps its own name; another contact's name is refused.
    presenter.clear();
    // Moves the list to contact 2, which the edit key O then opens.
    ASSERT_TRUE(list->Locate(2));
    expect<TfrmCAdresarPridaj>([this](TfrmCAdresarPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava kontaktu"_s);
        EXPECT_EQ(f.eDBMeno->text(), u"Kováč Ján"_s);
        f.eDBMeno->selectAll();
        // A contact may store its own name in another case, since only other contacts' names
        // count.
        type(u"kováč ján"_s);
        key(Qt::Key_F12);
        EXPECT_TRUE(presenter.empty());
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select meno from adresar where jedin=2"_s).toString(), u"kováč ján"_s);
    expect<TfrmCAdresarPridaj>([this](TfrmCAdresarPridaj& f) {
        f.eDBMeno->selectAll();
        type(u"šťastný ľubomír"_s);
        key(Qt::Key_F12);
        EXPECT_EQ(codes(), QList<long>{1004});
        f.btnNezapis->click();
    });
    key(Qt::Key_O);
}

TEST_F(Adresar, NextThreeTimesThenOkStoresFourAndTheListStandsOnTheFourth)
{
    auto list = openList<TfrmCAdresar>();
    const QStringList names{u"Prvý"_s, u"Druhý"_s, u"Tretí"_s, u"Štvrtý"_s};
    for (int i = 0; i < 4; ++i) {
        // Each iteration queues the handler for the next pass. F11 saves and reopens a blank form;
        // F12 on the fourth saves and closes.
        expect<TfrmCAdresarPridaj>([i, names](TfrmCAdresarPridaj& f) {
            EXPECT_TRUE(f.eDBMeno->text().isEmpty()) << "every pass starts blank";
            type(names[i]);
            key(i < 3 ? Qt::Key_F11 : Qt::Key_F12);
        });
    }
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 4);
    // After the loop the list stands on the last contact stored.
    EXPECT_EQ(field(*list, u"MENO"_s), u"Štvrtý"_s);
}

TEST_F(Adresar, EditingTheLastRowWithNextSavesItAndEndsTheLoop)
{
    contacts({u"Adamec"_s, u"Baláž"_s});
    auto list = openList<TfrmCAdresar>();
    ASSERT_TRUE(list->Locate(2));
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
        // Only the city changes; the name stays "Baláž", and nazov_uplny is recomputed from both.
        f.eDBMesto->setFocus();
        f.eDBMesto->selectAll();
        type(u"Trnava"_s);
        // F11 on the last row saves; with no next row to open, the loop ends.
        key(Qt::Key_F11);
    });
    key(Qt::Key_O);
    // The display name is rebuilt from name and the new city, with the empty phone and e-mail
    // skipped.
    EXPECT_EQ(scalar(u"select nazov_uplny from adresar where jedin=2"_s).toString(), u"Baláž, Trnava"_s);
}

// Which table still uses the contact, and the message that refuses its delete.
struct Reference {
    // Formatted with arg(2), so the referencing row points at contact 2.
    const char* insert;  // %1: the contact's jedin
    long message;        // 0: not one of the address book's own
};

class AdresarDelete : public modulestest::ModuleFixture, public ::testing::WithParamInterface<Reference> {};

TEST_P(AdresarDelete, AContactStillUsedStaysAndTheUseIsNamed)
{
    contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s});
    // Creates a row in another table that still uses contact 2.
    exec(QString::fromUtf8(GetParam().insert).arg(2));
    auto list = openList<TfrmCAdresar>();
    ASSERT_TRUE(list->Locate(2));
    // Confirms the delete question so the delete is actually attempted.
    presenter.answer(mrYes);
    // A known reference is turned into a warning with the table's own message code.
    if (GetParam().message != 0) {
        key(Qt::Key_Delete);
        ASSERT_EQ(codes(), QList<long>{GetParam().message});
        EXPECT_EQ(presenter.last().type, mtWarning);
    } else {
        // No message of the address book's own: the error goes on to the error report.
        EXPECT_ANY_THROW(list->btnVymazClick());
    }
    // The confirmation comes first in both branches, before any refusal.
    EXPECT_EQ(texts().first(), u"Naozaj vymazať označený záznam?"_s);
    EXPECT_EQ(scalar(u"select count(*) from adresar where jedin=2"_s).toInt(), 1);
    // Both contacts remain, and the list still shows both keys.
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2}));
}

// Each table that can use a contact has its own message code. posta has none, so its error is
// expected to be thrown.
INSTANTIATE_TEST_SUITE_P(
    References, AdresarDelete,
    ::testing::Values(
        Reference{"insert into objednavky (jedin, adresar, stav, typ) values (1, %1, 9, 'oprava')", 2002},
        Reference{"insert into objednavky_archiv (jedin, adresar, stav, typ) values (1, %1, 9, 'oprava')", 2003},
        Reference{"insert into reklamacie (jedin, adresar, stav) values (1, %1, 0)", 2004},
        Reference{"insert into servis (jedin, adresar) values (1, %1)", 2005},
        Reference{"insert into vyrobne_cisla (jedin, adresar, cislo) values (1, %1, 'SN-1')", 2006},
        Reference{"insert into posta (jedin, rok, cislo, adresar) values (1, 2024, 1, %1)", 0}));

TEST_F(Adresar, MarkedContactsGoInOneStatementSoOneUsedContactKeepsThemAll)
{
    contacts({u"Adamec"_s, u"Baláž"_s, u"Čech"_s});
    // Puts a row in objednavky that uses one of the contacts; the later delete from objednavky
    // clears it again.
    order(1, 3, 9);
    auto list = openList<TfrmCAdresar>();
    // With the visible rows marked, the delete asks about all marked records rather than the
    // current one.
    list->gr1->CheckVisible();
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(texts().first(), u"Naozaj vymazať všetky označené záznamy?"_s);
    // One contact still used blocks the single statement, so none of the three is deleted.
    EXPECT_EQ(codes(), QList<long>{2002});
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 3);

    order(2, 3, 9, u"x"_s);
    exec(u"delete from objednavky"_s);
    presenter.clear();
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // Once no order refers to them, the same delete removes all three contacts.
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 0);
}

TEST_F(Adresar, ChooserClosesWithOkOnARowButNotOnAnEmptyList)
{
    auto empty = std::make_unique<TfrmCAdresar>(db.db());
    // Tag 1 puts the list in chooser mode.
    empty->Tag = 1;
    activate(empty.get());
    empty->gr1->setFocus();
    // Return on an empty list leaves the chooser open, because there is no row to choose.
    key(Qt::Key_Return);
    EXPECT_TRUE(empty->isVisible());
    empty->close();

    contacts({u"Adamec"_s, u"Baláž"_s});
    auto list = std::make_unique<TfrmCAdresar>(db.db());
    list->Tag = 1;
    activate(list.get());
    list->gr1->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    // On a row, Return closes with mrOk, and the chosen key is the current row's, here 2 after
    // Down.
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->result(), mrOk);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 2);
}

TEST_F(Adresar, OnlyLookingWorkstationViewsWithoutWritingAndIsRefusedAddAndDelete)
{
    contacts({u"Adamec Jozef"_s});
    // All rights are cleared first, then only viewing the address book is granted back.
    NastavPristupy(false);
    PristupovePrava[ADRESAR_SELECT] = true;
    auto list = openList<TfrmCAdresar>();

    key(Qt::Key_P);
    key(Qt::Key_Delete);
    // Adding and deleting each give the same refusal, once per key.
    EXPECT_EQ(texts(), QStringList(2, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s));
    presenter.clear();

    // Return opens the form only for viewing: name and note are read-only and the cancel button is
    // hidden.
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Zobrazenie kontaktu"_s);
        EXPECT_TRUE(f.eDBMeno->ReadOnly());
        EXPECT_TRUE(f.eDBPoznamka->isReadOnly());
        EXPECT_TRUE(f.btnNezapis->isHidden());
        f.eDBMeno->setText(u"Prepísané"_s);
        // F12 in view mode writes nothing, even after the name text is overwritten in code.
        key(Qt::Key_F12);
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(scalar(u"select meno from adresar where jedin=1"_s).toString(), u"Adamec Jozef"_s);
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 1);
}

TEST_F(Adresar, EmailButtonOpensAMessageToTheContactOnlyWhenThereIsAnAddress)
{
    QList<platform::MailMessage> sent;
    // setMailSender returns the previous sender, which is restored before the assertions so a
    // failed ASSERT cannot leave the test sender in place.
    const auto previous = TfrmCAdresarPridaj::setMailSender([&](const platform::MailMessage& m) {
        sent << m;
        return true;
    });
    TfrmCAdresarPridaj form(db.db());
    form.eDBMeno->setText(u"Nový Peter"_s);
    form.eDBEmail->setText(u"   "_s);
    // An address of spaces only sends nothing.
    form.eDBEmailButtonClick();
    EXPECT_TRUE(sent.isEmpty());
    form.eDBEmail->setText(u" peter@example.sk "_s);
    form.eDBEmailButtonClick();
    TfrmCAdresarPridaj::setMailSender(previous);
    ASSERT_EQ(sent.size(), 1);
    // The address is trimmed, and the recipient's name is taken from the name field.
    EXPECT_EQ(sent[0].recipientAddress, u"peter@example.sk"_s);
    EXPECT_EQ(sent[0].recipientName, u"Nový Peter"_s);
    EXPECT_TRUE(sent[0].subject.isEmpty());
    EXPECT_TRUE(sent[0].body.isEmpty());
    EXPECT_TRUE(sent[0].attachment.isEmpty());
    EXPECT_TRUE(presenter.empty());
}

TEST_F(Adresar, EmailButtonWithoutAMailClientSaysSoAndKeepsTheAddress)
{
    // A sender that returns false stands in for a machine without a mail program.
    const auto previous = TfrmCAdresarPridaj::setMailSender([](const platform::MailMessage&) { return false; });
    TfrmCAdresarPridaj form(db.db());
    form.eDBEmail->setText(u"peter@example.sk"_s);
    form.eDBEmailButtonClick();
    TfrmCAdresarPridaj::setMailSender(previous);
    ASSERT_EQ(codes(), QList<long>{1050});
    EXPECT_EQ(presenter.last().type, mtWarning);
    // The message text starts with the number 1050 and a blank line before the explanation.
    EXPECT_TRUE(presenter.last().text.startsWith(u"Hlásenie #1050\r\n\r\nE-mailový program sa nepodarilo otvoriť."_s))
        << presenter.last().text.toStdString();
    // The failure leaves the typed address in the field.
    EXPECT_EQ(form.eDBEmail->text(), u"peter@example.sk"_s);
}

TEST_F(Adresar, AContactDeletedElsewhereBeforeItIsReadClosesTheFormWith1012)
{
    contacts({u"Adamec"_s});
    auto list = openList<TfrmCAdresar>();
    // The contact disappears after the list loaded it but before the edit form reads it.
    exec(u"delete from adresar"_s);
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
        // The close is posted: the form appears first.
        for (int i = 0; i < 20 && f.isVisible(); ++i)
            QCoreApplication::processEvents();
    });
    key(Qt::Key_O);
    // The form closes with 1012, and the list reloads without the deleted contact.
    EXPECT_EQ(codes(), QList<long>{1012});
    EXPECT_TRUE(keys(*list).isEmpty());
}

} // namespace

// One serial number through the customer cases: the history window of a
// serial-number row (the same number trimmed, in any letter case, without
// diacritics, never a longer number), its cases opened read-only under their
// rights, and the repeat count beside the number in the case forms.
#include "controls/validated_edit.h"
#include "framework/forms/entry_form.h"
#include "framework/grid/data_set.h"
#include "modules/complaints/entry_form.h"
#include "modules/serials/history_window.h"
#include "modules/serials/list_window.h"
#include "modules/service/entry_form.h"
#include "tests/modules/module_fixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// Fixture with three contacts and serial rows 1 ('sn-1 ') and 2 ('SN-10'), both from supplier 3.
// The complaints and service jobs write the same number in different letter case, blanks and
// diacritics. The generators are moved to 100 so that new rows get keys away from the fixed ones.
class Historia : public modulestest::ModuleFixture {
protected:
    Historia()
    {
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Comp Dodávateľ"_s});
        exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (1, current_date-9, 3, 'Notebook', 'sn-1 ')"_s);
        exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (2, current_date-8, 3, 'Notebook', 'SN-10')"_s);
        complaint(1, u"SN-1"_s, 0, 0);
        // Complaint 2 is given state 3 and returned 1, so the history shows "vybavené" and
        // "vrátený" for it.
        complaint(2, u" Sn-1"_s, 3, 1);
        complaint(3, u"SN-10"_s, 0, 0);
        job(1, u"šn-1 "_s);
        job(2, u"SN-10"_s);
        // SN-100 is a longer number. It must appear in neither history.
        job(3, u"SN-100"_s);
        exec(u"set generator reklamacie_id to 100"_s);
        exec(u"set generator servis_id to 100"_s);
    }

    // jedin is used both as the days back and as the address. Complaint 2 is dated two days ago
    // and belongs to contact 2, Baláž Eva.
    void complaint(int jedin, const QString& cislo, int stav, int vratene)
    {
        exec(u"insert into reklamacie (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, current_date-%1, %1, 1, 'Notebook', '%2', %3, %4, current_date)"_s
                 .arg(jedin)
                 .arg(cislo)
                 .arg(stav)
                 .arg(vratene));
    }
    // Job n is dated n+10 days back and belongs to contact 2. Job 1, 11 days back, is older than
    // every complaint and so comes first in the history of sn-1.
    void job(int jedin, const QString& cislo)
    {
        exec(u"insert into servis (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, current_date-(%1+10), 2, 1, 'Notebook', '%2', 0, 0, current_date)"_s
                 .arg(jedin)
                 .arg(cislo));
    }

    // "Reklamácia 2", "Servis 1": each row's kind and number, in the list's order.
    static QStringList cases(framework::ListWindow& list)
    {
        QStringList rows;
        // The list is empty when the data set is closed or has no rows.
        if (list.ibList->isActive() && !list.ibList->isEmpty())
            list.gr1->WalkDataSet([&] { rows << field(list, u"DRUH"_s).trimmed() + u' ' + field(list, u"CISLO"_s); });
        return rows;
    }

    // The history of the serial-number row jedin, opened with H.
    void history(qint64 jedin, std::function<void(TfrmEVyrobneCislaHistoria&)> action)
    {
        // The grid is focused so that H reaches it. The action is registered before H and runs
        // when the history window opens.
        auto list = openList<TfrmEVyrobneCisla>();
        ASSERT_TRUE(list->Locate(jedin));
        list->gr1->setFocus();
        expect<TfrmEVyrobneCislaHistoria>(std::move(action));
        key(Qt::Key_H);
    }
};

TEST_F(Historia, TheHistoryOfANumberTypedInSmallLettersWithABlankListsItsCasesAndNoLongerNumber)
{
    history(1, [](TfrmEVyrobneCislaHistoria& h) {
        EXPECT_EQ(h.windowTitle(), u"História výrobného čísla"_s);
        // The row's number 'sn-1 ' is shown trimmed and in its own letter case.
        EXPECT_EQ(h.Cislo(), u"sn-1"_s);
        // Oldest first: the dates go back by the keys.
        EXPECT_EQ(cases(h), (QStringList{u"Servis 1"_s, u"Reklamácia 2"_s, u"Reklamácia 1"_s}));
        h.Locate(4);  // complaint 2
        EXPECT_EQ(field(h, u"ADRESAR"_s), u"Baláž Eva, Žilina"_s);
        EXPECT_EQ(field(h, u"STAV"_s), u"vybavené"_s);
        EXPECT_EQ(field(h, u"VRATENE"_s), u"vrátený"_s);
        h.Locate(2);
        EXPECT_EQ(field(h, u"VRATENE"_s), u"nebol vrátený"_s);
        key(Qt::Key_Escape);
    });
    history(2, [](TfrmEVyrobneCislaHistoria& h) {
        // SN-10 matches complaint 3 and job 2 but not job 3's SN-100.
        EXPECT_EQ(cases(h), (QStringList{u"Servis 2"_s, u"Reklamácia 3"_s}));
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(presenter.empty());
}

TEST_F(Historia, EnterShowsTheCaseReadOnlyUnderItsModulesRight)
{
    history(1, [this](TfrmEVyrobneCislaHistoria& h) {
        // Enter on a complaint row opens the complaint form in view mode for complaint 1.
        ASSERT_TRUE(h.Locate(2));  // complaint 1
        h.gr1->setFocus();
        expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
            EXPECT_EQ(f.Tag, framework::emView);
            EXPECT_EQ(f.RecordId, 1);
            EXPECT_EQ(f.eDBCislo->text(), u"SN-1"_s);
            EXPECT_TRUE(f.eDBCislo->ReadOnly());
            // A view of one case: titled so, nothing to go on to.
            EXPECT_EQ(f.windowTitle(), u"Zobrazenie reklamácie"_s);
            EXPECT_TRUE(f.btnDalsi->isHidden());
            key(Qt::Key_F11);
            EXPECT_TRUE(f.isVisible()) << "F11 has no next case to go to";
            key(Qt::Key_Escape);
        });
        key(Qt::Key_Return);

        ASSERT_TRUE(h.Locate(3));  // service job 1
        h.gr1->setFocus();
        expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
            EXPECT_EQ(f.Tag, framework::emView);
            EXPECT_EQ(f.eDBCislo->text(), u"šn-1 "_s);
            key(Qt::Key_Escape);
        });
        key(Qt::Key_Return);

        // Without the complaints' right the complaint stays closed; the toolbar
        // offers no change.
        PristupovePrava[REKLAMACIE_SELECT] = false;
        ASSERT_TRUE(h.Locate(2));
        h.gr1->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(presenter.count(), 1);
        for (QAction* a : {h.btnPridaj, h.btnVymaz, h.btnOznacene, h.btnTlac})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 3) << "nothing saved from a view";
}

TEST_F(Historia, WithoutTheSerialNumbersRightTheHistoryStaysClosed)
{
    auto list = openList<TfrmEVyrobneCisla>();
    // The right is removed after the list has opened, so H itself is what gets refused, with the
    // access message.
    PristupovePrava[VYROBNE_CISLA_SELECT] = false;
    list->gr1->setFocus();
    key(Qt::Key_H);
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
}

TEST_F(Historia, LeavingTheSerialNumberShowsHowOftenItWasClaimedBefore)
{
    {
        // The form is built directly in add mode. ExecModal runs it, and the expected action runs
        // while it is shown.
        TfrmEReklamaciePridaj f(db.db());
        f.ClearAll();
        f.Tag = framework::emAdd;
        expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
            EXPECT_FALSE(f.lblReklamovane->isVisible());
            f.eDBCislo->setFocus();
            // 'sn-1 ' matches complaint 1 ('SN-1') and complaint 2 (' Sn-1'), which gives 2×.
            type(u"sn-1 "_s);
            key(Qt::Key_Tab);
            EXPECT_TRUE(f.lblReklamovane->isVisible());
            EXPECT_EQ(f.lblReklamovane->text(), u"Reklamované už 2×"_s);
            // A number never claimed shows nothing.
            f.eDBCislo->setFocus();
            f.eDBCislo->selectAll();
            type(u"SN-2"_s);
            key(Qt::Key_Tab);
            EXPECT_FALSE(f.lblReklamovane->isVisible());
            f.btnNezapis->click();
        });
        framework::ExecModal(f);
    }
    {
        // A stored complaint counts those before it.
        TfrmEReklamaciePridaj f(db.db());
        f.ClearAll();
        // Complaint 2 shares its number with complaints 1 and 2. The record itself is not counted,
        // which leaves 1×.
        f.RecordId = 2;
        f.Tag = framework::emEdit;
        expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
            EXPECT_EQ(f.lblReklamovane->text(), u"Reklamované už 1×"_s);
            EXPECT_TRUE(f.lblReklamovane->isVisible());
            key(Qt::Key_Escape);
        });
        framework::ExecModal(f);
    }
    {
        TfrmEServisPridaj f(db.db());
        f.ClearAll();
        f.Tag = framework::emAdd;
        expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
            const QSize size = f.size();
            const QPoint field = f.eDBCislo->mapTo(&f, QPoint());
            f.eDBCislo->setFocus();
            // Only job 1 ('šn-1 ') matches. The two complaints with SN-1 are not counted in
            // service, so the label shows 1× and not 2×.
            type(u"SN-1"_s);
            key(Qt::Key_Tab);
            // Service counts its own jobs, and says so.
            EXPECT_EQ(f.lblReklamovane->text(), u"V servise už 1×"_s);
            EXPECT_TRUE(f.lblReklamovane->isVisible());
            // The label had its place: nothing of the form moves.
            QApplication::processEvents();
            EXPECT_EQ(f.size(), size);
            EXPECT_EQ(f.eDBCislo->mapTo(&f, QPoint()), field);
            f.btnNezapis->click();
        });
        framework::ExecModal(f);
    }
    EXPECT_TRUE(presenter.empty());
}

} // namespace

// Complaints and service jobs sort their joined columns (customer, type,
// state, the complaint's service partner) by copies the database keeps on
// each row. Whatever another workstation changes, on the row or on the
// address or value it names, every copy equals the text the list shows, and
// rewriting a copy is no change of the row: its change time stays.
#include "tests/modules/module_fixture.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace {

class TextCopies : public modulestest::ModuleFixture {
protected:
    TextCopies() { contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s}); }
};

TEST_F(TextCopies, FollowOtherWorkstationsChangesAndLeaveTheChangeTime)
{
    struct Table {
        const char* name;
        const char* states;         // the value list of its states
        const char* partnerColumns; // the complaint's service partner, if any
    } tables[] = {{"reklamacie", "stav_reklamacie", ", odoslane_adresar"}, {"servis", "stav_servisu", ""}};
    for (const Table& t : tables) {
        const QString table = QString::fromUtf8(t.name);
        const QString states = QString::fromUtf8(t.states);
        const bool partner = *t.partnerColumns != '\0';
        const QString differing =
            u"select list(a.jedin) from %1 a "
            "left join adresar b on b.jedin=a.adresar "
            "left join ponuky c on c.cislo=a.stav and c.zaradenie='%2' "
            "left join ponuky d on d.cislo=a.typ and d.zaradenie='typ_opravy' "
            "where a.adresar_nazov is distinct from b.nazov_uplny or a.stav_text is distinct from c.text "
            "or a.typ_text is distinct from d.text"_s.arg(table, states) +
            (partner ? u" or a.odoslane_nazov is distinct from (select e.nazov_uplny from adresar e "
                       "where e.jedin=a.odoslane_adresar)"_s
                     : QString());
        const QString changeTimes = u"select list(zmenene) from (select zmenene from %1 order by jedin)"_s.arg(table);
        struct Step {
            QString sql;
            bool changesTheRows; // else the change times stay
        } steps[] = {
            {u"insert into %1 (jedin, adresar, typ, stav%2) values (1, 1, 1, 0%3)"_s.arg(
                 table, QString::fromUtf8(t.partnerColumns), partner ? u", 3"_s : QString()),
             true},
            {u"insert into %1 (jedin, adresar, typ, stav) values (2, 2, 2, 1)"_s.arg(table), true},
            {u"update %1 set adresar=2, typ=3, stav=2 where jedin=1"_s.arg(table), true},
            {u"update adresar set nazov_uplny='Baláž Eva, Nitra' where jedin=2"_s, false},
            {u"update adresar set nazov_uplny='Čech Dušan, Poprad' where jedin=3"_s, false},
            {u"update ponuky set text='záručná oprava' where zaradenie='typ_opravy' and cislo=2"_s, false},
            {u"update ponuky set text='hotové' where zaradenie='%1' and cislo=1"_s.arg(states), false},
            // The same code in another value list.
            {u"update ponuky set text='iné' where zaradenie='stav' and cislo=2"_s, false},
            {u"update ponuky set cislo=12 where zaradenie='%1' and cislo=2"_s.arg(states), false},
            {u"update ponuky set cislo=2 where zaradenie='%1' and cislo=12"_s.arg(states), false},
            {u"delete from ponuky where zaradenie='typ_opravy' and cislo=3"_s, false},
        };
        for (const Step& s : steps) {
            const QString before = scalar(changeTimes).toString();
            // The change time is in milliseconds: a new one shows.
            QThread::msleep(5);
            elsewhere(s.sql);
            EXPECT_TRUE(scalar(differing).isNull()) << t.name << ": " << s.sql.toStdString();
            if (!s.changesTheRows)
                EXPECT_EQ(scalar(changeTimes).toString(), before) << t.name << ": " << s.sql.toStdString();
            else
                EXPECT_NE(scalar(changeTimes).toString(), before) << t.name << ": " << s.sql.toStdString();
        }
        // The copies were there to compare.
        EXPECT_EQ(scalar(u"select list(adresar_nazov || '/' || stav_text, '; ') from (select * from %1 order by jedin)"_s
                             .arg(table))
                      .toString(),
                  u"Baláž Eva, Nitra/"_s + scalar(u"select text from ponuky where zaradenie='%1' and cislo=2"_s.arg(states))
                                           .toString() +
                      u"; Baláž Eva, Nitra/hotové"_s)
            << t.name;
        if (partner) {
            EXPECT_EQ(scalar(u"select odoslane_nazov from reklamacie where jedin=1"_s).toString(), u"Čech Dušan, Poprad"_s);
        }
    }
}

} // namespace

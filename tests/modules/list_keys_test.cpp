// Every list window with filters worked by keys alone: into the filter panel,
// to one filter by its Alt letter, a value set, back to the grid with the
// filter applied; and F1 listing the keys the window has.
#include "tests/modules/module_fixture.h"

#include "framework/forms/key_help.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/journal_list.h"
#include "modules/mail/discard_proposal.h"
#include "modules/mail/list_window.h"
#include "modules/orders/list_window.h"
#include "modules/serials/list_window.h"
#include "modules/service/list_window.h"
#include "modules/work/list_window.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace modulestest;

namespace {

class ZoznamyKlavesmi : public ModuleFixture {};

// The filter control under the label of that caption.
QWidget* filterNamed(framework::ListWindow& list, const QString& caption, QLabel** label)
{
    for (QLabel* l : list.pnlFilter->findChildren<QLabel*>()) {
        if (framework::PlainCaption(l->text()) == caption) {
            *label = l;
            return l->buddy();
        }
    }
    return nullptr;
}

bool focusIn(QWidget* w)
{
    QWidget* now = QApplication::focusWidget();
    return w && now && (now == w || w->isAncestorOf(now));
}

template <class W>
std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)> make()
{
    return [](fb::Database& db) { return std::make_unique<W>(db); };
}

TEST_F(ZoznamyKlavesmi, EveryFilterPanelIsReachedSetAndLeftForTheGridByKeys)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)> open;
        QString filter;  // the caption of its label
        QString typed;   // typed into it; empty: Space (a check box)
        int typedKey = 0;  // or this key (F5: today in a date)
    };
    const Case cases[] = {
        {"orders", make<TfrmEObjednavky>(), u"Popis"_s, u"oprava"_s},
        {"complaints, the daily overdue view", make<TfrmEReklamacie>(), u"Len po termíne"_s, {}},
        {"service, the daily overdue view", make<TfrmEServis>(), u"Len po termíne"_s, {}},
        {"serial numbers", make<TfrmEVyrobneCisla>(), u"Číslo"_s, u"MON"_s},
        {"mail book", make<TfrmEPosta>(), u"Popis obsahujúci text"_s, u"zmluva"_s},
        {"mail book, past shredding", make<TfrmEPosta>(), u"Po dátume skartácie"_s, {}},
        {"journal", make<TfrmEDennik>(), u"Popis obsahujúci text"_s, u"nájom"_s},
        {"work", make<TfrmEVykony>(), u"Od dátumu"_s, {}, Qt::Key_F5},
        {"discard proposal", make<TfrmEPostaVyradenie>(), u"Ku dňu"_s, u"31122020"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        std::unique_ptr<framework::ListWindow> list = c.open(db.db());
        activate(list.get());
        list->gr1->setFocus();
        const std::size_t before = list->ActiveFilterLines().size();

        key(Qt::Key_F);
        ASSERT_TRUE(list->pnlFilter->isAncestorOf(focused())) << "F: into the filters";
        QLabel* label = nullptr;
        QWidget* filter = filterNamed(*list, c.filter, &label);
        ASSERT_NE(filter, nullptr);
        const QString alt = framework::AltKeyOf(label->text());
        ASSERT_FALSE(alt.isEmpty()) << label->text().toStdString();
        key(alt.back().unicode(), Qt::AltModifier);
        ASSERT_TRUE(focusIn(filter)) << alt.toStdString();
        if (c.typedKey)
            key(c.typedKey);
        else if (c.typed.isEmpty())
            key(Qt::Key_Space);
        else
            type(c.typed);
        key(Qt::Key_Escape);

        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(list->gr1->hasFocus()) << "Esc in a filter: back to the grid";
        const std::vector<framework::FilterLine> lines = list->ActiveFilterLines();
        const QString sql = list->ibList->sql().join(u'\n');
        if (c.filter != u"Ku dňu"_s) {  // that one always holds a day; the day changed
            EXPECT_EQ(lines.size(), before + 1);
        }
        for (const framework::FilterLine& l : lines)
            EXPECT_TRUE(sql.contains(l.condition)) << "the query ran with " << l.condition.toStdString();
        EXPECT_TRUE(presenter.empty()) << texts().join(u'|').toStdString();

        // F1: every key the window offers, and no other of its table.
        QList<framework::KeyHelpRow> shown;
        expectModal([&](QDialog& help) {
            shown = qobject_cast<framework::TfrmKlavesy*>(&help)->Rows();
            help.reject();
        });
        key(Qt::Key_F1);
        QStringList listed;
        for (const auto& r : shown)
            listed << r.keys;
        for (const framework::ListKey& k : list->Keys()) {
            const bool offered = (!k.offered || k.offered()) && (!k.button || k.button->isVisible());
            EXPECT_EQ(listed.contains(framework::KeyNames(k.keys)), offered) << k.action.toStdString();
        }
        EXPECT_TRUE(listed.contains(alt)) << "the filter's Alt letter";

        key(Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible()) << "Esc in the grid closes";
    }
}

} // namespace

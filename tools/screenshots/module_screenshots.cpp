// Pictures of the address book and the orders with the demo data set, for
// the documentation. Written when VOVEZADUVA_SCREENSHOTS names a folder, e.g.
//   VOVEZADUVA_SCREENSHOTS=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb
//   xvfb-run -a -s "-screen 0 1280x900x24" build/bin/module_screenshots
// Without it nothing is written.
#include "controls/lookup_combo_box.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/orders/entry_form.h"
#include "modules/orders/list_window.h"
#include "core/settings_store.h"
#include "shell/backup_window.h"
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class Screenshots : public modulestest::ModuleFixture {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("VOVEZADUVA_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "set VOVEZADUVA_SCREENSHOTS to write the pictures";
        demodata::Counts counts;
        counts.addresses = 120;
        counts.orders = 300;
        demodata::fill(db.db(), counts);
    }

    void save(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
    }

    QString folder;
};

TEST_F(Screenshots, AddressBookAndItsForm)
{
    auto list = openList<TfrmCAdresar>();
    list->resize(900, 520);
    list->gr1->setFocus();
    list->gr1->CheckVisible();
    list->gr1->UnCheckAll();
    for (int i : {2, 3, 6}) {
        list->ibList->moveTo(i);
        list->gr1->CheckRow();
    }
    list->ibList->moveTo(4);
    save(*list, u"addresses.png"_s);

    expect<TfrmCAdresarPridaj>([this](TfrmCAdresarPridaj& f) {
        save(f, u"addresses_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, OrdersAndTheirForm)
{
    // Newest first, as most shops set it.
    ProgramSettings.OBJEDNAVKY_DESC = true;
    auto list = openList<TfrmEObjednavky>();
    ProgramSettings.OBJEDNAVKY_DESC = false;
    list->resize(1100, 620);
    list->Refresh();
    list->ibList->moveTo(3);
    save(*list, u"orders.png"_s);

    expect<TfrmEObjednavkyPridaj>([this](TfrmEObjednavkyPridaj& f) {
        save(f, u"orders_form.png"_s);
        f.done(mrCancel);
    });
    list->btnOpravClick();
}

TEST_F(Screenshots, BackupWindowAfterABackup)
{
    ProgramConfig.Database = db.path();
    ProgramConfig.UserName = u"SYSDBA"_s;
    ProgramConfig.Password = u"masterkey"_s;
    ProgramConfig.Backups = tempPath(u"Zalohy"_s);
    QDir().mkpath(ProgramConfig.Backups);
    fb::Database& main = db.db();
    TfrmZalohovanie w(shell::MainConnection{&main, [&main] { main.close(); }, [&main] { main.open(); }});
    activate(&w);
    QTest::keyClick(w.btnZalohuj, Qt::Key_Space);
    save(w, u"backup_window.png"_s);
}

} // namespace

// The database at the supported version that tests start from, made the way a
// real installation gets there: base schema, then the upgrade run of the
// program over the catalogue it carries.
#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "shell/kvo_unit.h"
#include "shell/upgrade_runner.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {
namespace {

// Collects what the run would have shown, for the failure text.
class CollectingPresenter : public MessagePresenter {
public:
    int show(const MessageRequest& request) override
    {
        lines << request.text;
        return request.defaultResult;
    }
    QStringList lines;
};

} // namespace

QString upgradedTemplateDatabase(const QString& baseTemplate)
{
    static QTemporaryDir dir;
    static const QString path = [&baseTemplate] {
        const QString p = dir.filePath(QStringLiteral("supported.fdb"));
        if (!QFile::copy(baseTemplate, p))
            throw std::runtime_error("cannot copy the base template");
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);

        CollectingPresenter presenter;
        MessagePresenter* previous = setMessagePresenter(&presenter);
        QStringList log;
        bool reached = false;
        try {
            fb::Database database;
            database.databaseName = p;
            database.params = loginParams();
            database.open();
            db::MemoryTable md;
            db::loadUpgradeCatalogue(md);
            shell::UpgradeRun run(database, md, [&log](const QString& line) { log << line; });
            reached = run.run(shell::SupportedVersion());
        } catch (...) {
            setMessagePresenter(previous);
            throw;
        }
        setMessagePresenter(previous);
        if (!reached)
            throw std::runtime_error(
                ("the upgrade of the test template failed:\n" + (log + presenter.lines).join(QLatin1Char('\n')))
                    .toStdString());
        return p;
    }();
    return path;
}

} // namespace testsupport

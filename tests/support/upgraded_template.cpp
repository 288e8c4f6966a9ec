// The database at the supported version that tests start from, made the way a
// real installation gets there: base schema, then the upgrade run of the
// program over the catalogue it carries. CTest starts every test in a process
// of its own, so the file is kept in the build folder under a name derived from
// the base schema and the catalogue, and built again only when they change.
#include "db/base_schema.h"
#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "core/messages.h"
#include "shell/upgrade_runner.h"
#include "tests/support/test_database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <unistd.h>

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

QString cacheFileName()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(db::baseSchemaScript().toUtf8());
    hash.addData(db::catalogueResource());
    // The version the template is brought to, which a build may change alone.
    hash.addData(QByteArray::number(shell::SupportedVersion()));
    const QString dir = QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT "/../test-templates");
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("supported-%1.fdb").arg(QString::fromLatin1(hash.result().toHex().left(16))));
}

void upgrade(const QString& path)
{
    CollectingPresenter presenter;
    MessagePresenter* previous = setMessagePresenter(&presenter);
    QStringList log;
    bool reached = false;
    try {
        fb::Database database;
        database.databaseName = path;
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
            ("the upgrade of the test template failed:\n" + (log + presenter.lines).join(QLatin1Char('\n'))).toStdString());
}

} // namespace

QString upgradedTemplateDatabase(const std::function<QString()>& baseTemplate)
{
    static const QString path = [&baseTemplate] {
        const QString cached = cacheFileName();
        if (QFile::exists(cached))
            return cached;
        // Built beside its final name and renamed in one step, so a test
        // process running at the same time never sees half a database.
        const QString building = cached + QStringLiteral(".%1.tmp").arg(getpid());
        QFile::remove(building);
        if (!QFile::copy(baseTemplate(), building))
            throw std::runtime_error("cannot copy the base template");
        QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
        try {
            upgrade(building);
        } catch (...) {
            QFile::remove(building);
            throw;
        }
        if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(cached).constData()) != 0) {
            QFile::remove(building);
            throw std::runtime_error("cannot keep the upgraded template");
        }
        return cached;
    }();
    return path;
}

} // namespace testsupport

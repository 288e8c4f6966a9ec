/*
 * Sets and reads the attachment's COMPUTER_NAME context variable in USER_SESSION. Both functions
 * reuse one query and leave it closed.
 */
#include "core/workstation.h"

#include "platform/fb/query.h"

void OznacPracovisko(fb::Query& ibs, const QString& computerName)
{
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("select rdb$set_context('USER_SESSION','COMPUTER_NAME',:COMPUTER_NAME)"),
                          QStringLiteral("from rdb$database")};
    ibs.setParam(QStringLiteral("COMPUTER_NAME"), computerName.left(50));
    ibs.execute();
    ibs.close();
}

QString MenoPracoviska(fb::Query& ibs)
{
    ibs.close();
    ibs.sql = QStringList{QStringLiteral("select historia_pocitac() from rdb$database")};
    ibs.execute();
    // No row gives an empty name.
    const QString name = ibs.eof() ? QString() : ibs.field(0).asString();
    ibs.close();
    return name;
}

#pragma once

// The name the database knows this workstation by for the rest of the
// attachment: its triggers write it beside every recorded change.

#include <QString>

namespace fb {
class Query;
}

// Names the attachment of ibs after the computer (cut to the 50 characters
// the history keeps), inside ibs's transaction.
void OznacPracovisko(fb::Query& ibs, const QString& computerName);

// The attachment's name as the database's triggers will read it.
QString MenoPracoviska(fb::Query& ibs);

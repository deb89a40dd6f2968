#pragma once
#include "data/db.h"

// The register of documents (query Qglowna): one line per document.
namespace Register {
// The seven lines of the register query, in order.
const QStringList& SqlLines();
QString Sql();
// The same query for the documents numbered from :NRDOK on.
QString SqlFrom();
// Reads the whole register in a short read of its own.
Rows Load(TDB& db);
// The register's lines of document nrDok and later.
Rows LoadFrom(TDB& db, int nrDok);
// The lines of the last `documents` documents (by number); *whole tells
// whether they are the whole register.
Rows LoadLast(TDB& db, int documents, bool* whole);
} // namespace Register

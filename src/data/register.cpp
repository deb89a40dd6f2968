/*
 * Builds the cash register query, one row per document grouped from DOKUMENT with its cost and
 * revenue names, and loads the whole register, the part from a given NRDOK, or the last so many
 * document numbers. The statement is kept as lines so SqlFrom can extend its WHERE line.
 */
#include "data/register.h"

namespace Register {

const QStringList& SqlLines() {
    static const QStringList lines = {
        QStringLiteral("SELECT DOKUMENT.DATA,DOKUMENT.NRDOK,SUM(DOKUMENT.PRZYCHOD)AS PRZYCHOD,"),
        QStringLiteral("SUM(DOKUMENT.ROZCHOD) AS ROZCHOD,DOKUMENT.NRPOZ,DOKUMENT.RODZAJDOK,DOKUMENT.NUMER,"),
        QStringLiteral("DOKUMENT.OPIS,MAX(DOKUMENT.NRRK) AS NRRK,MAX(KOSZTY.NAZWA) AS NAZWAK, MAX(PRZYCHODY.NAZWA) AS NAZWAP,"),
        QStringLiteral("MAX(DOKUMENT.POZOSTALESR) AS POZOSTALESR,MAX(OKRES) AS OKRES,MAX(NRKW) AS NRKW,MAX(KTO) AS KTO FROM DOKUMENT,KOSZTY,PRZYCHODY"),
        QStringLiteral(" WHERE DOKUMENT.RODZAJP=PRZYCHODY.ID_PRZYCHODY AND DOKUMENT.RODZAJK=KOSZTY.ID_KOSZTY"),
        QStringLiteral(" GROUP BY DOKUMENT.DATA,DOKUMENT.NRDOK,DOKUMENT.NRPOZ,DOKUMENT.RODZAJDOK,DOKUMENT.NUMER,DOKUMENT.OPIS"),
        QStringLiteral(" ORDER BY DOKUMENT.NRDOK, DOKUMENT.DATA"),
    };
    return lines;
}

QString Sql() { return SqlLines().join(QLatin1Char('\n')); }

QString SqlFrom() {
    QStringList lines = SqlLines();
    // Index 4 is the WHERE line, so the condition lands before GROUP BY.
    lines[4] += QStringLiteral(" AND DOKUMENT.NRDOK>=:NRDOK");
    return lines.join(QLatin1Char('\n'));
}

Rows Load(TDB& db) { return db.Select(Sql()); }

Rows LoadFrom(TDB& db, int nrDok) {
    return db.Select(SqlFrom(), {{QStringLiteral("NRDOK"), nrDok}});
}

Rows LoadLast(TDB& db, int documents, bool* whole) {
    // Two statements, so that each runs on its own index.
    const int first = db.Scalar(QStringLiteral("SELECT MIN(NRDOK) FROM DOKUMENT")).toInt();
    const int last = db.Scalar(QStringLiteral("SELECT MAX(NRDOK) FROM DOKUMENT")).toInt();
    // Counts numbers, not rows: with NRDOK 1 to 500 and documents 100, from is 401 and whole is
    // false; with documents 600, from is -99, whole is true and loading starts at 1.
    const int from = last - documents + 1;
    *whole = from <= first;
    return LoadFrom(db, qMax(from, first));
}

} // namespace Register

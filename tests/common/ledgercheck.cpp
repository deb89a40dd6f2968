/*
 * Checks the ledger's rules and returns the first one broken as text, or an empty string when all
 * hold. CheckLedger walks the documents in NRDOK order, starting from the counter and value stored
 * in STANP. The other helpers read the DOCID counter, one document's balance and the cash-report
 * numbers.
 */
#include "common/ledgercheck.h"

#include "data/db.h"

QString CheckLedger(TDB& db) {
    const Rows start = db.Select(QStringLiteral("SELECT LICZNIKSTART, WARTOSC FROM STANP"));
    int expectedNr = start.first().value(0).toInt();
    // Money is kept exact, in whole grosze: so is the recomputation (a float
    // one goes wrong by a grosz past 65 536 zł).
    const auto grosze = [](const QVariant& v) { return qRound64(v.toDouble() * 100); };
    qint64 balance = grosze(start.first().value(1));
    // The query gives one row per document. Column 8 counts the rows whose NRRK breaks the rule
    // for their kind, and MAX(POZOSTALESR) stands for the balance stored on the rows.
    const Rows docs = db.Select(QStringLiteral(
        "SELECT NRDOK, MIN(NRPOZ), MAX(NRPOZ), MIN(OKRES), SUM(PRZYCHOD), SUM(ROZCHOD), MAX(POZOSTALESR), "
        "MAX(RODZAJDOK), SUM(CASE WHEN RODZAJDOK='WB' AND NRRK IS NOT NULL THEN 1 "
        "WHEN RODZAJDOK<>'WB' AND NRRK IS NULL THEN 1 ELSE 0 END) "
        "FROM DOKUMENT GROUP BY NRDOK ORDER BY NRDOK"));
    int previousPoz = 0;
    int previousOkres = 0;
    for (const DbRow& d : docs) {
        const int nr = d.value(0).toInt();
        const QString where = QStringLiteral("document %1: ").arg(nr);
        if (nr != expectedNr)
            return where + QStringLiteral("expected number %1").arg(expectedNr);
        // MIN equals MAX only when every row of the document carries the same NRPOZ.
        if (d.value(1).toInt() != d.value(2).toInt())
            return where + QStringLiteral("rows differ in NRPOZ");
        const int poz = d.value(1).toInt();
        const int okres = d.value(3).toInt();
        if (previousPoz != 0) {
            // After a period change NRPOZ must jump by 4, otherwise by 1. For example, 7 in period
            // 1 must be followed by 11 in period 2. The first document is not checked, because
            // previousPoz is still 0.
            const int step = okres > previousOkres ? 4 : 1;
            if (poz != previousPoz + step)
                return where + QStringLiteral("NRPOZ %1 after %2 (period %3 after %4)")
                                   .arg(poz).arg(previousPoz).arg(okres).arg(previousOkres);
        }
        // Start 100.00 zł, income 20.50 and expense 5.25 give 11525 grosze, so the stored balance
        // must be 115.25.
        balance += grosze(d.value(4)) - grosze(d.value(5));
        const qint64 stored = grosze(d.value(6));
        if (stored != balance)
            return where + QStringLiteral("balance %1, expected %2").arg(stored / 100.0, 0, 'f', 2).arg(balance / 100.0, 0, 'f', 2);
        if (d.value(8).toInt() != 0)
            return where + QStringLiteral("NRRK missing on a KP/KW row or set on a WB row");
        previousPoz = poz;
        previousOkres = okres;
        ++expectedNr;
    }
    return QString();
}

QString CheckDocCounter(TDB& db) {
    const int docid = db.Scalar(QStringLiteral("SELECT DOCID FROM SYSCOUNT WHERE ID_SYSCOUNT='5'")).toInt();
    // MAX over no rows is null and becomes 0, so an empty ledger needs a DOCID of 0.
    const int maxRk = db.Scalar(QStringLiteral("SELECT MAX(NRRK) FROM DOKUMENT")).toInt();
    if (docid != maxRk)
        return QStringLiteral("DOCID %1, largest NRRK %2").arg(docid).arg(maxRk);
    return QString();
}

double DocumentBalance(TDB& db, int nrdok) {
    return db.Scalar(QStringLiteral("SELECT MAX(POZOSTALESR) FROM DOKUMENT WHERE NRDOK=:NR"),
                     {{QStringLiteral("NR"), nrdok}})
        .toDouble();
}

QList<int> CashReports(TDB& db) {
    QList<int> list;
    for (const DbRow& r : db.Select(QStringLiteral("SELECT NRRK FROM DOKUMENT ORDER BY NRDOK")))
        list << r.value(0).toInt();
    return list;
}

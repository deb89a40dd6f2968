#include "ledgergen.h"
#include "data/db.h"

#include <QDate>
#include <QRandomGenerator>


namespace {

struct Line {
    Money in;
    Money out;
    Money balance;
};

class Writer {
  public:
    explicit Writer(TDB& db) : q_(db.NewQuery()) {
        q_.prepare(QStringLiteral(
            "INSERT INTO DOKUMENT "
            "(DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,NUMER,OPIS,"
            "POZOSTALESR,OKRES,NRRK,KTO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    }
    void Add(const QDate& date, const Line& l, int nrdok, int nrpoz, const char* kind, int okres,
             int nrrk) {
        const bool wb = qstrcmp(kind, "WB") == 0;
        const QVariant values[] = {date,
                                   l.in.ToVariant(),
                                   l.out.ToVariant(),
                                   nrdok,
                                   nrpoz,
                                   l.in > Money() ? 2 : 1,
                                   l.out > Money() ? 2 : 1,
                                   QString::fromLatin1(kind),
                                   QString::number(nrdok),
                                   QStringLiteral("Dokument %1").arg(nrdok),
                                   l.balance.ToVariant(),
                                   okres,
                                   wb ? QVariant(QMetaType::fromType<int>()) : QVariant(nrrk),
                                   QStringLiteral("Rodzic")};
        for (int i = 0; i < 14; ++i)
            q_.bindValue(i, values[i]);
        q_.exec();
        ++rows_;
    }
    int Rows() const { return rows_; }

  private:
    DbQuery q_;
    int rows_ = 0;
};

Money After(Money prior, Money in, Money out) {
    return prior + in - out;
}

} // namespace

int GenerateLedger(TDB& db, int documents, int years, quint32 seed) {
    QRandomGenerator rnd(seed);
    const auto money = [&](int from, int to) {
        return Money::FromGrosze(from * 100 + rnd.bounded((to - from) * 100));
    };
    const int months = 12 * years;
    const QDate start(2010, 9, 1);
    db.BeginWork();
    db.Exec(
        QStringLiteral("INSERT INTO PRZYCHODY (NAZWA,POCZATEKPRZYCH,US) VALUES ('Składki',0,0)"));
    db.Exec(QStringLiteral("INSERT INTO KOSZTY (NAZWA,POCZATEKKOSZT,US) VALUES ('Wycieczki',0,0)"));
    db.Exec(QStringLiteral(
        "UPDATE STANP SET WARTOSC=2000,KASAWARTOSC=500,LICZNIKSTART=1,LICZNIKPOZ=2,NRK=1"));
    Writer w(db);
    Money balance = Money::FromGrosze(200000);
    int nrpoz = 1;
    int nrrk = 1;
    int nrdok = 0;
    for (int month = 0; month < months; ++month) {
        const QDate first = start.addMonths(month);
        const int count = documents * (month + 1) / months - nrdok;
        nrpoz += month > 0 ? 3 : 0; // a new period
        for (int i = 0; i < count; ++i) {
            ++nrdok;
            ++nrpoz;
            const QDate date = first.addDays(i * first.daysInMonth() / count);
            const int roll = rnd.bounded(100);
            if (roll < 55) { // KP, a quarter of them over two revenue categories
                Line a{money(10, 300), Money(), Money()};
                if (rnd.bounded(4) == 0) {
                    Line b{money(10, 200), Money(), Money()};
                    a.balance = After(balance, a.in, Money());
                    b.balance = balance = After(balance, a.in + b.in, Money());
                    w.Add(date, a, nrdok, nrpoz, "KP", month + 1, nrrk);
                    w.Add(date, b, nrdok, nrpoz, "KP", month + 1, nrrk);
                } else {
                    a.balance = balance = After(balance, a.in, Money());
                    w.Add(date, a, nrdok, nrpoz, "KP", month + 1, nrrk);
                }
            } else if (roll < 92) { // KW, never more than the funds
                const Money half = Money::FromGrosze(qMax<qint64>(0, balance.Grosze() / 2));
                Line a{Money(), qMin(money(10, 400), half), Money()};
                a.balance = balance = After(balance, Money(), a.out);
                w.Add(date, a, nrdok, nrpoz, "KW", month + 1, nrrk);
            } else { // WB: bank income and charges, closing the cash report
                Line a{money(100, 2000), money(1, 30), Money()};
                Line b{Money(), money(5, 50), Money()};
                const bool two = rnd.bounded(3) == 0;
                a.balance = b.balance = balance =
                    After(balance, a.in, a.out + (two ? b.out : Money()));
                w.Add(date, a, nrdok, nrpoz, "WB", month + 1, 0);
                if (two)
                    w.Add(date, b, nrdok, nrpoz, "WB", month + 1, 0);
                ++nrrk;
            }
        }
    }
    db.SetDocCounter(nrrk);
    db.CommitWork();
    return w.Rows();
}

/*
 * Builds DbError from either the program's own message or a Firebird status, then sorts it into a
 * few kinds: conflict, lost connection, no server and refused login. It also turns it into the
 * Polish sentence the treasurer sees. The Is… tests read the collected status codes, and fall back
 * to the SQLCODE or to the database's English text where codes alone cannot tell. PolishText tries
 * the kinds in a fixed order and returns the first sentence that fits. UserMessage joins that
 * sentence with the raw text.
 */
#include "data/dberror.h"

#include <ibase.h>

namespace {

// True as soon as any one of the given codes is among the error's status codes; an empty list
// gives false.
bool AnyOf(const DbError& e, std::initializer_list<qint64> codes) {
    for (qint64 c : codes)
        if (e.Has(c))
            return true;
    return false;
}

} // namespace

DbError::DbError(const QString& text, const QString& code)
    : std::runtime_error(text.toStdString()), text_(text), code_(code) {}

// An SQLCODE of 0 leaves Code() empty, so the SQLCODE fallback in IsConflict cannot match.
DbError::DbError(const QString& text, int sqlCode, const QVector<qint64>& codes)
    : std::runtime_error(text.toStdString()), text_(text),
      code_(sqlCode != 0 ? QString::number(sqlCode) : QString()), codes_(codes) {}

// Sets the SQLCODE, the status codes and the character together, so PolishText can name the
// character in its first branch.
DbError DbError::Unstorable(const QString& character) {
    DbError e(QStringLiteral("Cannot transliterate character between character sets"),
              QStringLiteral("-802"));
    e.codes_ = {isc_arith_except, isc_transliteration_failed};
    e.unstorable_ = character;
    return e;
}

bool DbError::IsConflict() const {
    // An error built from text alone has no codes, so only its SQLCODE is left to judge by:
    // DbError("x", "-901") counts as a conflict.
    if (!codes_.isEmpty()) // -901 and -913 stand for many other faults too
        return AnyOf(*this, {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout});
    return code_ == QLatin1String("-913") || code_ == QLatin1String("-901");
}

bool DbError::IsConnectionLost() const {
    // A plain network error counts as a broken connection only when it is not the "nothing
    // listens" case. This keeps a failed first connect from being reported as a lost connection.
    return AnyOf(*this, {isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                         isc_att_shutdown, isc_shutdown, isc_shutinprog}) ||
           (Has(isc_network_error) && !IsNoServer());
}

bool DbError::IsNoServer() const {
    // A value set through SetNoServer overrides every code and text test below.
    if (noServer_ >= 0)
        return noServer_ == 1;
    // "Unable to complete network request to host": nothing listens there,
    // or the name is unknown.
    return Has(isc_net_connect_err) || Has(isc_net_lookup_err) ||
           (Has(isc_network_error) && !AnyOf(*this, {isc_net_read_err, isc_net_write_err}) &&
            text_.contains(QLatin1String("Failed to establish a connection")));
}

bool DbError::IsLogin() const {
    return Has(isc_login);
}

// The order of the branches matters where kinds overlap. A lookup failure also satisfies
// IsNoServer, so it is tested first to get the more precise "host not found" sentence.
QString DbError::PolishText() const {
    // A message of the program's own (no status codes) is already Polish.
    if (codes_.isEmpty() && unstorable_.isEmpty() && code_ != QLatin1String("-802"))
        return QString();
    if (Has(isc_transliteration_failed) ||
        (code_ == QLatin1String("-802") && text_.contains(QLatin1String("transliterate")))) {
        // With no recorded character, the generic sentence below is used, which gives examples of
        // characters that cannot be stored.
        if (!unstorable_.isEmpty())
            return QStringLiteral("Tekst zawiera znak „%1”, którego baza danych nie potrafi "
                                  "zapisać. Usuń ten znak i zapisz ponownie.")
                .arg(unstorable_);
        return QStringLiteral("Tekst zawiera znak, którego baza danych nie potrafi zapisać "
                              "(na przykład „€” albo emotikonę). Usuń ten znak i zapisz ponownie.");
    }
    if (IsConflict())
        return QStringLiteral("Inne stanowisko właśnie zmienia te same dane. "
                              "Nic nie zostało zapisane; spróbuj ponownie za chwilę.");
    if (Has(isc_net_lookup_err) || text_.contains(QLatin1String("Failed to locate host")))
        return QStringLiteral("Nie znaleziono komputera o podanej nazwie serwera. Sprawdź nazwę "
                              "serwera (Administracja > Serwer) i połączenie z siecią.");
    if (IsNoServer())
        return QStringLiteral(
            "Serwer bazy danych nie odpowiada. Sprawdź, czy komputer z bazą "
            "jest włączony, czy działa na nim serwer Firebird i czy sieć działa.");
    if (IsConnectionLost())
        return QStringLiteral("Połączenie z bazą danych zostało przerwane. Ostatnia czynność "
                              "nie została zapisana; program połączy się ponownie, gdy baza "
                              "będzie dostępna.");
    if (IsLogin())
        return QStringLiteral("Serwer bazy danych odrzucił nazwę użytkownika albo hasło. Sprawdź "
                              "konto (klucze U i P w sekcji [SERWER] pliku stale.ini) albo "
                              "zapytaj administratora serwera.");
    if (Has(isc_no_priv))
        return QStringLiteral("Brak uprawnień do danych w bazie. Administrator serwera musi nadać "
                              "kontu programu uprawnienia do tabel.");
    if (text_.contains(QLatin1String("already opened with engine instance")) ||
        text_.contains(QLatin1String("lock manager")))
        return QStringLiteral("Plik bazy danych jest używany przez inny program na tym "
                              "komputerze. Zamknij go i spróbuj ponownie.");
    if (AnyOf(*this, {isc_io_error, isc_io_open_err}))
        return QStringLiteral("Nie można otworzyć pliku bazy danych ORVA.GDB: plik nie istnieje "
                              "albo brak uprawnień do niego.");
    if (AnyOf(*this, {isc_bad_db_format, isc_db_corrupt, isc_wrong_ods}))
        return QStringLiteral("Plik bazy danych jest uszkodzony albo nie jest bazą programu. "
                              "Odtwórz dane z kopii (program Dearchiwizacja).");
    if (AnyOf(*this, {isc_unique_key_violation, isc_no_dup}))
        return QStringLiteral("Taki zapis już istnieje w bazie danych.");
    // Arithmetic errors count only when the text mentions overflow, so other arithmetic faults
    // fall through to the empty result.
    if (AnyOf(*this, {isc_numeric_out_of_range}) ||
        (Has(isc_arith_except) && text_.contains(QLatin1String("overflow"))))
        return QStringLiteral("Liczba jest za duża, aby ją zapisać.");
    return QString();
}

// With no Polish sentence the raw text is shown alone. When both exist, the result is the
// sentence, a blank line, "Komunikat bazy danych: " and the database's text.
QString DbError::UserMessage() const {
    const QString polish = PolishText();
    if (polish.isEmpty())
        return text_;
    if (text_.isEmpty())
        return polish;
    return polish + QStringLiteral("\n\nKomunikat bazy danych: ") + text_;
}

/*
 * Reads the database account from the SERWER section of stale.ini, with U as user and P as
 * password. It refuses the file when it holds a password that any user of the computer can read.
 * Missing keys fall back to the administrator account. ToolEnvironment passes the result to the
 * command-line tools, and ProtectAccountFile restricts the file after it is written.
 */
#include "data/credentials.h"

#include "data/filemodes.h"

#include <QDir>
#include <QSettings>

namespace {
const char* const kDefaultUser = "SYSDBA";
const char* const kDefaultPassword = "qornubixe";

QString IniPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("stale.ini"));
}

bool HoldsPassword(const QString& ini) {
    return QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("SERWER/P"));
}
} // namespace

DbAccount ReadAccount(const QString& programDir, QString* error) {
    const QString ini = IniPath(programDir);
    error->clear();
    QSettings settings(ini, QSettings::IniFormat);
    DbAccount account{settings.value(QStringLiteral("SERWER/U")).toString().trimmed(),
                      settings.value(QStringLiteral("SERWER/P")).toString()};
    // The refusal returns an empty account. TDB's constructor keeps this error, and every Connect
    // then fails with it.
    if (settings.contains(QStringLiteral("SERWER/P")) && WorldReadable(ini)) {
        *error = QStringLiteral("Plik %1 zawiera hasło do bazy danych, a może go odczytać każdy "
                                "użytkownik tego komputera. Program nie połączy się z bazą danych, "
                                "dopóki dostęp do pliku nie zostanie ograniczony (np. poleceniem: "
                                "chmod 640 %1).")
                     .arg(QDir::toNativeSeparators(ini));
        return {};
    }
    // A missing or blank user falls back to the default. The password falls back only when the P
    // key is absent, so a present but empty P gives an empty password.
    if (account.user.isEmpty())
        account.user = QLatin1String(kDefaultUser);
    if (!settings.contains(QStringLiteral("SERWER/P")))
        account.password = QLatin1String(kDefaultPassword);
    return account;
}

QProcessEnvironment ToolEnvironment(const DbAccount& account) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), account.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), account.password);
    return env;
}

bool ProtectAccountFile(const QString& programDir) {
    const QString ini = IniPath(programDir);
    // A file without a password needs no restriction and counts as protected.
    return !HoldsPassword(ini) || RestrictFile(ini, 0640);
}

QString LoginRefusedMessage(const QString& server, const DbAccount& account) {
    return QStringLiteral("Serwer bazy danych „%1” nie przyjął konta „%2” albo jego hasła.\n"
                          "Sprawdź w pliku stale.ini, w sekcji [SERWER], nazwę konta (klucz U) i "
                          "hasło (klucz P); bez tych kluczy program łączy się kontem SYSDBA. "
                          "Administrator serwera może sprawdzić, czy to konto istnieje na serwerze "
                          "i czy ma prawa do tabel programu.")
        .arg(server, account.user);
}

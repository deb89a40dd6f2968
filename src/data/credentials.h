#pragma once
#include <QProcessEnvironment>
#include <QString>

// The database account of every connection and of the server's tools.
// stale.ini may name the council's own account in section SERWER (keys U
// and P beside S); without them the administrator's account the program
// has always used applies.
struct DbAccount {
    QString user;
    QString password;
};

// The account for the program in programDir. A stale.ini that holds a
// password and that every user of the computer may read is refused: the
// result is then empty and *error says why in Polish.
DbAccount ReadAccount(const QString& programDir, QString* error);

// The account as the environment of gbak, gfix or isql (ISC_USER,
// ISC_PASSWORD), so it never stands on a command line.
QProcessEnvironment ToolEnvironment(const DbAccount& account);

// Gives stale.ini mode 0640 (group of the program folder) when it holds a
// password; call after writing it. False when the mode could not be set.
bool ProtectAccountFile(const QString& programDir);

// What the treasurer is told when the server refuses the account.
QString LoginRefusedMessage(const QString& server, const DbAccount& account);

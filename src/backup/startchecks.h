#pragma once
#include <QDateTime>

class TMain;

// What the main window does at start beside opening the register: the
// check of a local database after an unclean end, the clean-end marker,
// and the reminder of an old or missing backup.

// Before the register opens: when the program last ended without closing
// the local database, validates the file and, on any finding, tells the
// treasurer and rebuilds it from a verified copy.
void CheckAfterUncleanEnd();
// Once the register shows: marks the local database as in use until the
// main window is destroyed (a normal end), and reminds of a due backup
// (the status bar's second panel; a question once a day).
void AfterRegisterOpened(TMain* main, const QDateTime& now = QDateTime::currentDateTime());
// Whether AfterRegisterOpened may ask about a due backup; the test windows
// turn it off so that only the tests of the reminder meet the question.
extern bool AskAboutDueBackup;
// The status bar's second panel: what it says when a backup is due.
void ShowBackupAge(TMain* main, const QDateTime& now = QDateTime::currentDateTime());

#pragma once
#include "data/dberror.h"
#include "data/dbrow.h"
#include "data/fb/fbclient.h"
#include "data/mainstate.h"
#include "data/money.h"
#include "data/userdialogs.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>

class TDB;

// A statement run in the action's transaction of a TDB, read row by row.
// Prepared statements are kept by the connection, so preparing the same
// text again costs nothing.
class DbQuery {
  public:
    DbQuery() = default;
    explicit DbQuery(TDB* db) : db_(db) {}
    DbQuery(DbQuery&&) = default;
    DbQuery& operator=(DbQuery&&) = default;

    // Throws DbError.
    void prepare(const QString& sql);
    // By name (with or without the colon) or by the position of a "?".
    void bindValue(const QString& name, const QVariant& value);
    void bindValue(int position, const QVariant& value);
    // Runs it in the action's transaction (started when none runs). Throws DbError.
    void exec();
    bool next();
    QVariant value(int i) const { return cursor_ ? cursor_->Values().value(i) : QVariant(); }
    bool isNull(int i) const { return value(i).isNull(); }
    DbRow row() const;
    quint64 numRowsAffected() const { return cursor_ ? cursor_->Affected() : 0; }

  private:
    TDB* db_ = nullptr;
    std::shared_ptr<Fb::Prepared> prep_;
    QVector<QVariant> params_;
    std::unique_ptr<Fb::Cursor> cursor_;
};

// The data module: one connection, one transaction at a time, and the
// operations every saving path uses. Each user action is one transaction:
// it commits whole through CommitWork or is rolled back whole.
class TDB {
  public:
    // programDir: the folder of the running program; stale.ini and (for a
    // local database) ORVA.GDB are looked for there.
    explicit TDB(const QString& programDir);
    ~TDB();
    TDB(const TDB&) = delete;
    TDB& operator=(const TDB&) = delete;

    // --- connection -------------------------------------------------------
    QString ServerName;
    const QString& ProgramDir() const { return programDir_; }
    // Server name from stale.ini (section SERWER, key S), "" when missing.
    static QString ReadServerName(const QString& programDir);
    static void WriteServerName(const QString& programDir, const QString& server);
    // "server:/folder/ORVA.GDB", or the plain path for a local database.
    static QString DatabaseName(const QString& server, const QString& programDir);
    // "localhost" or 127.0.0.1: the database beside the program on this computer.
    static bool IsLocalServer(const QString& server);
    QString DatabaseName() const { return DatabaseName(ServerName, programDir_); }
    // Opens the connection (closing any open one first). On failure returns
    // false and leaves the database's message in LastConnectError().
    bool Connect();
    void Disconnect();
    bool IsConnected() const;
    const QString& LastConnectError() const { return connectError_; }
    // Opens the connection if it is closed; throws DbError when it cannot.
    void EnsureConnected();
    // The name the open connection was made with ("" when closed).
    QString ConnectedName() const { return att_.Name(); }
    // The account every connection and the backup tool use when none is
    // configured.
    static QString UserName();
    static QString Password();
    // The account of this workstation's connections.
    const QString& User() const { return user_; }
    const QString& Pass() const { return password_; }
    void SetAccount(const QString& user, const QString& password);

    // --- transactions -----------------------------------------------------
    bool InTransaction() const { return att_.InTransaction(); }
    void BeginWork();  // starts the action's transaction when none runs
    bool CommitWork(); // false (and the message shown once) when it failed
    void RollbackWork();
    // Runs one user action: on a database error the action is rolled back
    // whole and the database's message shown. False when it failed. Work
    // the body did not commit is rolled back.
    bool RunAction(const std::function<void()>& body);
    // Runs body in one read-only transaction that sees the database as it
    // was when it began, so that what body reads in several statements
    // belongs together. Throws DbError.
    void ReadConsistent(const std::function<void()>& body);
    // Called after an action found the connection broken (the register
    // empties itself); the next action connects again.
    std::function<void()> OnConnectionLost;

    // --- statements -------------------------------------------------------
    // Runs a statement in the action's transaction (started when needed);
    // values are bound by name (without the colon). Throws DbError.
    DbQuery Exec(const QString& sql, const QVariantMap& params = {});
    // Runs a SELECT and reads every row. Outside an action it uses a short
    // transaction of its own, so nothing stays open afterwards.
    Rows Select(const QString& sql, const QVariantMap& params = {});
    // First column of the first row; an empty result or NULL gives null.
    QVariant Scalar(const QString& sql, const QVariantMap& params = {});
    // A fresh query on the connection, for statements prepared once and run
    // many times inside the current transaction.
    DbQuery NewQuery() { return DbQuery(this); }
    // Statements this connection has run so far (a test watches it).
    quint64 StatementCount() const { return executedBefore_ + att_.Executions(); }
    Fb::Attachment& Connection() { return att_; }

    // --- user dialogs and main-window state --------------------------------
    UserDialogs& Ui() const { return *ui_; }
    // A message for after the action's commit (at once when no action
    // runs), so that no workstation waits on this one's locks while the
    // treasurer reads it. Dropped when the action is rolled back.
    void ShowAfterCommit(const QString& caption, const QString& text, MsgIcon icon);
    void SetUi(UserDialogs* ui) { ui_ = ui ? ui : &console_; }
    const MainState& Main() const { return *main_; }
    void SetMainState(const MainState* state) { main_ = state ? state : &defaultMain_; }

    // --- money ----------------------------------------------------------
    // x rounded to 0.01, halves up; x is narrowed to single precision first.
    // Kept for the old single-precision figures; the ledger itself computes
    // in whole grosze (Money), which is the same wherever that is exact.
    static long double RoundMoney(float x);

    // --- ledger engine (numbering, period guard, walks, words) -------------
    // Numbers, period, cash report and prior funds of a new document; asks
    // the new-month question. False: write nothing.
    bool PrepareNextDocument(int month, int year);
    void SetDocCounter(int value);
    static QString SchoolYearLabel(int month, int year);
    // Serialises the taking of new numbers between workstations; the first
    // statement of every action that numbers or renumbers the ledger, called
    // before the action writes anything (it may roll back and begin again).
    // Throws DbError when another workstation keeps the ledger busy.
    void LockLedger();
    void ShiftNumbers(int afterNrDok, int shift);
    void RecomputeBalances(int afterNrDok, int back);
    void PropagateCashReport(int afterNrDok, int shift);
    void ResequenceAfterDelete(int deletedNrDok, int deletedWasWb, int shift, int back);
    bool CashOnHand(Money amount);
    // "dwa złote dwa grosze"; grosze beyond the second decimal are cut.
    // Throws std::invalid_argument for a negative amount or one of a
    // trillion złoty or more.
    QString AmountInWords(double amount) const;
    QStringList NumberWords; // 70 words, filled by the constructor

    // --- values of the document being saved --------------------------------
    int NextNrDok = 0;
    int NextNrPoz = 0;
    Money LastBalance;
    int CurrentOkres = 0;
    int CurrentNrRk = 0;
    int PreviousNrRk = 0;
    int NegativeCount = 0;

  private:
    struct Note {
        QString caption;
        QString text;
        MsgIcon icon;
    };

    void OpenWith(const QString& name);
    void WarnIfNegative();
    void Forget(const DbError& e);

    QString programDir_;
    QString connectError_;
    QString accountError_; // a stale.ini whose password every user can read
    QString user_;
    QString password_;
    Fb::Attachment att_;
    quint64 executedBefore_ = 0;
    ConsoleDialogs console_;
    UserDialogs* ui_ = &console_;
    MainState defaultMain_;
    const MainState* main_ = &defaultMain_;
    QVector<Note> afterCommit_;
};

// The one data module of the program.
extern TDB* DB;

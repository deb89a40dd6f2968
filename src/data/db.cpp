/*
 * TDB holds one attachment and the transaction rules of the program. Writes run in one transaction
 * opened by BeginWork and ended by CommitWork or RollbackWork. A read outside it opens and rolls
 * back its own read or snapshot transaction. RunAction rolls back whatever its body left
 * uncommitted and reports errors. Messages queued by ShowAfterCommit appear only after a
 * successful commit. DbQuery prepares and executes inside TDB's transaction, and a lost connection
 * drops the attachment so the next action reconnects.
 */
#include "data/db.h"
#include "data/credentials.h"
#include "data/words.h"

#include <QDir>
#include <QSettings>
#include <cmath>
#include <utility>

TDB* DB = nullptr;

namespace {
const char* const kUser = "SYSDBA";
const char* const kPassword = "qornubixe";
const char* const kDatabaseFile = "ORVA.GDB";

QString IniPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("stale.ini"));
}

bool IsThisComputer(const QString& server) {
    const QString s = server.trimmed().toLower();
    return s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1");
}
} // namespace

// Starts with the default account and replaces it only when stale.ini gave no account error.
// Otherwise Connect refuses with that error.
TDB::TDB(const QString& programDir)
    : programDir_(QDir(programDir).absolutePath()), user_(QLatin1String(kUser)),
      password_(QLatin1String(kPassword)) {
    ServerName = ReadServerName(programDir_);
    NumberWords = PolishNumberWords();
    const DbAccount account = ReadAccount(programDir_, &accountError_);
    if (accountError_.isEmpty())
        SetAccount(account.user, account.password);
}

TDB::~TDB() {
    Disconnect();
}

QString TDB::ReadServerName(const QString& programDir) {
    QSettings ini(IniPath(programDir), QSettings::IniFormat);
    return ini.value(QStringLiteral("SERWER/S"), QString()).toString();
}

void TDB::WriteServerName(const QString& programDir, const QString& server) {
    QSettings ini(IniPath(programDir), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SERWER/S"), server);
    ini.sync();
    // Restricts the file again after each write, as ProtectAccountFile asks.
    ProtectAccountFile(programDir);
}

// With server "srv" and folder /var/lib/orva this gives "srv:/var/lib/orva/ORVA.GDB". An empty or
// blank server gives the plain path.
QString TDB::DatabaseName(const QString& server, const QString& programDir) {
    const QString path = QDir(programDir).absoluteFilePath(QLatin1String(kDatabaseFile));
    const QString s = server.trimmed();
    if (s.isEmpty())
        return path;
    return s + QLatin1Char(':') + path;
}

bool TDB::IsLocalServer(const QString& server) {
    return IsThisComputer(server);
}

QString TDB::UserName() {
    return QLatin1String(kUser);
}
QString TDB::Password() {
    return QLatin1String(kPassword);
}

void TDB::SetAccount(const QString& user, const QString& password) {
    // An empty user resets both fields to the defaults and ignores the password given.
    user_ = user.isEmpty() ? QLatin1String(kUser) : user;
    password_ = user.isEmpty() ? QLatin1String(kPassword) : password;
}

bool TDB::IsConnected() const {
    return att_.IsAttached();
}

void TDB::OpenWith(const QString& name) {
    att_.Attach(name, user_, password_);
}

bool TDB::Connect() {
    Disconnect();
    connectError_.clear();
    if (!accountError_.isEmpty()) {
        connectError_ = accountError_;
        return false;
    }
    const auto refused = [this](const DbError& e) {
        if (!e.IsLogin())
            return e.UserMessage();
        // A login refusal is explained with the account in use. An empty server name is described
        // as this computer.
        return LoginRefusedMessage(ServerName.trimmed().isEmpty() ? QStringLiteral("ten komputer")
                                                                  : ServerName.trimmed(),
                                   DbAccount{user_, password_}) +
               QStringLiteral("\n\nKomunikat bazy danych: ") + e.Text();
    };
    try {
        OpenWith(DatabaseName());
        return true;
    } catch (const DbError& remote) {
        // A single computer is told to use "localhost": with no Firebird
        // server answering here, that means the database beside the
        // program. A server that answers but refuses is not bypassed.
        if (!IsThisComputer(ServerName) || !remote.IsNoServer()) {
            connectError_ = refused(remote);
            return false;
        }
        try {
            OpenWith(DatabaseName(QString(), programDir_));
            return true;
        } catch (const DbError& local) {
            connectError_ = refused(local);
        }
    }
    return false;
}

void TDB::Disconnect() {
    afterCommit_.clear();
    // Adds this attachment's executions to the running total before the attachment is dropped.
    executedBefore_ += att_.Executions();
    att_.Detach();
}

void TDB::EnsureConnected() {
    if (IsConnected())
        return;
    if (!Connect())
        throw DbError(connectError_);
}

void TDB::BeginWork() {
    if (att_.InTransaction())
        return;
    EnsureConnected();
    att_.Start(Fb::TxKind::Write);
}

bool TDB::CommitWork() {
    try {
        // Starts a transaction if none runs, so a commit with nothing begun still succeeds.
        BeginWork();
        att_.Commit();
        // The queue is taken and emptied before anything is shown, so the notes are shown once
        // even if a note triggers more work.
        const QVector<Note> notes = std::exchange(afterCommit_, {});
        for (const Note& n : notes)
            Ui().Show(n.caption, n.text, n.icon);
        return true;
    } catch (const DbError& e) {
        // Rolled back whole: nothing of the action stays, no lock is kept.
        RollbackWork();
        if (e.IsConnectionLost())
            Forget(e);
    }
    Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Błąd zapisu danych do bazy."), MsgIcon::None);
    return false;
}

void TDB::RollbackWork() {
    afterCommit_.clear();
    att_.Rollback();
}

// The connection broke: drop it, so that the next action connects anew.
void TDB::Forget(const DbError&) {
    Disconnect();
    if (OnConnectionLost)
        OnConnectionLost();
}

bool TDB::RunAction(const std::function<void()>& body) {
    try {
        body();
        // A body that committed leaves nothing here. A body that did not commit loses its writes.
        RollbackWork(); // whatever the body left uncommitted is not kept
        return true;
    } catch (const DbError& e) {
        RollbackWork();
        Ui().Show(QStringLiteral("Błąd"), e.UserMessage(), MsgIcon::Error);
        if (e.IsConnectionLost())
            Forget(e);
    } catch (const std::exception& e) {
        RollbackWork();
        Ui().Show(QStringLiteral("Błąd"), QString::fromLocal8Bit(e.what()), MsgIcon::Error);
    }
    return false;
}

void TDB::ReadConsistent(const std::function<void()>& body) {
    // Inside an action the reads share its transaction, so uncommitted changes are seen.
    if (att_.InTransaction()) { // inside an action: read what it sees
        body();
        return;
    }
    EnsureConnected();
    // A snapshot gives every read in body the same view of the data, even while other workstations
    // save.
    att_.Start(Fb::TxKind::Snapshot);
    try {
        body();
    } catch (...) {
        att_.Rollback();
        throw;
    }
    att_.Rollback(); // read only: nothing to keep
}

void TDB::ShowAfterCommit(const QString& caption, const QString& text, MsgIcon icon) {
    if (att_.InTransaction())
        afterCommit_.append({caption, text, icon});
    else
        Ui().Show(caption, text, icon);
}

DbQuery TDB::Exec(const QString& sql, const QVariantMap& params) {
    DbQuery q(this);
    q.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key(), it.value());
    q.exec();
    return q;
}

Rows TDB::Select(const QString& sql, const QVariantMap& params) {
    // Only a transaction opened here is rolled back here. Inside an action the rows come from, and
    // stay in, its transaction.
    const bool own = !att_.InTransaction();
    Rows rows;
    try {
        if (own) {
            EnsureConnected();
            att_.Start(Fb::TxKind::Read);
        }
        DbQuery q = Exec(sql, params);
        while (q.next())
            rows.append(q.row());
    } catch (...) {
        if (own)
            att_.Rollback();
        throw;
    }
    if (own)
        att_.Rollback(); // read only: nothing to keep, nothing left open
    return rows;
}

QVariant TDB::Scalar(const QString& sql, const QVariantMap& params) {
    const Rows rows = Select(sql, params);
    // No row, or a row without columns, gives a null QVariant.
    if (rows.isEmpty() || rows.first().isEmpty())
        return QVariant();
    return rows.first().value(0);
}

// --- DbQuery ---------------------------------------------------------------

void DbQuery::prepare(const QString& sql) {
    // The old cursor goes before the statement is replaced. Parameters start as null QVariants,
    // one per position.
    cursor_.reset();
    db_->BeginWork(); // statements are prepared inside the transaction
    prep_ = db_->Connection().Prepare(sql);
    params_ = QVector<QVariant>(prep_->ParamCount());
}

void DbQuery::bindValue(const QString& name, const QVariant& value) {
    // A name used at several places in the statement gets the value at each of them.
    for (int at : prep_->PositionsOf(name))
        params_[at] = value;
}

void DbQuery::bindValue(int position, const QVariant& value) {
    // Positions outside the statement's parameters are ignored.
    if (position >= 0 && position < params_.size())
        params_[position] = value;
}

void DbQuery::exec() {
    cursor_.reset();
    db_->BeginWork();
    cursor_ = db_->Connection().Execute(prep_, params_);
}

bool DbQuery::next() {
    // False before exec, or when no cursor was made.
    return cursor_ && cursor_->Next();
}

DbRow DbQuery::row() const {
    return cursor_ ? DbRow(prep_->SharedColumns(), cursor_->Values()) : DbRow();
}

// Rounds to cents with halves going up, computed from the float's exact value. 1.005f is stored as
// 1.00499999…, so a = 100.4999… and the result is 1.00. For -0.125, a = -12.5, floor gives -13,
// the remainder is 0.5, and ceil gives -0.12.
long double TDB::RoundMoney(float x) {
    const long double a = 100.0L * static_cast<long double>(x);
    const long double f = std::floor(a);
    if (a - f < 0.5L)
        return f * 0.01L;
    return std::ceil(a) * 0.01L;
}

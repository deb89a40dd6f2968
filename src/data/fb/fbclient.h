#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// A thin layer over Firebird's object API: one attachment, its one
// transaction at a time, and statements prepared with their metadata.
// Values travel as QVariant; NUMERIC columns are read as exact scaled
// integers, texts as ISO 8859-2. Every failure is thrown as DbError with
// Firebird's status codes.
namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
class IResultSet;
} // namespace Firebird

namespace Fb {

// How a transaction isolates itself from other workstations.
enum class TxKind {
    Write,    // read committed, record version, no wait
    Read,     // the same, read only
    Snapshot, // one consistent picture of the database, read only
};

class Attachment;

// A statement prepared on an attachment. The SQL may name its parameters
// (":NAME") or use "?"; names are matched without regard to case.
class Prepared {
  public:
    ~Prepared();
    int ParamCount() const { return names_.size(); }
    // The placeholder positions that carry this name.
    QVector<int> PositionsOf(const QString& name) const;
    const QStringList& Columns() const { return columns_; }
    const std::shared_ptr<const QStringList>& SharedColumns() const { return shared_; }
    bool HasCursor() const { return hasCursor_; }
    bool IsDdl() const { return ddl_; }

  private:
    friend class Attachment;
    friend class Cursor;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    QStringList names_; // per placeholder; empty for "?"
    QStringList columns_;
    std::shared_ptr<const QStringList> shared_;
    QVector<unsigned> types_, offsets_, nullOffsets_, lengths_, charsets_;
    QVector<int> scales_, subTypes_;
    unsigned outLength_ = 0;
    bool hasCursor_ = false;
    bool ddl_ = false;
};

// The rows of one execution. A statement without a cursor that returns
// values (INSERT ... RETURNING, EXECUTE PROCEDURE) gives its one row.
class Cursor {
  public:
    ~Cursor();
    bool Next();
    const QVector<QVariant>& Values() const { return values_; }
    quint64 Affected() const { return affected_; }

  private:
    friend class Attachment;
    void Decode();
    Attachment* att_ = nullptr;
    std::shared_ptr<Prepared> prep_;
    Firebird::IResultSet* rs_ = nullptr;
    QByteArray buffer_;
    QVector<QVariant> values_;
    bool single_ = false; // one row already in buffer_
    bool done_ = false;
    quint64 affected_ = 0;
};

class Attachment {
  public:
    Attachment();
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Connects as user with the ISO8859_2 character set. providers, when
    // given, limits how a plain path is opened ("Engine12": only this
    // process's own engine). Throws DbError.
    void Attach(const QString& name, const QString& user, const QString& password,
                const QString& providers = QString());
    // Rolls back a running transaction and lets go of the database; when
    // the connection is already broken, only forgets it.
    void Detach();
    bool IsAttached() const { return att_ != nullptr; }
    const QString& Name() const { return name_; }

    void Start(TxKind kind);
    bool InTransaction() const { return tra_ != nullptr; }
    void Commit();
    // Never throws: a transaction that cannot be rolled back (the
    // connection is gone) is dropped.
    void Rollback();

    // Prepared statements are kept for the life of the attachment.
    std::shared_ptr<Prepared> Prepare(const QString& sql);
    // Runs the statement in the current transaction.
    std::unique_ptr<Cursor> Execute(const std::shared_ptr<Prepared>& prep,
                                    const QVector<QVariant>& params);

    // Statements executed and prepared on this attachment so far.
    quint64 Executions() const { return executions_; }
    quint64 Preparations() const { return preparations_; }

    // Translates ":NAME" placeholders into "?", outside string literals,
    // quoted names and comments. Exposed for tests.
    static QString Positional(const QString& sql, QStringList* names);

  private:
    friend class Cursor;
    QVariant ReadBlob(const void* id, bool text);

    Firebird::IAttachment* att_ = nullptr;
    Firebird::ITransaction* tra_ = nullptr;
    QString name_;
    QHash<QString, std::shared_ptr<Prepared>> cache_;
    quint64 executions_ = 0;
    quint64 preparations_ = 0;
};

} // namespace Fb

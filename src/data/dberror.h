#pragma once
#include <QString>
#include <QVector>
#include <stdexcept>

// A failed statement or connection; carries the database's own message and
// Firebird's status codes. Thrown inside an action and caught where the
// action began, which rolls it back.
class DbError : public std::runtime_error {
  public:
    DbError(const QString& text, const QString& code = QString());
    // From Firebird's status: every error code of the vector and the SQLCODE.
    DbError(const QString& text, int sqlCode, const QVector<qint64>& codes);
    // A text with a character the database cannot store.
    static DbError Unstorable(const QString& character);

    const QString& Text() const { return text_; }
    const QString& Code() const { return code_; } // SQLCODE as text, e.g. "-913"
    const QVector<qint64>& Codes() const { return codes_; }
    bool Has(qint64 code) const { return codes_.contains(code); }
    // Another workstation holds the row (lock, update conflict, deadlock).
    bool IsConflict() const;
    // The connection is gone: the server stopped, the network broke.
    bool IsConnectionLost() const;
    // No server answers at the address (nothing listens, host unknown).
    bool IsNoServer() const;
    // Set where the connection failed: nothing listens at the address.
    void SetNoServer(bool v) { noServer_ = v ? 1 : 0; }
    // The server refused the account or the password.
    bool IsLogin() const;
    // What the treasurer is shown: a Polish sentence, then the database's
    // own text as a detail.
    QString UserMessage() const;
    // The Polish sentence alone ("" when none fits).
    QString PolishText() const;

  private:
    QString text_;
    QString code_;
    QVector<qint64> codes_;
    QString unstorable_;
    int noServer_ = -1; // -1: judge by the codes
};

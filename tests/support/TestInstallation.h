#pragma once
// A real installation in a temporary folder, with its private Firebird
// server on a free loopback port; the server stops with the object.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Connection;

class TestInstallation {
public:
    enum Content { Empty, Demo };
    explicit TestInstallation(Content content = Empty, bool startServer = true);
    ~TestInstallation();

    QString folder() const;        // with its closing separator
    QString serverAddress() const; // 127.0.0.1/<port>
    int port() const;

    // A fresh attachment to the main database through the server.
    std::unique_ptr<Connection> connect() const;

    // The empty installation every case of this test program shares: made at
    // first use, its server stopped when the program's tests are over.
    static TestInstallation &shared();

    // Back to what creation left: the settings file with its first content,
    // no client-location file, and the tables the cases fill emptied.
    void reset() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_settings;
};

// First value of the first row of sql on db, as a QVariant (fails the test on error).
class QVariant;
QVariant scalar(Connection &db, const QString &sql);

#pragma once
// A real installation in a temporary folder, with its private Firebird
// server on a free loopback port; the server stops with the object.
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Connection;

class TestInstallation {
public:
    enum Content { Empty, Demo };
    explicit TestInstallation(Content content = Empty, bool startServer = true);
    ~TestInstallation();

    QString folder() const;          // with its closing separator
    QString serverAddress() const;   // 127.0.0.1/<port>
    int port() const;

    // A fresh attachment to the main database through the server.
    std::unique_ptr<Connection> connect() const;

private:
    QTemporaryDir m_dir;
};

// First value of the first row of sql on db, as a QVariant (fails the test on error).
class QVariant;
QVariant scalar(Connection &db, const QString &sql);

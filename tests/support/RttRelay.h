#pragma once
// tools/rtt-relay.py between a workstation and a server on loopback: it
// delays each packet by oneWayMs and counts the round trips. The test
// programs and the benchmark count what an action costs over a slow link.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class RttRelay {
public:
    // serverAddress as the program takes it ("127.0.0.1/3051").
    RttRelay(const QString &script, const QString &serverAddress, int oneWayMs)
    {
        const quint16 port = freePort();
        if (port == 0)
            return;
        m_stats = m_dir.filePath(QStringLiteral("trips.txt"));
        m_process.start(QStringLiteral("python3"), {script, QString::number(port),
                                                    serverAddress.section(QLatin1Char('/'), 1),
                                                    QString::number(oneWayMs), m_stats});
        if (!m_process.waitForStarted())
            return;
        // Listening once it accepts a connection.
        const QDeadlineTimer limit(10000);
        while (!accepts(port)) {
            if (limit.hasExpired())
                return;
            QThread::msleep(20);
        }
        address = QStringLiteral("127.0.0.1/%1").arg(port);
    }
    ~RttRelay()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool started() const { return !address.isEmpty(); }
    // Round trips counted since the relay started.
    int trips() const
    {
        QFile f(m_stats);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toInt() : 0;
    }
    QString address; // where a workstation connects instead of the server

private:
    // A loopback port free now: the relay takes it next.
    static quint16 freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        quint16 port = 0;
        if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &size) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    static bool accepts(quint16 port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_stats;
    QProcess m_process;
};

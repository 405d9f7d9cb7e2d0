#pragma once

#include <httplib.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <mutex>
#include <thread>

// A second server in front of the reference server, for the cases the
// reference server never produces: redirects, failing, stalling or
// trickling downloads, a server that never answers or trickles its answer,
// a reply too large to take, and a reply whose paths leave the
// installation. It records every request body it is posted.
class UpgradeRelay {
public:
    UpgradeRelay(int upstreamPort, const std::string &privateKeyHex);
    ~UpgradeRelay();

    int port() const { return m_port; }
    QString url(const char *path) const;

    // Downloads of these paths answer 404.
    void setFailingPaths(const QSet<QString> &paths);
    // Downloads of these paths send nothing for five seconds.
    void setStallingPaths(const QSet<QString> &paths);
    // Downloads of these paths send the file one byte a second.
    void setTricklingPaths(const QSet<QString> &paths);
    // Downloads of these paths get this status, body and (when not empty)
    // Location instead of the file.
    struct Answer {
        int status = 200;
        std::string location;
        std::string body;
    };
    void setAnswers(const QMap<QString, Answer> &answers);
    // The address of a file on the reference server itself.
    QString upstreamFileUrl(const QString &path) const;
    // The paths listed by the forged reply of "/forged".
    void setForgedPaths(const QStringList &paths);
    QList<QByteArray> postedBodies();
    void clear();

private:
    void forward(const httplib::Request &request, httplib::Response &response);
    void forge(const httplib::Request &request, httplib::Response &response);
    // The reference server's answer with `padding` blanks after it.
    void pad(const httplib::Request &request, httplib::Response &response, size_t padding);

    httplib::Server m_server;
    std::thread m_thread;
    int m_upstreamPort;
    int m_port = 0;
    std::string m_privateKeyHex;
    std::mutex m_mutex;
    QSet<QString> m_failing;
    QSet<QString> m_stalling;
    QSet<QString> m_trickling;
    QMap<QString, Answer> m_answers;
    QStringList m_forged;
    QList<QByteArray> m_bodies;
};

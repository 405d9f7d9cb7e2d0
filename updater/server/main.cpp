// The reference upgrade server: answers the updater's exchange and serves
// the files of one release folder.
#include "GuardedServer.h"
#include "ReleaseCatalogue.h"
#include "ServerKeys.h"
#include "UpgradeService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <memory>

using namespace upgrade_server;

namespace {

using std::chrono::milliseconds;

// A request is a few hundred bytes: ten seconds is plenty on any link, and
// no client can hold a worker longer than that (plus the idle wait) without
// finishing one. Unfinished requests may hold at most half the workers, and
// one address at most eight of them.
constexpr int kWorkers = 64;
// The last pair is the limit on unfinished requests: 8 per address and 64 / 2 = 32 in total.
const GuardedServer::Limits kLimits = {milliseconds(10000), milliseconds(5000), milliseconds(5000), {8, kWorkers / 2}};

QString readText(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    // Trimming drops the trailing newline that writeText adds. A missing file gives ok false and
    // an empty string.
    return ok ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

bool writeText(const QString &path, const std::string &text)
{
    QFile file(path);
    // Truncate replaces an existing file entirely. Success needs the whole text plus its newline
    // written, so a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(QByteArray::fromStdString(text + "\n")) == qint64(text.size() + 1);
}

int makeKey(const QString &privateFile, const QString &publicFile)
{
    std::string privateHex, publicHex;
    ServerKeys::generateKeyPair(privateHex, publicHex);
    if (!writeText(privateFile, privateHex) || !writeText(publicFile, publicHex)) {
        std::fprintf(stderr, "upgrade-server: cannot write the key files\n");
        return 1;
    }
    // The private key is limited to its owner. The public key hex is printed so it can be built
    // into the updater.
    QFile::setPermissions(privateFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("%s\n", publicHex.c_str());
    return 0;
}

// Streams a file in pieces so that large files never sit in memory whole.
void serveFile(const QString &path, httplib::Response &response)
{
    // The stream is held by a shared_ptr copied into the provider lambda, which httplib calls
    // after this handler returns; the copy keeps the file open until the response ends.
    auto stream = std::make_shared<std::ifstream>(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!*stream) {
        response.status = 404;
        return;
    }
    // The declared content length is the file's size at this moment, and the provider is asked for
    // ranges within it.
    const size_t size = size_t(QFileInfo(path).size());
    response.set_content_provider(size, "application/octet-stream",
                                  [stream](size_t offset, size_t length, httplib::DataSink &sink) {
                                      char buffer[65536];
                                      // Seeking to each offset keeps every call independent. At
                                      // most 64 KiB is read per call, so a 200 KiB file needs at
                                      // least four calls.
                                      stream->seekg(std::streamoff(offset));
                                      const size_t wanted = std::min(length, sizeof buffer);
                                      stream->read(buffer, std::streamsize(wanted));
                                      const std::streamsize got = stream->gcount();
                                      // Returning false when nothing was read or the sink refused
                                      // the data tells httplib to end the transfer.
                                      return got > 0 && sink.write(buffer, size_t(got));
                                  });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference upgrade server for the updater."));
    parser.addHelpOption();
    const QCommandLineOption makeKeyOption(QStringLiteral("make-key"),
                                           QStringLiteral("Write a new key pair: <private file>,<public file>."),
                                           QStringLiteral("files"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Private key file (hex)."),
                                       QStringLiteral("file"));
    const QCommandLineOption releaseOption(QStringLiteral("release"), QStringLiteral("Release folder to offer."),
                                           QStringLiteral("folder"));
    const QCommandLineOption tokensOption(QStringLiteral("tokens"), QStringLiteral("Accepted tokens, one per line."),
                                          QStringLiteral("file"));
    const QCommandLineOption versionsOption(QStringLiteral("versions"),
                                            QStringLiteral("File versions, \"<path> <version>\" per line."),
                                            QStringLiteral("file"));
    const QCommandLineOption defaultVersionOption(QStringLiteral("default-version"),
                                                  QStringLiteral("Version of unlisted files."),
                                                  QStringLiteral("version"), QStringLiteral("1.0.0"));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("0.0.0.0"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("8094"));
    const QCommandLineOption downloadUrlOption(
        QStringLiteral("download-url"), QStringLiteral("Base address of the files given to clients."),
        QStringLiteral("url"));
    parser.addOptions({makeKeyOption, keyOption, releaseOption, tokensOption, versionsOption, defaultVersionOption,
                       hostOption, portOption, downloadUrlOption});
    parser.process(app);

    // --make-key runs alone, before the serving options are checked. "a.key,a.pub" splits into two
    // names, and any other count shows help and exits with code 2.
    if (parser.isSet(makeKeyOption)) {
        const QStringList files = parser.value(makeKeyOption).split(QLatin1Char(','));
        if (files.size() != 2)
            parser.showHelp(2);
        return makeKey(files.at(0), files.at(1));
    }
    // Serving needs the key, the release folder and the token list. The other options have
    // defaults or may be left out.
    if (!parser.isSet(keyOption) || !parser.isSet(releaseOption) || !parser.isSet(tokensOption))
        parser.showHelp(2);

    bool ok = false;
    const std::string privateKeyHex = readText(parser.value(keyOption), ok).toStdString();
    // publicKeyOf is used as a parse check, so a damaged key file stops start-up instead of making
    // every exchange answer 400.
    if (!ok || ServerKeys::publicKeyOf(privateKeyHex).empty()) {
        std::fprintf(stderr, "upgrade-server: cannot read the private key\n");
        return 1;
    }
    const QSet<QString> tokens = UpgradeService::readTokens(parser.value(tokensOption), ok);
    if (!ok) {
        std::fprintf(stderr, "upgrade-server: cannot read the token list\n");
        return 1;
    }
    QMap<QString, QString> versions;
    if (parser.isSet(versionsOption)) {
        versions = ReleaseCatalogue::readVersionList(parser.value(versionsOption), ok);
        if (!ok) {
            std::fprintf(stderr, "upgrade-server: cannot read the version list\n");
            return 1;
        }
    }
    // A missing or non-folder release path stops start-up with exit code 1 before the catalogue is
    // built.
    if (!QFileInfo(parser.value(releaseOption)).isDir()) {
        std::fprintf(stderr, "upgrade-server: no release folder\n");
        return 1;
    }
    const ReleaseCatalogue catalogue(parser.value(releaseOption), versions, parser.value(defaultVersionOption));
    // The service gets its own catalogue copy, while the /files handler uses this local one. Both
    // live until main returns, so the handlers may capture them by reference.
    const UpgradeService service(privateKeyHex, tokens, catalogue);
    const QString fixedDownloadUrl = parser.value(downloadUrlOption);

    GuardedServer server(kLimits);
    // Enough workers for many clients at once; each exchange is short.
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Clients that hold their connection open are not cut off every few
    // requests (a cut races with the client's next request).
    server.set_keep_alive_max_count(1000);
    // A request is a few hundred bytes; nobody makes the server hold more.
    server.set_payload_max_length(64 * 1024);
    server.Post("/api/upgrade", [&](const httplib::Request &request, httplib::Response &response) {
        const QString downloadUrl = fixedDownloadUrl.isEmpty()
                                        ? QStringLiteral("http://%1/files")
                                              .arg(QString::fromStdString(request.get_header_value("Host")))
                                        : fixedDownloadUrl;
        const UpgradeService::Answer answer = service.exchange(request.body, downloadUrl);
        response.status = answer.status;
        // The status is exchange's own: 400 for an unreadable request, otherwise 200, even when
        // the token was refused.
        response.set_content(answer.body, "text/plain");
    });
    server.Get("/files/(.+)", [&](const httplib::Request &request, httplib::Response &response) {
        // matches[1] is the text after "/files/". resolve gives an empty string for anything
        // outside the release folder, and that becomes 404.
        const QString path = catalogue.resolve(QString::fromStdString(request.matches[1].str()));
        if (path.isEmpty()) {
            response.status = 404;
            return;
        }
        serveFile(path, response);
    });

    // The library listens with a short queue; many clients connecting at
    // once overflow it. Keep the listening socket to lengthen it after binding.
    socket_t listening = INVALID_SOCKET;
    // The callback receives the socket created for binding, so listening keeps its handle. The
    // library's default options are applied first so they still hold.
    server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });

    const std::string host = parser.value(hostOption).toStdString();
    int port = parser.value(portOption).toInt();
    // Port 0 lets the library pick a free port and returns the one chosen, or a non-positive value
    // on failure. A fixed port that cannot be bound becomes -1, so both failures meet the check
    // below.
    if (port == 0) {
        port = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "upgrade-server: cannot listen on %s\n", host.c_str());
        return 1;
    }
    // Calling listen again on the bound socket raises its backlog to the system maximum before
    // accepting starts.
    if (listening != INVALID_SOCKET)
        ::listen(listening, SOMAXCONN);
    std::printf("listening on %s:%d\n", host.c_str(), port);
    // Flushing shows the line at once even when stdout is a pipe, for example to a script waiting
    // for the chosen port.
    std::fflush(stdout);
    // listen_after_bind serves until the server stops, and a false result becomes exit code 1.
    return server.listen_after_bind() ? 0 : 1;
}

/*
 * Runs two command-line jobs. The serving job checks its options, reads the whole file into
 * memory, connects a printer to the server's events, adds the routes, reserves a port and then
 * polls a flag that the signal handler sets. One mutex covers the event printer and the port line,
 * as both write to out. The other job prints a validator's answer for one host name. Exit code 2
 * stands for bad options or input, 1 for a server that could not run.
 */
#include <Host/ServeJob.h>

#include <Wirely/ServerEventDescs.h>
#include <Wirely/TopLevelDomainValidator.h>
#include <Wirely/HttpServer.h>

#include <Core/EventHistory.h>
#include <Core/MessageLine.h>

#include <Host/InputFile.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <csignal>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace JXV::Host {

namespace {

// The preview's own range.
constexpr int kDefaultFirstPort = 60100;
constexpr int kDefaultLastPort = 60120;
// Content beyond this is refused rather than read into memory.
constexpr qint64 kMaxContentBytes = qint64(1) << 31;

// A signal handler may write this type while the polling loop reads it.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) { g_stopRequested = 1; }

// "A-B": two port numbers, the first not above the second.
std::optional<std::pair<int, int>> parsePorts(const std::string& text)
{
    // Splits at the first dash. A dash in first or last place leaves one side empty, so "-90" and
    // "80-" are refused.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const int first = std::stoi(text.substr(0, dash), &used);
        // stoi stops at the first character it cannot use, so the count must reach the dash:
        // "80x-90" gives used 2 but dash 3.
        if (used != dash)
            return std::nullopt;
        const std::string rest = text.substr(dash + 1);
        const int last = std::stoi(rest, &used);
        if (used != rest.size())
            return std::nullopt;
        // Together these bound both ports, since last is at least first. "80--90" reads last as
        // -90 and fails on the order.
        if (first < 1 || last > 65535 || first > last)
            return std::nullopt;
        return std::pair{first, last};
    } catch (const std::exception&) {
        // stoi throws for text without a number and for one too large for int; both count as a
        // malformed range.
        return std::nullopt;
    }
}

// scheme://host[:port] with http or https, nothing after it.
bool isWebOrigin(const std::string& text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    // Even a closing slash counts as a path, so an origin ending in one is refused.
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery() &&
           !url.hasFragment();
}

} // namespace

int runServeJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    const auto file = commandLine.value("-serve");
    const auto origin = commandLine.value("-origin");
    if (!file || !origin) {
        MessageLine(err) << "-serve needs a file and -origin an origin";
        return 2;
    }
    if (!isWebOrigin(*origin)) {
        MessageLine(err)
            << "The option -origin needs a web origin such as https://example.org or http://localhost:8080, not '"
            << *origin << "'";
        return 2;
    }
    std::pair<int, int> ports{kDefaultFirstPort, kDefaultLastPort};
    if (const auto range = commandLine.value("-ports")) {
        const auto parsed = parsePorts(*range);
        if (!parsed) {
            MessageLine(err)
                << "The option -ports needs a range A-B of ports from 1 to 65535, such as 60100-60120, not '" << *range
                << "'";
            return 2;
        }
        ports = *parsed;
    }
    // An empty file is served as it is.
    const QString name = QString::fromStdString(*file);
    if (const auto problem = inputFileProblem(name); problem && !(QFileInfo(name).isFile() && QFileInfo(name).size() == 0)) {
        MessageLine(err) << cannotRead(name, *problem);
        return 2;
    }
    QFile input(name);
    // The size is tested only once the file is open, so isOpen() below tells the two failures
    // apart. Exactly 2 GiB still passes.
    if (!input.open(QIODevice::ReadOnly) || input.size() > kMaxContentBytes) {
        MessageLine(err)
            << cannotRead(name, input.isOpen() ? "the file is larger than 2 GiB" : input.errorString().toStdString());
        return 2;
    }
    const auto content = std::make_shared<QByteArray>(input.readAll());

    // Declared outside the server's block, with print, so both outlive the server whose events use
    // them.
    std::mutex printing;
    const auto print = [&out, &printing](const EventHistory::EventPtr& event) {
        const std::lock_guard lock(printing);
        // The cast is to a reference, so an event of another family would throw std::bad_cast.
        // std::endl flushes each line for a reader at a pipe.
        out << event->type() << ": "
            << escapeControlCharacters(dynamic_cast<const network::AbstractNetworkEventDesc&>(*event).details().toStdString())
            << std::endl;
    };
    {
        network::HttpServer server("velmora-host", *origin);
        // Connected before the routes are added, so events raised while setting up are printed
        // too.
        const auto connection = server.eventHistory().eventAddedSignal().connect(print);
        server.configureAllowOriginInPreflightForRoute("/content");
        server.addGetContentRoute("/content", content, "application/octet-stream");
        server.configureAllowOriginInPreflightForRoute("/ping");
        server.addGetStaticContentRoute("/ping", "text/plain", "pong", network::RouteOptions{true, true, 404});
        const auto port = server.reserveFreePortOnLocalhostFromRange(ports.first, ports.second);
        if (!port) {
            MessageLine(err) << "No free port in " << ports.first << '-' << ports.second;
            return 1;
        }
        {
            const std::lock_guard lock(printing);
            out << "Port: " << *port << std::endl;
        }
        // Installed before the start, so a signal during it still ends in the loop below and an
        // orderly shutdown.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        if (!server.startServerOnLocalhost()) {
            MessageLine(err) << "The server did not start";
            return 1;
        }
        // The signal may reach any thread: the flag is polled.
        while (!g_stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

int runTldJob(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    const auto host = commandLine.value("-tld");
    if (!host) {
        MessageLine(err) << "-tld needs a host name";
        return 2;
    }
    out << (network::utils::TopLevelDomainValidator::hasValidTLD(*host) ? "true" : "false") << '\n';
    return 0;
}

} // namespace JXV::Host

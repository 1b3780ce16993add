#include "options.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace options {
namespace {

constexpr int maxPort = 65535;
constexpr int maxLimit = 1000000;
constexpr int maxDeadline = 3600;
constexpr int maxMinGameSeconds = 86400; // a ticket's whole life
constexpr int maxDbConnections = 1000;
constexpr int maxThreads = 1024;
constexpr int minimumThreads = 4; // as the HTTP server's own choice

bool parseNumber(const std::string &text, int minimum, int maximum, int &number)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        return false;
    number = value;
    return true;
}

bool isIpAddress(const std::string &text)
{
    unsigned char address[16];
    return ::inet_pton(AF_INET, text.c_str(), address) == 1 || ::inet_pton(AF_INET6, text.c_str(), address) == 1;
}

} // namespace

OptionsCheck parse(const std::vector<std::string> &arguments)
{
    OptionsCheck result;
    Options &options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        const bool takesValue = argument == "--bind" || argument == "--port" || argument == "--db"
                                || argument == "--version-text" || argument == "--installer"
                                || argument == "--posting-limit" || argument == "--ticket-limit"
                                || argument == "--request-deadline" || argument == "--min-game-seconds"
                                || argument == "--db-connections" || argument == "--threads"
                                || argument == "--trusted-proxy";
        if (!takesValue) {
            result.error = "unknown argument: " + argument;
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = argument + " needs a value";
            return result;
        }
        const std::string &value = arguments[++i];
        if (argument == "--bind") {
            options.bindAddress = value;
        } else if (argument == "--port") {
            if (!parseNumber(value, 1, maxPort, options.port)) {
                result.error = "--port needs a number from 1 to 65535";
                return result;
            }
        } else if (argument == "--posting-limit" || argument == "--ticket-limit") {
            if (!parseNumber(value, 0, maxLimit, argument == "--posting-limit" ? options.postingLimit : options.ticketLimit)) {
                result.error = argument + " needs a number from 0 (no limit) to 1000000";
                return result;
            }
        } else if (argument == "--request-deadline") {
            if (!parseNumber(value, 1, maxDeadline, options.requestDeadline)) {
                result.error = "--request-deadline needs a number of seconds from 1 to 3600";
                return result;
            }
        } else if (argument == "--min-game-seconds") {
            if (!parseNumber(value, 0, maxMinGameSeconds, options.minGameSeconds)) {
                result.error = "--min-game-seconds needs a number of seconds from 0 to 86400";
                return result;
            }
        } else if (argument == "--trusted-proxy") {
            if (!isIpAddress(value)) {
                result.error = "--trusted-proxy needs an IP address";
                return result;
            }
            options.trustedProxies.push_back(value);
        } else if (argument == "--db-connections") {
            if (!parseNumber(value, 1, maxDbConnections, options.dbConnections)) {
                result.error = "--db-connections needs a number from 1 to 1000";
                return result;
            }
        } else if (argument == "--threads") {
            if (!parseNumber(value, 0, maxThreads, options.threads)) {
                result.error = "--threads needs a number from 0 (automatic) to 1024";
                return result;
            }
        } else if (argument == "--db") {
            options.databasePath = value;
        } else if (argument == "--version-text") {
            options.versionText = value;
        } else {
            options.installerPath = value;
        }
        if (value.empty() && argument != "--version-text") {
            result.error = argument + " needs a non-empty value";
            return result;
        }
    }
    return result;
}

std::string usage(const std::string &program)
{
    const std::string postings = std::to_string(ServiceConfig::defaultPostingLimit);
    const std::string tickets = std::to_string(ServiceConfig::defaultTicketLimit);
    const std::string deadline = std::to_string(Options::defaultRequestDeadline);
    const std::string minGame = std::to_string(ServiceConfig::defaultMinGameSeconds);
    const std::string connections = std::to_string(Options::defaultDbConnections);
    return "Usage: " + program
           + " [--bind ADDR] [--port N] [--db FILE|URI] [--db-connections N]\n"
             "       [--threads N] [--version-text TEXT] [--installer FILE]\n"
             "       [--posting-limit N] [--ticket-limit N] [--min-game-seconds S]\n"
             "       [--request-deadline S] [--trusted-proxy ADDR]... [--help]\n"
             "  --bind ADDR           address to listen on (default 127.0.0.1)\n"
             "  --port N              port to listen on (default 8080)\n"
             "  --db FILE             SQLite database, created when missing and brought up to date\n"
             "                        in place when older (default tarvlesolo.db)\n"
             "  --db URI              a PostgreSQL database instead, as a libpq connection URI\n"
             "                        starting postgresql:// or postgres://, for example\n"
             "                        postgresql://tarvle:secret@db.example.org:5432/tarvlesolo\n"
             "                        The database must exist (the operator creates it, e.g. with\n"
             "                        createdb); its tables are made at the first start. Several\n"
             "                        instances may share it, and with it the list and the limits.\n"
             "  --db-connections N    PostgreSQL connections each instance keeps, 1 to 1000\n"
             "                        (default " + connections + "; SQLite keeps one)\n"
             "  --threads N           threads answering requests; 0 is automatic: one per core and\n"
             "                        at least 4, and on PostgreSQL at least --db-connections,\n"
             "                        since a request waiting on the database holds its thread\n"
             "                        (default 0)\n"
             "  --version-text TEXT   text served as the current game version (default 1.0.0)\n"
             "  --installer FILE      installer served for download, with FILE.sig as its signature\n"
             "                        when that file exists (default: none, answered 404)\n"
             "  --posting-limit N     score postings accepted per client address per clock minute;\n"
             "                        past it a posting is answered 429 and not stored; IPv6\n"
             "                        addresses count by their /64; 0 turns the limit off, for\n"
             "                        load tests (default " + postings + ")\n"
             "  --ticket-limit N      game tickets (GET /tarvlesolo/ticket) handed out per client\n"
             "                        address per clock minute; past it 429; 0 for no limit\n"
             "                        (default " + tickets + ")\n"
             "  --min-game-seconds S  a verified posting (one with game= and words=) is refused as\n"
             "                        \"Posted too early.\" when it comes sooner than S seconds after\n"
             "                        its ticket was handed out; 0 lets tests post at once\n"
             "                        (default " + minGame + ", one game's clock; every ticket\n"
             "                        expires 24 hours after it was handed out)\n"
             "  --request-deadline S  seconds a client has to send each whole request, headers and\n"
             "                        body, counted from when the service starts waiting for it (so\n"
             "                        also how long an idle kept-alive connection stays open);\n"
             "                        a connection that misses it is closed (default " + deadline + ")\n"
             "  --trusted-proxy ADDR  a load balancer in front of the service: requests from ADDR\n"
             "                        are counted for the client its X-Real-IP header names;\n"
             "                        may be given more than once (default: none, the header\n"
             "                        is ignored)\n"
             "The limits are counted in the database, so instances sharing one database share them.\n";
}

int serverThreads(const Options &options, int cores)
{
    if (options.threads > 0)
        return options.threads;
    if (!isPostgresUri(options.databasePath))
        return 0;
    return std::max({options.dbConnections, cores, minimumThreads});
}

} // namespace options

#include "TlsAttacks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kolbrisk::attack {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct ContextFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};

// No certificate check: the front's certificate is made for the run, and the attacker would not
// check it either. No session is kept, so every connection makes a full handshake. The key
// exchange groups are the client's own, never the machine's defaults.
std::unique_ptr<SSL_CTX, ContextFree> ClientContext(const char* groups) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (ctx != nullptr && SSL_CTX_set1_groups_list(ctx, groups) != 1) {
        SSL_CTX_free(ctx);
        ctx = nullptr;
    }
    if (ctx != nullptr) {
        SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
        SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    }
    return std::unique_ptr<SSL_CTX, ContextFree>(ctx);
}

int Connect(const std::string& source, int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    sockaddr_in from{};
    from.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    const timeval limit{5, 0};
    const int one = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Closed with a reset, so that the attacker's own sockets never pile up in TIME_WAIT.
    const linger abort{1, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr) != 1 ||
        ::bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// One request over a fresh TLS connection from `source`; the status of its answer (0 for none).
int TlsExchange(SSL_CTX* ctx, const std::string& source, int port, const std::string& request) {
    const int sock = Connect(source, port);
    if (sock < 0) {
        return 0;
    }
    int status = 0;
    SSL* ssl = SSL_new(ctx);
    if (ssl != nullptr && SSL_set_fd(ssl, sock) == 1 && SSL_connect(ssl) == 1 &&
        SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
        std::string answer;
        char buffer[4096];
        int n = 0;
        // Connection: close: the answer ends with the connection.
        while ((n = SSL_read(ssl, buffer, sizeof buffer)) > 0) {
            answer.append(buffer, static_cast<size_t>(n));
        }
        if (answer.rfind("HTTP/1.1 ", 0) == 0 && answer.size() >= 12) {
            status = std::atoi(answer.substr(9, 3).c_str());
        }
    }
    if (ssl != nullptr) {
        SSL_free(ssl);
    }
    ::close(sock);
    return status;
}

// The first flight of a full handshake, made once: the attacker sends it on every connection and
// reads the front's answer to it (its key share and signature, the costly half) without doing any
// work of its own, as the cheapest flood would.
std::string ClientHello(SSL_CTX* ctx) {
    std::string hello;
    SSL* ssl = SSL_new(ctx);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    if (ssl != nullptr && in != nullptr && out != nullptr) {
        SSL_set_bio(ssl, in, out);
        in = out = nullptr;
        SSL_connect(ssl);
        char* bytes = nullptr;
        const long size = BIO_get_mem_data(SSL_get_wbio(ssl), &bytes);
        if (size > 0) {
            hello.assign(bytes, static_cast<size_t>(size));
        }
    }
    BIO_free(in);
    BIO_free(out);
    SSL_free(ssl);
    return hello;
}

// One connection that sends `hello` and waits for the front's first answer; 1 if it was a
// handshake record (a ServerHello, not an alert).
int HalfHandshake(const std::string& hello, const std::string& source, int port) {
    const int sock = Connect(source, port);
    if (sock < 0) {
        return 0;
    }
    int answered = 0;
    char buffer[4096];
    if (::send(sock, hello.data(), hello.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(hello.size()) &&
        ::recv(sock, buffer, sizeof buffer, 0) > 0 && buffer[0] == 0x16) {
        answered = 1;
    }
    ::close(sock);
    return answered;
}

struct Probes {
    std::vector<double> milliseconds;
    int failed = 0;
};

// New honest visitors, one after another, each from an address of its own (so that none runs
// into the per-client limits), until `end`.
Probes Probe(SSL_CTX* ctx, int port, Clock::time_point end, int& next) {
    const std::string request = "GET /isg HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    Probes probes;
    while (Clock::now() < end) {
        const std::string source = "127.3." + std::to_string(next / 250 % 250) + "." +
                                   std::to_string(next % 250 + 1);
        ++next;
        const auto start = Clock::now();
        const int status = TlsExchange(ctx, source, port, request);
        const auto took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (status == 200) {
            probes.milliseconds.push_back(took);
        } else {
            ++probes.failed;
        }
        std::this_thread::sleep_for(10ms);
    }
    return probes;
}

}  // namespace

AttackOutcome HandshakeFlood(const AttackContext& context) {
    AttackOutcome outcome;
    if (context.tlsPort == 0) {
        return outcome;
    }
    // OpenSSL writes with write(): a connection the front refused must not end the suite.
    std::signal(SIGPIPE, SIG_IGN);
    // The honest visitors offer what a browser does; the attacker sends two first flights, one
    // with the key share a server computes fastest and one with the costliest it may take.
    auto honestContext = ClientContext("X25519:P-256:P-384");
    auto fast = ClientContext("X25519");
    auto costly = ClientContext("P-384");
    const std::string hellos[2] = {fast ? ClientHello(fast.get()) : "",
                                   costly ? ClientHello(costly.get()) : ""};
    if (!honestContext || hellos[0].empty() || hellos[1].empty()) {
        outcome.failure = "no TLS client context";
        return outcome;
    }
    // The first third calm, the rest under the flood.
    const auto floodFrom = Clock::now() + (context.until - Clock::now()) / 3;
    int next = 0;
    const Probes calm = Probe(honestContext.get(), context.tlsPort, floodFrom, next);

    std::atomic<int64_t> handshakes{0}, attempts{0};
    std::vector<std::thread> attackers;
    const auto floodStart = Clock::now();
    for (int t = 0; t < 16; ++t) {
        attackers.emplace_back([&, t] {
            for (size_t i = static_cast<size_t>(t); Clock::now() < context.until; ++i) {
                ++attempts;
                handshakes += HalfHandshake(hellos[i % 2], "127.0.1.77", context.tlsPort);
            }
        });
    }
    // Past the flood's first moments, when its threads are still starting.
    std::this_thread::sleep_for(100ms);
    const Probes flooded = Probe(honestContext.get(), context.tlsPort, context.until, next);
    for (std::thread& attacker : attackers) {
        attacker.join();
    }
    const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();

    outcome.requests = attempts;
    const double calmP50 = Percentile(calm.milliseconds, 0.5);
    const double floodedP50 = Percentile(flooded.milliseconds, 0.5);
    char line[400];
    std::snprintf(line, sizeof line,
                  "handshake flood: %.0f handshakes/s done of %.0f tried from one address; honest "
                  "HTTPS p50/p99 %.1f/%.1f ms calm (%zu), %.1f/%.1f ms flooded (%zu), %d + %d failed",
                  static_cast<double>(handshakes) / floodSeconds,
                  static_cast<double>(attempts) / floodSeconds, calmP50,
                  Percentile(calm.milliseconds, 0.99), calm.milliseconds.size(), floodedP50,
                  Percentile(flooded.milliseconds, 0.99), flooded.milliseconds.size(), calm.failed,
                  flooded.failed);
    outcome.detail = line;
    if (calm.milliseconds.empty() || flooded.milliseconds.empty() || calm.failed + flooded.failed > 0 ||
        floodedP50 >= 2 * calmP50) {
        outcome.failure = "honest HTTPS answers failed or took twice their calm median";
    }
    return outcome;
}

}  // namespace kolbrisk::attack

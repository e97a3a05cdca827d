/*
 * Relays Unix socket connections to a server socket and delays the bytes in both directions. The
 * acceptor thread turns each client into a Link, whose two Ways each run a reader and a writer
 * thread around a shared queue. All threads watch one stopping flag, which the destructor sets
 * before joining them.
 */
#include "SlowRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// How often the relay's threads look whether it is stopping.
constexpr int LOOK_MS = 50;
constexpr size_t PIECE_BYTES = 65536;

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte is never copied to, so the zeroed struct keeps the path terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

int ConnectTo(const std::string& path) {
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    if (socketFd >= 0 && connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socketFd;
    if (socketFd >= 0) close(socketFd);
    return -1;
}

bool Readable(int socketFd) {
    pollfd waiting{socketFd, POLLIN, 0};
    // A hang-up or error also counts as readable, which lets the following recv find out that the
    // connection ended.
    return poll(&waiting, 1, LOOK_MS) > 0;
}

bool SendAll(int socketFd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // A closed peer then gives an error instead of a SIGPIPE that would end the test program.
        // One send may take only part of the bytes, hence the loop.
        const ssize_t done = send(socketFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) return false;
        sent += static_cast<size_t>(done);
    }
    return true;
}

// One way of one connection: the reader stamps every piece with the time it may go on, the writer sends it
// then, so pieces keep their order and none waits for the one before it to be delayed.
class Way {
public:
    Way(int from, int to, std::chrono::milliseconds delay, const std::atomic<bool>& stopping)
        : from(from), to(to), delay(delay), stopping(stopping), reader([this] { Read(); }), writer([this] {
              Write();
          }) {}
    ~Way() {
        reader.join();
        writer.join();
    }
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

private:
    void Read() {
        std::string piece(PIECE_BYTES, '\0');
        while (!stopping) {
            if (!Readable(from)) continue;
            // Received before taking the lock, so the writer is not held up meanwhile.
            const ssize_t got = recv(from, piece.data(), piece.size(), 0);
            const std::lock_guard guard(lock);
            if (got <= 0) {
                ended = true;
                arrived.notify_all();
                return;
            }
            // With a delay of 20 ms, pieces arriving at 0 and 5 ms go on at 20 and 25 ms, not at
            // 20 and 40.
            pieces.emplace_back(Clock::now() + delay, piece.substr(0, static_cast<size_t>(got)));
            arrived.notify_all();
        }
    }

    void Write() {
        std::unique_lock guard(lock);
        while (!stopping) {
            if (pieces.empty()) {
                // Checked only when the queue is empty, so pieces read before the end of the
                // stream are still sent.
                if (ended) break;
                arrived.wait_for(guard, std::chrono::milliseconds(LOOK_MS));
                continue;
            }
            if (Clock::now() < pieces.front().first) {
                // Sleeps until the piece is due, but at most LOOK_MS at a time so that stopping is
                // noticed.
                arrived.wait_until(
                    guard, std::min(pieces.front().first, Clock::now() + std::chrono::milliseconds(LOOK_MS)));
                continue;
            }
            const std::string bytes = std::move(pieces.front().second);
            pieces.pop_front();
            // Sending can block; holding the lock through it would keep the reader from stamping
            // new arrivals on time.
            guard.unlock();
            const bool sent = SendAll(to, bytes);
            guard.lock();
            if (!sent) break;
        }
        // Passes the end of the stream on while leaving the opposite way open for a reply.
        shutdown(to, SHUT_WR);
    }

    int from;
    int to;
    std::chrono::milliseconds delay;
    const std::atomic<bool>& stopping;
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::pair<Clock::time_point, std::string>> pieces;
    bool ended = false;
    // The threads stay the last members: they start during construction and use everything
    // declared above.
    std::thread reader;
    std::thread writer;
};

// Closed once the ways that use it have ended.
struct Descriptor {
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor() { close(Fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd;
};

}  // namespace

struct SlowRelay::Link {
    Link(int clientFd, int serverFd, std::chrono::milliseconds delay, const std::atomic<bool>& stopping)
        : client(clientFd),
          server(serverFd),
          up(clientFd, serverFd, delay, stopping),
          down(serverFd, clientFd, delay, stopping) {}

    // Members are destroyed in reverse order, so the ways join their threads before the
    // descriptors close. Declared after the ways, these would close while threads still used them.
    Descriptor client;
    Descriptor server;
    Way up;
    Way down;
};

// The halving is in whole milliseconds: an exchange delay of 25 gives 12 each way.
SlowRelay::SlowRelay(std::string serverSocket, std::string ownSocket, std::chrono::milliseconds exchangeDelay)
    : serverSocket(std::move(serverSocket)), ownSocket(std::move(ownSocket)), oneWay(exchangeDelay / 2) {
    // A socket file left at this path would make bind fail.
    unlink(this->ownSocket.c_str());
    listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(this->ownSocket);
    if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, 8) != 0) {
        if (listening >= 0) close(listening);
        throw std::runtime_error("The relay cannot listen on " + this->ownSocket);
    }
    acceptor = std::thread([this] { Accept(); });
}

SlowRelay::~SlowRelay() {
    stopping = true;
    // Joined before the links are cleared, because the acceptor thread adds to them without a
    // lock.
    acceptor.join();
    links.clear();
    close(listening);
    unlink(ownSocket.c_str());
}

void SlowRelay::Accept() {
    while (!stopping) {
        if (!Readable(listening)) continue;
        const int client = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) Join(client);
    }
}

void SlowRelay::Join(int client) {
    const int server = ConnectTo(serverSocket);
    if (server < 0) {
        // With no server to reach, the client sees its connection close.
        close(client);
        return;
    }
    // The link stays until the relay is destroyed, even after both its ways have ended.
    links.push_back(std::make_unique<Link>(client, server, oneWay, stopping));
}

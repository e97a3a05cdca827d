#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Stands between the clients of a unix socket and the server behind another: everything one side sends
// reaches the other half the delay later, so each question and its answer take the whole delay longer, as
// with a server that answers slowly. Bytes only: whatever travels beside them on the socket (credentials,
// file descriptors) is left behind. Alive until destroyed, which closes every connection.
class SlowRelay {
public:
    SlowRelay(std::string serverSocket, std::string ownSocket, std::chrono::milliseconds exchangeDelay);
    ~SlowRelay();
    SlowRelay(const SlowRelay&) = delete;
    SlowRelay& operator=(const SlowRelay&) = delete;

    // The relay's own socket, for the clients.
    const std::string& Socket() const { return ownSocket; }

private:
    struct Link;

    void Accept();
    void Join(int client);

    std::string serverSocket;
    std::string ownSocket;
    std::chrono::milliseconds oneWay;
    int listening = -1;
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<Link>> links;
    std::thread acceptor;
};

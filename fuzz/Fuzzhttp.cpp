// Any bytes as what a server sends back, headers and all: a local server answers every
// connection with them, and the game's client reads the reply as a request and as a download.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Registration.h"
#include "engine/net/Http.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::mutex replyMutex;
std::string reply;
int port = 0;

// Reads the request up to its blank line, answers with the current bytes and hangs up.
void Serve(int listener) {
    for (;;) {
        int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) continue;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < (1 << 16)) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string bytes;
        {
            std::lock_guard lock(replyMutex);
            bytes = reply;
        }
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(c, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    ::setenv("no_proxy", "*", 1);  // the local server only, whatever the machine's proxy
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        __builtin_trap();
    port = ntohs(addr.sin_port);
    std::thread(Serve, listener).detach();
    engine::HttpOptions options;
    options.timeoutSeconds = 2;
    options.maxResponseBytes = 1 << 20;
    options.sameOriginRedirectsOnly = true;
    engine::Http::SetDefaultOptions(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    {
        std::lock_guard lock(replyMutex);
        reply.assign(fuzz::Text(data, size));
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/promot/games";
    auto get = engine::Http::Get(url);
    if (!engine::Http::WaitForTesting(get, 5)) __builtin_trap();
    if (get->succeeded() && get->status() >= 400) __builtin_trap();
    // A download that fails leaves no file behind; one that succeeds leaves the whole body.
    const auto file = fuzz::Folder() / "download.bin";
    std::filesystem::remove(file);
    auto download = engine::Http::Download(url, file);
    if (!engine::Http::WaitForTesting(download, 5)) __builtin_trap();
    if (download->succeeded() != std::filesystem::exists(file)) __builtin_trap();
    return 0;
}

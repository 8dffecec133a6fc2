#pragma once
// A local HTTPS peer for tests: a fresh key and self-signed certificate for
// 127.0.0.1 made with OpenSSL at start, and a cpp-httplib server on a free port.
//
//   TestHttpsServer server;
//   server.http().Get("/hello", [](const httplib::Request&, httplib::Response& res) { ... });
//   server.Start();
//   engine::Http::SetCaFile(server.caFile().string());
//   ... server.url("/hello") ...
//
// Handlers run on server threads. A handler that must not answer calls Stall();
// Stop() (and the destructor) releases every stalled handler so shutdown is quick.

// Must match how the system's cpp-httplib library was built.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes an EC key and a self-signed certificate for CN and SAN 127.0.0.1.
inline void WriteSelfSignedCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) throw std::runtime_error("test certificate: out of memory");

    static std::atomic<long> serial{1};
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++ + static_cast<long>(::getpid()) * 1000);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                              std::pair{NID_subject_key_identifier, "hash"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("test certificate: bad extension");
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("test certificate: sign failed");

    auto write = [](const std::filesystem::path& file, auto&& writer) {
        BIO* bio = BIO_new_file(file.c_str(), "w");
        if (!bio) throw std::runtime_error("test certificate: cannot write " + file.string());
        bool ok = writer(bio) == 1;
        BIO_free(bio);
        if (!ok) throw std::runtime_error("test certificate: PEM write failed");
    };
    write(certFile, [&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); });
    write(keyFile, [&](BIO* b) {
        return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

class TestHttpsServer {
public:
    TestHttpsServer() : folder_(MakeTempFolder("https-peer")) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test run
        WriteSelfSignedCertificate(caFile(), folder_ / "key.pem");
        server_ = std::make_unique<httplib::SSLServer>(caFile().c_str(), (folder_ / "key.pem").c_str());
        if (!server_->is_valid()) throw std::runtime_error("test server: TLS set-up failed");
        // One request per connection: no idle keep-alive loop to wait out at shutdown.
        server_->set_keep_alive_max_count(1);
    }
    ~TestHttpsServer() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    httplib::Server& http() { return *server_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The server's own certificate: trusting it makes the peer trusted.
    std::filesystem::path caFile() const { return folder_ / "cert.pem"; }

    void Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only works once the accept loop runs.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    // Blocks a handler until the server stops (or a minute passes).
    void Stall() {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(60), [this] { return stopping_; });
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace testsupport

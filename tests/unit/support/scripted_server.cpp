#include "unit/support/scripted_server.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <fmt/core.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

namespace tarvel {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

/// Gives `context` a new key and a certificate for 127.0.0.1, which it answers as PEM.
std::string certify(asio::ssl::context& context) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> owned(X509_new(), X509_free);
    X509* certificate = owned.get();
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key.get());
    X509_sign(certificate, key.get(), EVP_sha256());
    SSL_CTX_use_certificate(context.native_handle(), certificate);
    SSL_CTX_use_PrivateKey(context.native_handle(), key.get());

    const std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(pem.get(), certificate);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(pem.get(), &bytes);
    return {bytes, bytes + size};
}

template <class Stream>
std::string read_request(Stream& stream) {
    constexpr std::string_view kLengthHeader = "Content-Length: ";
    std::string request;
    std::size_t size = asio::read_until(stream, asio::dynamic_buffer(request), "\r\n\r\n");
    if (const auto header = request.find(kLengthHeader); header < size) {
        size += std::stoul(request.substr(header + kLengthHeader.size()));
    }
    asio::read(stream, asio::dynamic_buffer(request), asio::transfer_exactly(size - request.size()));
    return request;
}

}  // namespace

struct ScriptedServer::State {
    Script script;
    Security security;
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    std::string certificate = certify(tls);
    tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
    tcp::endpoint endpoint = acceptor.local_endpoint();
    std::mutex mutex;
    std::vector<std::string> requests;
    std::atomic<bool> stopping = false;
    std::jthread listener{[this] { listen(); }};

    void listen() {
        std::vector<std::jthread> connections;
        while (!stopping) connections.emplace_back([this](tcp::socket peer) { serve(peer); }, acceptor.accept());
    }

    void serve(tcp::socket& peer) {
        try {
            if (security == Security::plain) return answer(peer);
            asio::ssl::stream<tcp::socket&> secured(peer, tls);
            secured.handshake(asio::ssl::stream_base::server);
            answer(secured);
        } catch (const boost::system::system_error&) {
            // The client has closed the connection, which is how each one ends.
        }
    }

    template <class Stream>
    void answer(Stream& stream) {
        std::string request = read_request(stream);
        {
            const std::scoped_lock lock(mutex);
            requests.push_back(request);
        }
        asio::write(stream, asio::buffer(script(request)));
        asio::read(stream, asio::dynamic_buffer(request));
    }
};

ScriptedServer::ScriptedServer(Script script, Security security) : state_(new State{std::move(script), security}) {}

ScriptedServer::ScriptedServer(const std::string& answer, Security security)
    : ScriptedServer([answer](const std::string&) { return answer; }, security) {}

ScriptedServer::~ScriptedServer() {
    state_->stopping = true;
    tcp::socket(state_->io).connect(state_->endpoint);  // Wakes the listener.
}

std::string ScriptedServer::address() const {
    return fmt::format("127.0.0.1:{}", state_->endpoint.port());
}

std::string ScriptedServer::url() const {
    return (state_->security == Security::tls ? "https://" : "http://") + address();
}

std::string ScriptedServer::certificate() const {
    return state_->certificate;
}

std::vector<std::string> ScriptedServer::requests() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->requests;
}

std::string http_answer(int status, std::string_view body, std::string_view extra_headers) {
    return fmt::format("HTTP/1.1 {} Scripted\r\nContent-Length: {}\r\n{}\r\n{}", status, body.size(), extra_headers,
                       body);
}

}  // namespace tarvel

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

/// An HTTP server on loopback that deals in raw text. It leaves the closing of a connection to the client, so an answer
/// that is incomplete is one that stalls.
class ScriptedServer {
public:
    using Script = std::function<std::string(const std::string& request)>;
    enum class Security { plain, tls };

    explicit ScriptedServer(Script script, Security security = Security::plain);
    /// Gives every request the same answer.
    explicit ScriptedServer(const std::string& answer, Security security = Security::plain);
    ~ScriptedServer();

    /// Such as "127.0.0.1:40000".
    std::string address() const;
    std::string url() const;

    /// With TLS: the self-signed certificate for 127.0.0.1, as PEM.
    std::string certificate() const;

    /// Head and body of each request so far.
    std::vector<std::string> requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// A complete answer. Each of `extra_headers` ends in "\r\n".
std::string http_answer(int status, std::string_view body = "", std::string_view extra_headers = "");

}  // namespace tarvel

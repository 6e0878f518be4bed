#pragma once

#include <array>

#include <curl/curl.h>

#include "net/http_client.h"

namespace tarvel::net {

/// One request and its answer on libcurl, without redirects. Bytes move only while a caller waits for them, so a body
/// that nobody reads costs no memory. Private to this folder.
class Transfer {
public:
    Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    /// Sends the request, and returns once the head of the answer has arrived. Call it once.
    Result<void> start(const Request& request);

    std::uint16_t status() const;
    std::optional<std::string> header(std::string_view name) const;

    /// Empty at the end of the body.
    Result<std::string> read_some();

private:
    template <class Value>
    void set(CURLoption option, Value value);
    Result<void> set_headers(const std::vector<Header>& headers);
    void set_content(const Request& request);
    void set_timeouts(const Timeouts& timeouts);
    void set_proxy(const std::optional<Proxy>& proxy);
    Result<void> set_trust(Trust trust);

    static std::size_t on_head_line(char* bytes, std::size_t, std::size_t size, void* self) noexcept;
    static std::size_t on_body(char* bytes, std::size_t, std::size_t size, void* self) noexcept;

    /// Moves bytes until `arrived` holds or the transfer has ended well.
    Result<void> run_until(const std::function<bool()>& arrived);
    /// How long the next wait for bytes may last, or why there may be none.
    Result<Duration> patience(const Stopwatch& waiting) const;
    std::string failure_text() const;

    CURL* easy_;
    CURLM* multi_;
    curl_slist* request_headers_ = nullptr;
    std::array<char, CURL_ERROR_SIZE> error_text_{};
    std::optional<Duration> stall_limit_;
    std::optional<Pace> slowest_;
    std::stop_token stop_;

    CURLcode setup_ = CURLE_OK;  ///< The first option that libcurl refused.
    std::optional<CURLcode> outcome_;
    bool head_complete_ = false;
    std::optional<Stopwatch> since_head_;
    std::uint64_t body_received_ = 0;
    std::string unread_;
};

}  // namespace tarvel::net

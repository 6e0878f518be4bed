/*
 * Drives one HTTP request through a libcurl easy handle that sits in a multi handle of its own.
 * start() sets the options and then calls run_until, which polls libcurl until on_head_line has
 * seen the end of the head; read_some() does the same until on_body has put bytes into unread_.
 * outcome_ stays empty while the transfer runs and then keeps its result, so later calls see the
 * same end. libcurl holds pointers to this object, so it must stay where it is.
 */
#include "net/transfer.h"

#include <algorithm>
#include <cerrno>

#include "base/encoding.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/version.h"

namespace tarvel::net {
namespace {

using namespace std::literals;

constexpr Duration kLongestPoll = 1s;
constexpr long kWinsockConnectionRefused = 10061;

/// Never zero, which libcurl takes for "no limit".
long limit_millis(Duration limit) {
    return static_cast<long>(std::max(limit, 1ms).count());
}

CURL* new_easy_handle() {
    // A static local is initialised once even with several threads, so libcurl's global set-up
    // precedes every handle made here.
    [[maybe_unused]] static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_easy_init();
}

}  // namespace

// easy_ is declared before multi_, so the global set-up in new_easy_handle() has run by the time
// curl_multi_init() is called.
Transfer::Transfer() : easy_(new_easy_handle()), multi_(curl_multi_init()) {}

Transfer::~Transfer() {
    // The easy handle leaves the multi handle before either is freed, as libcurl demands. The
    // header list goes last, because libcurl uses it without a copy.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(request_headers_);
}

template <class Value>
void Transfer::set(CURLoption option, Value value) {
    // After the first refusal the remaining options are skipped, and start() reports that one
    // code. libcurl copies text options, so callers may pass temporaries.
    if (setup_ == CURLE_OK) setup_ = curl_easy_setopt(easy_, option, value);
}

Result<void> Transfer::start(const Request& request) {
    const auto url = parse_url(request.url);
    if (!url || !is_one_of(url->scheme, {"http", "https"})) return fail("not a valid http or https address");

    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_USERAGENT, ("tarvel/" + app_version()).c_str());
    set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, error_text_.data());
    set(CURLOPT_HEADERFUNCTION, on_head_line);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, on_body);
    set(CURLOPT_WRITEDATA, this);
    TRY(set_headers(request.headers));
    set_content(request);
    set_timeouts(request.timeouts);
    set_proxy(request.proxy);
    stop_ = request.stop;
    // Either leg may need certificates: an https target behind a plain proxy, or a plain target
    // behind an https proxy.
    if (url->scheme == "https" || (request.proxy && request.proxy->scheme == "https")) TRY(set_trust(request.trust));
    if (setup_ != CURLE_OK) return fail(curl_easy_strerror(setup_));

    if (const CURLMcode code = curl_multi_add_handle(multi_, easy_)) return fail(curl_multi_strerror(code));
    TRY(run_until([&] { return head_complete_; }));
    // run_until also returns well when the transfer ended without an error, which alone does not
    // prove a head.
    if (!head_complete_) return fail("connection closed before the head of the answer was complete");
    return {};
}

Result<void> Transfer::set_headers(const std::vector<Header>& headers) {
    const auto add = [&](const std::string& line) {
        request_headers_ = curl_slist_append(request_headers_, line.c_str());
    };
    for (const auto& [name, value] : headers) {
        const std::string line = fmt::format("{}: {}", name, value);
        // A line break would begin another header, and a NUL would end the line early in c_str().
        // The sv literal keeps its NUL as part of the set.
        if (line.find_first_of("\r\n\0"sv) != std::string::npos) return fail("invalid value of header {}", name);
        add(line);
    }
    // A name without a value keeps libcurl from adding that header of its own accord.
    add("Expect:");
    add("Content-Type:");
    set(CURLOPT_HTTPHEADER, request_headers_);
    return {};
}

void Transfer::set_content(const Request& request) {
    // The size goes first because COPYPOSTFIELDS copies that many bytes at once, NULs included. An
    // empty POST or PUT also comes here, with a size of 0.
    if (!request.body.empty() || is_one_of(request.method, {"POST", "PUT"})) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    // CUSTOMREQUEST replaces only the word in the request line, so HEAD needs this too, or libcurl
    // would wait for a body.
    if (request.method == "HEAD") set(CURLOPT_NOBODY, 1L);
    set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

void Transfer::set_timeouts(const Timeouts& timeouts) {
    set(CURLOPT_CONNECTTIMEOUT_MS, limit_millis(timeouts.connect));
    if (timeouts.overall) set(CURLOPT_TIMEOUT_MS, limit_millis(*timeouts.overall));
    // Without this, a time-out still waits for a name resolution that hangs.
    set(CURLOPT_QUICK_EXIT, 1L);
    // These two are enforced by patience(), not by libcurl.
    stall_limit_ = timeouts.stall;
    slowest_ = timeouts.slowest;
}

void Transfer::set_proxy(const std::optional<Proxy>& proxy) {
    // Empty texts, unlike unset options, keep libcurl away from the environment.
    set(CURLOPT_NOPROXY, "");
    if (!proxy) return set(CURLOPT_PROXY, "");

    // The credentials stay out of the address, which libcurl quotes in its errors.
    set(CURLOPT_PROXY, fmt::format("{}://{}:{}", proxy->scheme, proxy->host, proxy->port_or_default()).c_str());
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (proxy->user.empty() && proxy->password.empty()) return;
    // libcurl decodes these two.
    set(CURLOPT_PROXYUSERNAME, percent_encode(proxy->user).c_str());
    set(CURLOPT_PROXYPASSWORD, percent_encode(proxy->password).c_str());
}

Result<void> Transfer::set_trust(Trust trust) {
    std::string roots = TRY(root_certificates(trust));
    // The copy lets `roots` go when this returns.
    curl_blob blob{roots.data(), roots.size(), CURL_BLOB_COPY};
    for (const CURLoption option : {CURLOPT_CAINFO_BLOB, CURLOPT_PROXY_CAINFO_BLOB}) set(option, &blob);
    // Or libcurl would also trust whatever lies where it was built to look.
    for (const CURLoption option : {CURLOPT_CAINFO, CURLOPT_CAPATH, CURLOPT_PROXY_CAINFO, CURLOPT_PROXY_CAPATH}) {
        set(option, static_cast<const char*>(nullptr));
    }
    // This value sets the lowest version allowed, so TLS 1.3 remains possible.
    for (const CURLoption option : {CURLOPT_SSLVERSION, CURLOPT_PROXY_SSLVERSION}) {
        set(option, long{CURL_SSLVERSION_TLSv1_2});
    }
    return {};
}

std::size_t Transfer::on_head_line(char* bytes, std::size_t, std::size_t size, void* self) noexcept {
    auto& transfer = *static_cast<Transfer*>(self);
    // An interim answer such as 100 also ends in an empty line, but the real head is still to
    // come.
    const bool is_interim = transfer.status() < 200;
    if (is_one_of({bytes, size}, {"\r\n", "\n"}) && !is_interim) {
        transfer.head_complete_ = true;
        transfer.since_head_.emplace();
    }
    return size;
}

std::size_t Transfer::on_body(char* bytes, std::size_t, std::size_t size, void* self) noexcept {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.unread_.append(bytes, size);
    transfer.body_received_ += size;
    return size;
}

std::uint16_t Transfer::status() const {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<std::uint16_t>(status);
}

std::optional<std::string> Transfer::header(std::string_view name) const {
    curl_header* found = nullptr;
    if (curl_easy_header(easy_, std::string(name).c_str(), 0, CURLH_HEADER, -1, &found)) return std::nullopt;
    return lossy_utf8(found->value);
}

Result<std::string> Transfer::read_some() {
    TRY(run_until([&] { return !unread_.empty(); }));
    return std::exchange(unread_, {});
}

Result<void> Transfer::run_until(const std::function<bool()>& arrived) {
    const Stopwatch waiting;
    // A stop may come from another thread, and curl_multi_wakeup may be called from there. The
    // loop then meets the stop in patience().
    const std::stop_callback wake(stop_, [this] { curl_multi_wakeup(multi_); });
    while (!arrived() && !outcome_) {
        const Duration patience = TRY(this->patience(waiting));
        int count = 0;
        const auto poll_millis = static_cast<int>(patience.count());
        CURLMcode code = curl_multi_poll(multi_, nullptr, 0, poll_millis, nullptr);
        if (code == CURLM_OK) code = curl_multi_perform(multi_, &count);
        if (code != CURLM_OK) return fail(curl_multi_strerror(code));
        if (const CURLMsg* ended = curl_multi_info_read(multi_, &count)) outcome_ = ended->data.result;
    }
    // What came before a failure is handed over first; the next wait reports the failure.
    if (arrived() || outcome_ == CURLE_OK) return {};
    return fail(failure_text());
}

Result<Duration> Transfer::patience(const Stopwatch& waiting) const {
    if (stop_.stop_requested()) return fail("cancelled");
    Duration patience = kLongestPoll;
    // `waiting` starts with each run_until, so the time a caller spends between two reads does not
    // count here.
    if (stall_limit_) {
        const Duration left = waiting.remaining(*stall_limit_);
        if (left == 0ms) return fail("timed out: nothing came for {} ms", stall_limit_->count());
        patience = std::min(patience, left);
    }
    if (slowest_ && since_head_) {
        // Each byte received buys time: at 1000 bytes a second, 20000 bytes earn 20000 ms, so with
        // a grace of 5 s the limit lies 25 s after the head.
        const Duration earned(static_cast<Duration::rep>(body_received_ * 1000 / slowest_->bytes_per_second));
        const Duration left = since_head_->remaining(slowest_->grace + earned);
        if (left == 0ms) {
            return fail("timed out: the body came at less than {} bytes a second", slowest_->bytes_per_second);
        }
        patience = std::min(patience, left);
    }
    return patience;
}

std::string Transfer::failure_text() const {
    // outcome_ must be set: run_until gets here only after its loop ended with a result.
    std::string text = lossy_utf8(error_text_.front() != '\0' ? error_text_.data() : curl_easy_strerror(*outcome_));
    // libcurl does not say why it could not connect, and "refused" is what tells a stopped server from a firewall.
    long system_error = 0;
    curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &system_error);
    const bool refused = system_error == ECONNREFUSED || system_error == kWinsockConnectionRefused;
    if (outcome_ == CURLE_COULDNT_CONNECT && refused) text += " (connection refused)";
    return text;
}

}  // namespace tarvel::net

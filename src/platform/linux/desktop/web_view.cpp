/*
 * Hosts the application's page in a WebKitGTK view and carries messages both ways. The callbacks
 * get no user data and read the handlers, the key and the view from file-level variables instead,
 * so `create_web_view` fills these first and a second call would replace them. Requests under the
 * application's scheme are answered from `page->asset`. Page text passes through the injected
 * transport script, is checked against the key and goes to `page->message`, while `post_to_page`
 * sends JSON the other way as a script run by `run_in_page`.
 */
#include "platform/linux/desktop/web_view.h"

#include <webkit2/webkit2.h>

#include "base/text.h"
#include "platform/linux/desktop/owned.h"
#include "platform/random.h"

namespace tarvel {
namespace {

/// Names Windows, so that the page takes the same paths as in the product.
constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/605.1.15 (KHTML, like Gecko)";

/// WebKit does not say which frame sent a message, and every frame can send one. So this script, which only the top
/// frame gets, vouches for each message with a key that the page cannot read, and adds the document's origin.
constexpr std::string_view kTransportScript = R"((() => {
  const send = webkit.messageHandlers.host.postMessage.bind(webkit.messageHandlers.host);
  const header = "KEY" + location.origin + "\n";
  const webview = new EventTarget();
  webview.postMessage = (text) => send(header + text);
  window.chrome = { webview };
})();
)";

WebKitWebView* view = nullptr;
const WindowHandlers* page = nullptr;
std::string transport_key;

// Every request must be finished once, with an error or with a body, or the page would wait for
// it.
void on_asset_request(WebKitURISchemeRequest* request, gpointer) {
    const auto asset = page->asset(webkit_uri_scheme_request_get_path(request));
    if (!asset) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        // The request does not take the error over.
        return g_error_free(error);
    }
    const auto size = static_cast<gssize>(asset->bytes.size());
    // WebKit may read the stream after this function has returned and `asset` is gone, so the
    // stream gets its own copy and frees it with `g_free`.
    const OwnedObject<GInputStream> body(
        g_memory_input_stream_new_from_data(g_memdup2(asset->bytes.data(), asset->bytes.size()), size, g_free));
    webkit_uri_scheme_request_finish(request, body.get(), size, std::string(asset->media_type).c_str());
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    const OwnedText text(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
    const auto vouched = text ? strip_prefix(text.get(), transport_key) : std::nullopt;
    if (!vouched) return;
    const std::size_t end_of_origin = vouched->find('\n');
    page->message(vouched->substr(0, end_of_origin), vouched->substr(end_of_origin + 1));
}

// The page counts as started once its document is committed, not when it is requested. WebKit
// reports the finish after a failed load too.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED) page->page_load(PageLoad::started);
    if (event == WEBKIT_LOAD_FINISHED) page->page_load(PageLoad::finished);
}

WebKitWebContext* create_context(const Path& data_folder) {
    const OwnedObject<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", data_folder.c_str(), "base-cache-directory", (data_folder / "cache").c_str(), nullptr));
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data.get());
    const std::string scheme(split(application_origin(), ':').front());
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    return context;
}

void add_script(WebKitUserContentManager* content, const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    // The manager holds its own reference.
    webkit_user_script_unref(script);
}

}  // namespace

std::string_view application_origin() {
    return "tarvel-app://localhost";
}

GtkWidget* create_web_view(const WindowOptions& options, const WindowHandlers& handlers) {
    page = &handlers;
    transport_key = random_hex(16);
    view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(create_context(options.data_folder)));
    webkit_settings_set_user_agent(webkit_web_view_get_settings(view), kUserAgent);

    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    // Connected before the handler is registered, so that no message can arrive unheard.
    g_signal_connect(content, "script-message-received::host", G_CALLBACK(on_script_message), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "host");
    // The scripts run in the order they are added, so `init_script` can already use
    // `window.chrome.webview`.
    add_script(content, replace_all(kTransportScript, "KEY", transport_key));
    add_script(content, options.init_script);

    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    // Comes last: the key, scripts and signals must be in place before the document starts.
    webkit_web_view_load_uri(view, options.url.c_str());
    return GTK_WIDGET(view);
}

// Backslashes are doubled before quotes are escaped, or the backslash added for a quote would be
// doubled too and the quote would end the literal. The JSON must hold no raw line break, which
// would also end it.
void post_to_page(std::string_view json) {
    // As a string for `JSON.parse`: read as script, a member named "__proto__" would mean something else.
    const std::string quoted = replace_all(replace_all(json, "\\", "\\\\"), "'", "\\'");
    run_in_page(
        fmt::format("chrome.webview.dispatchEvent(new MessageEvent('message', {{data: JSON.parse('{}')}}))", quoted));
}

void run_in_page(std::string_view script) {
    if (view == nullptr) return;
    // The length is passed because a view need not end in a zero byte. Without a callback, the
    // script's result and errors are dropped.
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

}  // namespace tarvel

#include "platform/windows/desktop/web_view.h"

#include <shlwapi.h>

#include "platform/event_loop.h"
#include "platform/windows/desktop/webview2_runtime.h"

namespace tarvel {
namespace {

using namespace webview2;

// Never released: the runtime must not be called while the process is being taken down.
Environment* environment = nullptr;
Controller* controller = nullptr;
WebView* view = nullptr;

std::string text_of(const ComString& text) {
    return text ? narrow(text.get()) : "";
}

/// The runtime's addresses are already normal, so the origin is all that comes before the path.
std::string_view origin_of(std::string_view url) {
    const auto host = url.find("://");
    return host == url.npos ? "null" : url.substr(0, url.find_first_of("/?#", host + 3));
}

ComPtr<Response> response_of(int status, const wchar_t* reason, std::string_view media_type, std::string_view body) {
    const ComPtr<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()), body.size()));
    const std::wstring headers = wide(fmt::format("Content-Type: {}", media_type));
    return environment->create_response(stream.get(), status, reason, headers.c_str());
}

void serve_asset(ResourceRequested& event, const WindowHandlers& handlers) {
    const auto request = event.request();
    const std::string url = request ? text_of(request->uri()) : "";
    if (origin_of(url) != application_origin()) return;
    const std::string_view rest = std::string_view(url).substr(application_origin().size());
    const auto asset = handlers.asset(rest.substr(0, rest.find_first_of("?#")));
    const auto response = asset ? response_of(200, L"OK", asset->media_type, asset->bytes)
                                : response_of(404, L"Not Found", "text/plain", asset.error());
    event.respond(response.get());
}

void decide_on_microphone(PermissionRequested& event) {
    int kind = 0;
    if (FAILED(event.get_kind(&kind)) || kind != PermissionRequested::kMicrophone) return;
    const bool ours = origin_of(text_of(event.uri())) == application_origin();
    event.answer(ours ? PermissionRequested::State::allow : PermissionRequested::State::deny);
}

/// The runtime forbids a dialog inside one of its events, and a command may open one. So messages are handled as tasks,
/// and page loads too, which keeps the two in order.
Result<void> connect_page(const WindowHandlers& handlers) {
    const auto report = [&handlers](PageLoad stage) {
        return [&handlers, stage](WebView*, IUnknown*) {
            post_to_main_thread([&handlers, stage] { handlers.page_load(stage); });
        };
    };
    TRY(checked(view->on_content_loading(report(PageLoad::started))));
    TRY(checked(view->on_navigation_completed(report(PageLoad::finished))));
    return checked(view->on_message([&handlers](WebView*, MessageReceived* event) {
        post_to_main_thread([&handlers, source = text_of(event->source()), text = text_of(event->text())] {
            handlers.message(origin_of(source), text);
        });
    }));
}

Result<void> serve_assets(const WindowHandlers& handlers) {
    TRY(checked(view->intercept((wide(application_origin()) + L"/*").c_str())));
    return checked(
        view->on_resource([&handlers](WebView*, ResourceRequested* event) { serve_asset(*event, handlers); }));
}

Result<void> turn_browser_features_off() {
    const auto settings = view->settings();
    if (!settings) return checked(E_NOINTERFACE);
    TRY(checked(settings->enable_status_bar(FALSE)));
    TRY(checked(settings->enable_developer_tools(FALSE)));
    TRY(checked(settings->enable_zoom(FALSE)));
    return checked(view->on_new_window([](WebView*, NewWindowRequested* event) { event->mark_handled(); }));
}

}  // namespace

// Browsers count a name under ".localhost" as secure, which the microphone needs, and never look it up.
std::string_view application_origin() {
    return "http://tarvel.localhost";
}

void post_to_page(std::string_view json) {
    if (view) view->post_json(wide(json).c_str());
}

void run_in_page(std::string_view script) {
    if (view) view->run_script(wide(script).c_str(), OnScriptRun::make([](HRESULT, LPCWSTR) {}).get());
}

Result<void> web_view::create(HWND parent, const WindowOptions& options, const WindowHandlers& handlers) {
    auto started = TRY(start_runtime(options.data_folder, options.browser_arguments.value_or("")));
    environment = started.release();
    auto created = TRY(create_controller(*environment, parent));
    controller = created.release();
    view = controller->web_view().release();
    if (!view) return checked(E_NOINTERFACE);

    TRY(turn_browser_features_off());
    TRY(serve_assets(handlers));
    TRY(connect_page(handlers));
    TRY(checked(view->on_permission([](WebView*, PermissionRequested* event) { decide_on_microphone(*event); })));
    TRY(add_document_script(*view, wide(options.init_script)));
    fill(parent);
    // Even inside a hidden window: an invisible control draws no frames, and the page would never report ready.
    TRY(checked(controller->set_visible(TRUE)));
    return checked(view->navigate(wide(options.url).c_str()));
}

void web_view::fill(HWND parent) {
    RECT area{};
    if (controller && !IsIconic(parent) && GetClientRect(parent, &area)) controller->set_bounds(area);
}

void web_view::follow_parent() {
    if (controller) controller->parent_moved();
}

void web_view::focus() {
    if (controller) controller->focus();
}

}  // namespace tarvel

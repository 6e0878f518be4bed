#pragma once

// The little that we use of WebView2's binary interface. Released interfaces never change, so a method is named by
// its slot in the interface's table, and the methods that we never call need no declaration.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/windows/desktop/com.h"

namespace tarvel::webview2 {

/// An interface that the runtime implements.
class Provided : public IUnknown {
protected:
    template <int Slot, class... Arguments>
    HRESULT call(Arguments... arguments) {
        using Method = HRESULT(STDMETHODCALLTYPE*)(void*, Arguments...);
        return (*reinterpret_cast<Method**>(this))[Slot](this, arguments...);
    }

    /// The object that a getter hands out; null when it fails.
    template <int Slot, class Interface, class... Arguments>
    ComPtr<Interface> object(Arguments... arguments) {
        Interface* value = nullptr;
        return ComPtr<Interface>(SUCCEEDED(call<Slot>(arguments..., &value)) ? value : nullptr);
    }

    /// The string that a getter hands out; null when it fails.
    template <int Slot>
    ComString string() {
        wchar_t* value = nullptr;
        return ComString(SUCCEEDED(call<Slot>(&value)) ? value : nullptr);
    }

    /// Adds an event handler that stays until the web view closes.
    template <int Slot, class Handler>
    HRESULT subscribe(typename Handler::Function function) {
        std::int64_t token = 0;
        return call<Slot>(Handler::make(std::move(function)).get(), &token);
    }
};

/// An interface that we implement, whose one method runs a function.
template <GUID Id, class First, class Second>
class Handler : public IUnknown {
public:
    static constexpr GUID kId = Id;
    using Function = std::function<void(First, Second)>;

    virtual HRESULT STDMETHODCALLTYPE Invoke(First first, Second second) = 0;

    static ComPtr<Handler> make(Function function) {
        struct Object final : ComObject<Handler> {
            HRESULT STDMETHODCALLTYPE Invoke(First first, Second second) override {
                // An exception must not unwind through the runtime's frames.
                try {
                    function(first, second);
                    return S_OK;
                } catch (...) {
                    return E_FAIL;
                }
            }
            Function function;
        };
        auto* object = new Object;
        object->function = std::move(function);
        return ComPtr<Handler>(object);
    }
};

/// Reads an identifier in its usual written form, such as "b96d755e-0319-4e92-a296-23436f46a1fc".
consteval GUID guid(std::string_view text) {
    const auto number = [&](std::size_t digits) {
        if (text.starts_with('-')) text.remove_prefix(1);
        std::uint32_t value = 0;
        for (const char digit : text.substr(0, digits))
            value = value * 16 + std::string_view("0123456789abcdef").find(digit);
        text.remove_prefix(digits);
        return value;
    };
    GUID id{number(8), static_cast<std::uint16_t>(number(4)), static_cast<std::uint16_t>(number(4)), {}};
    for (auto& byte : id.Data4) byte = static_cast<std::uint8_t>(number(2));
    return id;
}

struct Environment;
struct Controller;
struct WebView;

struct Request : Provided {
    ComString uri() { return string<3>(); }
};

struct Response : Provided {};

struct ResourceRequested : Provided {
    ComPtr<Request> request() { return object<3, Request>(); }
    HRESULT respond(Response* response) { return call<5>(response); }
};

struct MessageReceived : Provided {
    /// The address of the document that sent the message.
    ComString source() { return string<3>(); }
    /// Null when the page posted something other than a string.
    ComString text() { return string<5>(); }
};

struct NewWindowRequested : Provided {
    HRESULT mark_handled() { return call<6>(BOOL{TRUE}); }
};

struct PermissionRequested : Provided {
    static constexpr int kMicrophone = 1;
    enum class State { allow = 1, deny = 2 };

    ComString uri() { return string<3>(); }
    HRESULT get_kind(int* kind) { return call<4>(kind); }
    HRESULT answer(State state) { return call<7>(state); }
};

using OnEnvironment = Handler<guid("4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d"), HRESULT, Environment*>;
using OnController = Handler<guid("6c4819f3-c9b7-4260-8127-c9f5bde7f68c"), HRESULT, Controller*>;
using OnScriptAdded = Handler<guid("b99369f3-9b11-47b5-bc6f-8e7895fcea17"), HRESULT, LPCWSTR>;
using OnScriptRun = Handler<guid("49511172-cc67-4bca-9923-137112f4c4cc"), HRESULT, LPCWSTR>;
using OnContentLoading = Handler<guid("364471e7-f2be-4910-bdba-d72077d51c4b"), WebView*, IUnknown*>;
using OnNavigationCompleted = Handler<guid("d33a35bf-1c49-4f98-93ab-006e0533fe1c"), WebView*, IUnknown*>;
using OnMessage = Handler<guid("57213f19-00e6-49fa-8e07-898ea01ecbd2"), WebView*, MessageReceived*>;
using OnResource = Handler<guid("ab00b74c-15f1-4646-80e8-e76341d25d71"), WebView*, ResourceRequested*>;
using OnNewWindow = Handler<guid("d4c185fe-c81c-4989-97af-2d3fa7ab5651"), WebView*, NewWindowRequested*>;
using OnPermission = Handler<guid("15e1c6a3-c72a-4df3-91d7-d097fbec6bfd"), WebView*, PermissionRequested*>;

struct Settings : Provided {
    HRESULT enable_status_bar(BOOL enabled) { return call<10>(enabled); }
    HRESULT enable_developer_tools(BOOL enabled) { return call<12>(enabled); }
    HRESULT enable_zoom(BOOL enabled) { return call<18>(enabled); }
};

struct WebView : Provided {
    static constexpr int kAllResources = 0;

    ComPtr<Settings> settings() { return object<3, Settings>(); }
    HRESULT navigate(LPCWSTR uri) { return call<5>(uri); }
    HRESULT add_document_script(LPCWSTR script, OnScriptAdded* done) { return call<27>(script, done); }
    HRESULT run_script(LPCWSTR script, OnScriptRun* done) { return call<29>(script, done); }
    HRESULT post_json(LPCWSTR json) { return call<32>(json); }
    HRESULT intercept(LPCWSTR uri_pattern) { return call<57>(uri_pattern, kAllResources); }

    HRESULT on_content_loading(OnContentLoading::Function f) { return subscribe<9, OnContentLoading>(f); }
    HRESULT on_navigation_completed(OnNavigationCompleted::Function f) {
        return subscribe<15, OnNavigationCompleted>(f);
    }
    HRESULT on_permission(OnPermission::Function f) { return subscribe<23, OnPermission>(f); }
    HRESULT on_message(OnMessage::Function f) { return subscribe<34, OnMessage>(f); }
    HRESULT on_new_window(OnNewWindow::Function f) { return subscribe<44, OnNewWindow>(f); }
    HRESULT on_resource(OnResource::Function f) { return subscribe<55, OnResource>(f); }
};

struct Controller : Provided {
    static constexpr int kProgrammatic = 0;

    HRESULT set_visible(BOOL visible) { return call<4>(visible); }
    HRESULT set_bounds(RECT bounds) { return call<6>(bounds); }
    HRESULT focus() { return call<12>(kProgrammatic); }
    HRESULT parent_moved() { return call<23>(); }
    ComPtr<WebView> web_view() { return object<25, WebView>(); }
};

struct Environment : Provided {
    HRESULT create_controller(HWND parent, OnController* done) { return call<3>(parent, done); }
    ComPtr<Response> create_response(IStream* body, int status, LPCWSTR reason, LPCWSTR headers) {
        return object<4, Response>(body, status, reason, headers);
    }
};

/// What the runtime asks us while it creates an environment. The order of the methods is the binary layout.
struct EnvironmentOptions : IUnknown {
    static constexpr GUID kId = guid("2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5");

    virtual HRESULT STDMETHODCALLTYPE get_browser_arguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_browser_arguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_language(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_target_version(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_target_version(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_single_sign_on(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_single_sign_on(BOOL value) = 0;
};

}  // namespace tarvel::webview2

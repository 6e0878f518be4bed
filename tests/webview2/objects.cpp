/*
 * Builds the method tables behind `Object` and takes hold of the program's own objects in `Peer`.
 * Whatever does not fit goes to `fault`, which ends the process.
 */
#include "webview2/objects.h"

#include <shlwapi.h>

#include <cstdlib>

#include "base/diagnostic.h"
#include "platform/windows/win32.h"

namespace tarvel::webview2_double {

void fault(const std::string& text) {
    diagnostic("WebView2 double: {}", text);
    // Skips destructors and exit handlers, which could otherwise run in the middle of a call from
    // the program.
    std::_Exit(70);
}

Object& Object::make(const char* interface_name) {
    auto& object = *new Object;
    object.name_ = interface_name;
    // One function serves all slots whatever their arguments, since it reads just the object and
    // never returns.
    object.slots_.fill(reinterpret_cast<void*>(
        +[](Object* self) { fault(fmt::format("a slot of {} was called that means something else", self->name_)); }));
    object.slots_[0] = reinterpret_cast<void*>(+[]() -> HRESULT { return E_NOINTERFACE; });
    object.slots_[1] = object.slots_[2] = reinterpret_cast<void*>(+[]() -> ULONG { return 1; });
    return object;
}

// COM lets the receiver of a string free it with `CoTaskMemFree`, so it must come from that
// allocator, as `SHStrDupW` ensures.
LPWSTR Object::com_string(const std::string& text) {
    LPWSTR copy = nullptr;
    SHStrDupW(wide(text).c_str(), &copy);
    return copy;
}

void Object::check_thread() const {
    if (GetCurrentThreadId() != thread_) fault(fmt::format("{} was called on another thread", name_));
}

// `QueryInterface` adds a reference that is not released, so the pointer stays good in copies of
// the peer and in tasks that run later.
Peer::Peer(IUnknown* object, const wchar_t* id) {
    IID parsed{};
    if (FAILED(IIDFromString(id, &parsed)) || FAILED(object->QueryInterface(parsed, &object_))) {
        fault("an object of the program is not " + narrow(id));
    }
}

std::string Peer::take(LPWSTR value) {
    std::string text = narrow(value);
    CoTaskMemFree(value);
    return text;
}

}  // namespace tarvel::webview2_double

#pragma once

// COM objects made of nothing but numbered slots. They share no declaration with the product, so a wrong slot or
// identifier on its side ends the process here with a message.

#include <windows.h>

#include <objbase.h>

#include <array>
#include <functional>
#include <string>
#include <type_traits>

namespace tarvel::webview2_double {

[[noreturn]] void fault(const std::string& text);

/// An object of the runtime. It is never freed.
class Object {
public:
    /// Every slot but those of `IUnknown` is a fault until it is filled.
    static Object& make(const char* interface_name);

    /// A method that returns nothing succeeds. One that returns an `HRESULT` answers with it, as a refusal does.
    template <int Slot, class Answer, class... Arguments>
    Object& fill(std::function<Answer(Arguments...)> method) {
        using Method = decltype(method);
        methods_[Slot] = new Method(std::move(method));
        slots_[Slot] = reinterpret_cast<void*>(+[](Object* self, Arguments... arguments) -> HRESULT {
            self->check_thread();
            if constexpr (std::is_same_v<Answer, HRESULT>) {
                return (*static_cast<Method*>(self->methods_[Slot]))(arguments...);
            } else {
                (*static_cast<Method*>(self->methods_[Slot]))(arguments...);
                return S_OK;
            }
        });
        return *this;
    }

    template <int Slot, class Lambda>
    Object& on(Lambda method) {
        return fill<Slot>(std::function(method));
    }

    /// A getter of a string.
    template <int Slot>
    Object& gives(const std::string& text) {
        return on<Slot>([text](LPWSTR* value) { *value = com_string(text); });
    }

private:
    static constexpr int kSlots = 64;
    static LPWSTR com_string(const std::string& text);
    void check_thread() const;

    void** table_ = slots_.data();  ///< What makes this a COM object: it must come first.
    std::array<void*, kSlots> slots_{};
    std::array<void*, kSlots> methods_{};
    const char* name_ = "";
    DWORD thread_ = GetCurrentThreadId();
};

/// An object of the product's, which is kept alive from here on.
class Peer {
public:
    Peer() = default;
    /// `id` is what the object must answer to, in braces.
    Peer(IUnknown* object, const wchar_t* id);

    template <int Slot, class... Arguments>
    void call(Arguments... arguments) const {
        if (!object_) fault("the program has registered no handler for this");
        const auto method = (*static_cast<HRESULT (***)(void*, Arguments...)>(object_))[Slot];
        if (FAILED(method(object_, arguments...))) fault("a method of the program failed");
    }

    template <class First, class Second>
    void invoke(First first, Second second) const {
        call<3>(first, second);
    }

    template <int Slot>
    std::string text() const {
        LPWSTR value = nullptr;
        call<Slot>(&value);
        return take(value);
    }

private:
    static std::string take(LPWSTR value);

    void* object_ = nullptr;
};

}  // namespace tarvel::webview2_double

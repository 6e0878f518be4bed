#pragma once

#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <memory>

namespace tarvel {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};

/// Owns one reference to a COM object.
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

/// A reference of our own to an object that a callback only lends.
template <class Interface>
ComPtr<Interface> retain(Interface* object) {
    object->AddRef();
    return ComPtr<Interface>(object);
}

struct ComFree {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

/// Owns a string that a COM method handed out.
using ComString = std::unique_ptr<wchar_t, ComFree>;

/// The counting half of a COM object of ours, for an interface with a `kId`. It starts with one reference.
template <class Interface>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) final {
        *object = id == IID_IUnknown || id == Interface::kId ? static_cast<Interface*>(this) : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() final { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() final {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Declared here and not in the interface, so that its slots come after the interface's own.
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_ = 1;
};

}  // namespace tarvel

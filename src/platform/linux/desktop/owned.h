#pragma once

#include <memory>

#include <glib-object.h>

#include "base/result.h"

namespace tarvel {

template <auto Release>
struct Releaser {
    void operator()(auto* pointer) const { Release(pointer); }
};

template <class T>
using OwnedObject = std::unique_ptr<T, Releaser<g_object_unref>>;
using OwnedText = std::unique_ptr<char, Releaser<g_free>>;

/// A failure with the message of `error`, which it frees.
inline std::unexpected<std::string> glib_failure(GError* error) {
    auto failure = fail(error->message);
    g_error_free(error);
    return failure;
}

}  // namespace tarvel

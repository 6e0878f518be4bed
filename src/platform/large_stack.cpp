#include "platform/large_stack.h"

#include <pthread.h>

#include <system_error>

namespace tarvel {

// `std::thread` cannot choose its stack, and both of our toolchains have POSIX threads beneath it.
Result<void> run_with_stack(std::size_t bytes, std::function<void()> work) {
    const auto start = [](void* function) -> void* {
        (*static_cast<std::function<void()>*>(function))();
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread{};
    int error = pthread_attr_setstacksize(&attributes, bytes);
    if (error == 0) error = pthread_create(&thread, &attributes, start, &work);
    pthread_attr_destroy(&attributes);
    if (error != 0) return fail(std::generic_category().message(error));
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace tarvel

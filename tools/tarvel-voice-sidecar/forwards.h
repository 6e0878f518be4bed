#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "base/clock.h"

namespace tarvel::voice_sidecar {

/// The requests that we are forwarding to the gateway, and our end, which waits for them. A call that the gateway sets
/// up once the end has begun has nobody left to take it, and is released.
class Forwards {
public:
    /// Counts one request as under way for as long as it lives.
    class Under {
    public:
        explicit Under(Forwards& forwards);
        Under(const Under&) = delete;
        Under& operator=(const Under&) = delete;
        ~Under();

    private:
        Forwards& forwards_;
    };

    bool ending() const;

    /// Begins our end, and waits until no request is under way, or `limit` has passed.
    void end(Duration limit);

private:
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t under_way_ = 0;
    bool ending_ = false;
};

}  // namespace tarvel::voice_sidecar

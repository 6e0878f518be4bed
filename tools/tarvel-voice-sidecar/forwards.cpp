#include "forwards.h"

namespace tarvel::voice_sidecar {

Forwards::Under::Under(Forwards& forwards) : forwards_(forwards) {
    const std::scoped_lock lock(forwards_.mutex_);
    ++forwards_.under_way_;
}

Forwards::Under::~Under() {
    const std::scoped_lock lock(forwards_.mutex_);
    if (--forwards_.under_way_ == 0) forwards_.idle_.notify_all();
}

bool Forwards::ending() const {
    const std::scoped_lock lock(mutex_);
    return ending_;
}

void Forwards::end(Duration limit) {
    std::unique_lock lock(mutex_);
    ending_ = true;
    idle_.wait_for(lock, limit, [this] { return under_way_ == 0; });
}

}  // namespace tarvel::voice_sidecar

/*
 * Keeps secrets in a map in memory, so that a test can make the store slow or failing. Read, write
 * and remove take the same path: wait while the store is held, take `store_lock`, ask the current
 * fault, then touch the map. `set_fault` and `reset` change the same state under the same lock.
 */
#include "headless/memory_store.h"

#include <map>
#include <mutex>
#include <thread>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/secret_store.h"

namespace tarvel {
namespace {

using memory_store::Operation;

std::mutex store_lock;
std::map<std::string, std::string, std::less<>> secrets;
memory_store::Fault current_fault;

/// A slow store, as Windows' can be: while a file `holding` stands in the folder that `TARVEL_TEST_STORE` names, each
/// operation adds the key to the file `held` there, and waits until `holding` is gone.
void wait_while_held(std::string_view key) {
    const auto folder = env_var("TARVEL_TEST_STORE");
    if (!folder || !path_exists(Path(*folder) / "holding")) return;
    std::ignore = append_to_file(Path(*folder) / "held", std::string(key) + '\n');
    while (path_exists(Path(*folder) / "holding")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

CredentialResult<void> admit(Operation operation, std::string_view key) {
    // Runs with `store_lock` held, so a fault that calls the store or `set_fault` would lock the
    // same mutex twice. With no fault set, every operation is admitted.
    if (auto error = current_fault ? current_fault(operation, key) : std::nullopt) return std::unexpected(*error);
    return {};
}

}  // namespace

void memory_store::set_fault(Fault fault) {
    const std::scoped_lock guard(store_lock);
    current_fault = std::move(fault);
}

void memory_store::reset() {
    const std::scoped_lock guard(store_lock);
    secrets.clear();
    current_fault = nullptr;
}

CredentialResult<std::optional<std::string>> secret_store::read(std::string_view key) {
    // Waits before it locks, so that a held operation does not keep `reset` or `set_fault`
    // waiting.
    wait_while_held(key);
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::read, key));
    const auto found = secrets.find(key);
    // A missing key is a success without a value, not an error.
    if (found == secrets.end()) return std::nullopt;
    return found->second;
}

Result<void> secret_store::write(std::string_view key, std::string_view value) {
    wait_while_held(key);
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::write, key));
    secrets[std::string(key)] = value;
    return {};
}

Result<void> secret_store::remove(std::string_view key) {
    wait_while_held(key);
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::remove, key));
    // Erasing a missing key changes nothing and still succeeds.
    secrets.erase(std::string(key));
    return {};
}

}  // namespace tarvel

#include "headless/memory_store.h"

#include <map>
#include <mutex>

#include "platform/secret_store.h"

namespace tarvel {
namespace {

using memory_store::Operation;

std::mutex store_lock;
std::map<std::string, std::string, std::less<>> secrets;
memory_store::Fault current_fault;

CredentialResult<void> admit(Operation operation, std::string_view key) {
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
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::read, key));
    const auto found = secrets.find(key);
    if (found == secrets.end()) return std::nullopt;
    return found->second;
}

Result<void> secret_store::write(std::string_view key, std::string_view value) {
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::write, key));
    secrets[std::string(key)] = value;
    return {};
}

Result<void> secret_store::remove(std::string_view key) {
    const std::scoped_lock guard(store_lock);
    TRY(admit(Operation::remove, key));
    secrets.erase(std::string(key));
    return {};
}

}  // namespace tarvel

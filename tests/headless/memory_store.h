#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/credentials.h"

// Controls for the secret store of the test programs.

namespace tarvel::memory_store {

enum class Operation { read, write, remove };

/// Asked before each operation; a failure that it answers becomes that operation's error.
using Fault = std::function<std::optional<Failure<CredentialFailure>>(Operation, std::string_view key)>;

void set_fault(Fault fault);

/// Forgets every secret, and the fault.
void reset();

}  // namespace tarvel::memory_store

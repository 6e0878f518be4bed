#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/credentials.h"

// The store behind `platform/credentials.h`, which checks the limits first and is its only caller.

namespace tarvel::secret_store {

CredentialResult<std::optional<std::string>> read(std::string_view key);
Result<void> write(std::string_view key, std::string_view value);
Result<void> remove(std::string_view key);

}  // namespace tarvel::secret_store

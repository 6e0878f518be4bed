#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files.h"

namespace tarvel::host {

/// Checks that the owner of a key has signed the file that `content` reads, and answers the trusted comment, which is
/// checked too. The key and the signature are the texts of minisign's own files.
Result<std::string> verify_minisign(std::string_view key_file, std::string_view signature_file,
                                    const FileReader& content);

}  // namespace tarvel::host

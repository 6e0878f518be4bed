#include "base/diagnostic.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(Diagnostic, IsOneLineWithoutSecrets) {
    EXPECT_EQ(
        diagnostic_line("keeper: HTTP 401: {\"api_key\": \"sk-proj-Ab3dEf6hIj9kLm2nOp5q\"}\nfrom wss://u:pw@relay/ws"),
        "[tarvel] keeper: HTTP 401: {\"api_key\": \"<redacted>\"} from wss://relay/ws\n");
}

}  // namespace
}  // namespace tarvel

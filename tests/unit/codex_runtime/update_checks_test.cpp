#include "codex_runtime/update_checks.h"

#include <gtest/gtest.h>

#include "platform/root_certificates.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

TEST(MirrorUpdateCheck, TrustsOnlyTheBuiltInRootsForTheAdminServer) {
    TestProfile profile;
    const ScriptedServer server(http_answer(200, R"({"mirror": {"available": false}})"), ScriptedServer::Security::tls);
    put_file(profile.home() / "roots.pem", server.certificate());
    profile.set_env("SSL_CERT_FILE", path_text(profile.home() / "roots.pem"));
    if (must(system_root_certificates()) != server.certificate()) GTEST_SKIP() << "no root can be added here";

    EXPECT_PRED_FORMAT2(testing::IsSubstring, "self-signed certificate",
                        error_of(codex_mirror_update_check(server.url())));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tarvel

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "unit/support/test_profile.h"

int main(int argc, char** argv) {
    tarvel::prepare_standard_streams();
    testing::InitGoogleTest(&argc, argv);
    // Also a test that asks for no profile of its own must never see the real home.
    const tarvel::TestProfile fallback;
    return RUN_ALL_TESTS();
}

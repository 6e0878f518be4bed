/*
 * Parses the system's root certificates with OpenSSL, to show that they come as PEM text which can
 * be read to its end.
 */
#include "platform/root_certificates.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <memory>

#include "unit/support/results.h"

namespace tarvel {
namespace {

TEST(RootCertificates, TheSystemsRootsComeInAFormThatTlsReads) {
    const std::string pem = must(system_root_certificates());
    // The BIO reads the string's bytes in place, so `pem` has to outlive it.
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                          &BIO_free);
    int count = 0;
    for (; X509* root = PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr); ++count) X509_free(root);
    EXPECT_GT(count, 10);
    // A null also ends the loop at a damaged block, but then text would be left over.
    EXPECT_TRUE(BIO_eof(input.get()));
}

}  // namespace
}  // namespace tarvel

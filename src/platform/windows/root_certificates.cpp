#include "platform/root_certificates.h"

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/windows/win32.h"

namespace tarvel {
namespace {

/// The store also holds roots that are trusted only for signing code or mail.
bool vouches_for_servers(const CERT_CONTEXT* certificate) {
    DWORD size = 0;
    if (!CertGetEnhancedKeyUsage(certificate, 0, nullptr, &size)) return false;
    std::vector<std::byte> buffer(size);
    auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.data());
    if (!CertGetEnhancedKeyUsage(certificate, 0, usage, &size)) return false;
    // An empty list means "for anything" with this error, and "for nothing" without it.
    if (usage->cUsageIdentifier == 0) return GetLastError() == static_cast<DWORD>(CRYPT_E_NOT_FOUND);
    return std::ranges::any_of(std::span(usage->rgpszUsageIdentifier, usage->cUsageIdentifier),
                               [](std::string_view purpose) { return purpose == szOID_PKIX_KP_SERVER_AUTH; });
}

std::string pem_of(const CERT_CONTEXT& certificate) {
    DWORD size = 0;
    const auto encode = [&](char* text) {
        return CryptBinaryToStringA(certificate.pbCertEncoded, certificate.cbCertEncoded, CRYPT_STRING_BASE64HEADER,
                                    text, &size);
    };
    std::string pem(encode(nullptr) ? size : 0, '\0');
    pem.resize(!pem.empty() && encode(pem.data()) ? size : 0);
    return pem;
}

}  // namespace

// The user's view of the store includes the machine's roots, and those that a group policy has added.
Result<std::string> system_root_certificates() {
    const auto close = [](HCERTSTORE opened) { CertCloseStore(opened, 0); };
    const std::unique_ptr<void, decltype(close)> store(CertOpenSystemStoreW(0, L"ROOT"));
    if (!store) return system_failure();
    std::string roots;
    for (const CERT_CONTEXT* root = nullptr; (root = CertEnumCertificatesInStore(store.get(), root)) != nullptr;) {
        if (CertVerifyTimeValidity(nullptr, root->pCertInfo) == 0 && vouches_for_servers(root)) roots += pem_of(*root);
    }
    return roots;
}

}  // namespace tarvel

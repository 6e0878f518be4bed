/*
 * Parses minisign's key and signature texts into records and checks two Ed25519 signatures with
 * the one key. The first covers the package or its digest, the second covers the first signature
 * joined to the trusted comment. The comment is returned only after both have passed, so nothing
 * unsigned reaches the caller as a result.
 */
#include "host/update/minisign.h"

#include <openssl/evp.h>

#include <memory>

#include "base/encoding.h"
#include "base/text.h"

namespace tarvel::host {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;
constexpr std::size_t kDigestSize = 64;
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

constexpr std::string_view kSignsContent = "Ed";
constexpr std::string_view kSignsDigest = "ED";

/// The second line of either file.
struct Record {
    std::string algorithm;
    std::string key_id;
    std::string payload;
};

// The base64 line holds two bytes of algorithm, eight of key id and then the payload, so a key
// must decode to 10 + 32 = 42 bytes and a signature to 10 + 64 = 74. The exact size is checked
// before the text is cut up, which keeps each `substr` in range.
std::optional<Record> read_record(const std::vector<std::string_view>& lines, std::size_t payload_size) {
    const auto bytes = lines.size() > 1 ? from_base64(trim(lines[1])) : std::nullopt;
    if (!bytes || bytes->size() != 10 + payload_size) return std::nullopt;
    Record record{bytes->substr(0, 2), bytes->substr(2, 8), bytes->substr(10)};
    if (!is_one_of(record.algorithm, {kSignsContent, kSignsDigest})) return std::nullopt;
    return record;
}

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

/// Read piece by piece, so that a package of any size costs no more memory than one piece.
Result<std::string> blake2b(const FileReader& content) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_blake2b512(), nullptr) != 1) {
        return fail("the package's digest could not be computed");
    }
    std::string piece(kPieceSize, '\0');
    for (std::uint64_t offset = 0;;) {
        // A read may fill only part of the buffer, whose tail then still holds older bytes, so
        // just `count` of them are hashed.
        const std::size_t count = TRY(content.read_at(offset, piece));
        if (count == 0) break;
        if (EVP_DigestUpdate(hash.get(), piece.data(), count) != 1) {
            return fail("the package's digest could not be computed");
        }
        offset += count;
    }
    std::string digest(kDigestSize, '\0');
    if (EVP_DigestFinal_ex(hash.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr) != 1) {
        return fail("the package's digest could not be computed");
    }
    return digest;
}

/// What the signature covers: the package's digest or, in the legacy form that Ed25519 takes only whole, the package.
Result<std::string> signed_message(std::string_view algorithm, const FileReader& content) {
    // `read_record` lets only the two algorithms through, so whatever is not the digest form here
    // is the legacy one.
    if (algorithm == kSignsDigest) return blake2b(content);
    const std::uint64_t size = TRY(content.size());
    return content.read_range(0, size);
}

bool is_ed25519_signature(std::string_view signature, std::string_view message, std::string_view key_bytes) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes_of(key_bytes), key_bytes.size()), &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> check(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named. Only 1 means a match: OpenSSL also
    // reports errors with negative values, which would count as true. A signature of the wrong
    // length fails here too, which matters for the comment's signature, as its length is not
    // checked earlier.
    return key && check && EVP_DigestVerifyInit(check.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(check.get(), bytes_of(signature), signature.size(), bytes_of(message), message.size()) == 1;
}

}  // namespace

Result<std::string> verify_minisign(std::string_view key_file, std::string_view signature_file,
                                    const FileReader& content) {
    const auto key = read_record(split_lines(key_file), kKeySize);
    if (!key) return fail("the updater's public key is malformed");

    const auto lines = split_lines(signature_file);
    const auto signature = read_record(lines, kSignatureSize);
    // The fourth line must exist before `lines[2]` and `lines[3]` are read below.
    if (!signature || lines.size() < 4) return fail("the signature is malformed");
    const auto comment = strip_prefix(lines[2], "trusted comment: ");
    const auto comment_signature = from_base64(trim(lines[3]));
    if (!comment || !comment_signature) return fail("the signature is malformed");
    // The id only gives a clearer error for a wrong key; the proof is in the checks that follow.
    if (signature->key_id != key->key_id) return fail("the package was signed with another key");

    const std::string message = TRY(signed_message(signature->algorithm, content));
    if (!is_ed25519_signature(signature->payload, message, key->payload)) {
        return fail("the signature does not match the package");
    }
    // The signed bytes are the 64 of the first signature and then the comment without its prefix.
    // This ties the two together: a comment moved here from another signature does not pass.
    if (!is_ed25519_signature(*comment_signature, signature->payload + std::string(*comment), key->payload)) {
        return fail("the signature's trusted comment has been changed");
    }
    return std::string(*comment);
}

}  // namespace tarvel::host

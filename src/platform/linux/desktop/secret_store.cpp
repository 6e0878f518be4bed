/*
 * Keeps each secret as an item of the desktop's keyring through libsecret, found by the
 * application identifier and the key. Reading, writing and removing build the same attributes and
 * pass libsecret's error through one function that words it. When a lookup or a removal finds
 * nothing, a second search decides whether the item is absent or merely locked.
 */
#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include "base/settings.h"
#include "base/unicode.h"
#include "platform/credentials.h"
#include "platform/linux/desktop/owned.h"

namespace tarvel::secret_store {
namespace {

// Items are matched by these two attributes alone, whatever their schema name. Renaming an
// attribute would put the secrets already stored out of reach.
const SecretSchema kSchema{
    .name = "org.freedesktop.Secret.Generic",
    .flags = SECRET_SCHEMA_DONT_MATCH_NAME,
    .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

using Attributes = std::unique_ptr<GHashTable, Releaser<g_hash_table_unref>>;
using Secret = std::unique_ptr<SecretValue, Releaser<secret_value_unref>>;

Attributes attributes_of(std::string_view key) {
    return Attributes(secret_attributes_build(&kSchema, "service", std::string(settings::kIdentifier).c_str(),
                                              "username", std::string(key).c_str(), nullptr));
}

// Takes ownership of `error`; null means success. Errors of D-Bus or of input and output count as
// a store that was not reached.
Result<void> outcome(GError* error) {
    if (error == nullptr) return {};
    const bool unreachable = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR;
    return prefixed<void>(
        unreachable ? "Couldn't access platform secure storage: " : "Platform secure storage failure: ",
        glib_failure(error));
}

/// libsecret takes an item that stays locked for one that is not there.
Result<void> check_absent(std::string_view key) {
    GError* error = nullptr;
    // Without flags the search does not unlock anything, yet it lists locked items, so a match
    // after a failed lookup means a locked one.
    GList* found =
        secret_password_searchv_sync(&kSchema, attributes_of(key).get(), SECRET_SEARCH_NONE, nullptr, &error);
    TRY(outcome(error));
    if (found == nullptr) return {};
    g_list_free_full(found, g_object_unref);
    return fail("Couldn't access platform secure storage: the keyring is locked");
}

}  // namespace

CredentialResult<std::optional<std::string>> read(std::string_view key) {
    GError* error = nullptr;
    const Secret secret(secret_password_lookupv_binary_sync(&kSchema, attributes_of(key).get(), nullptr, &error));
    TRY(outcome(error));
    if (!secret) {
        TRY(check_absent(key));
        return std::nullopt;
    }
    gsize size = 0;
    const char* bytes = secret_value_get(secret.get(), &size);
    if (!is_valid_utf8({bytes, size}))
        return fail_as(CredentialFailure::undecodable, std::string(kUndecodableCredentialText));
    // The bytes belong to `secret`, so they are copied before it is released, by size because they
    // may hold zeros.
    return std::string(bytes, size);
}

Result<void> write(std::string_view key, std::string_view value) {
    // The length is passed because a view need not end in a zero; an empty view may even have a
    // null pointer.
    const Secret secret(
        secret_value_new(value.empty() ? "" : value.data(), static_cast<gssize>(value.size()), "text/plain"));
    const std::string label = fmt::format("{}.{}", key, settings::kIdentifier);
    GError* error = nullptr;
    secret_password_storev_binary_sync(&kSchema, attributes_of(key).get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       secret.get(), nullptr, &error);
    return outcome(error);
}

Result<void> remove(std::string_view key) {
    GError* error = nullptr;
    const gboolean removed = secret_password_clearv_sync(&kSchema, attributes_of(key).get(), nullptr, &error);
    TRY(outcome(error));
    // False without an error means that nothing was removed, which is a success only if the item
    // is truly absent.
    return removed == TRUE ? Result<void>() : check_absent(key);
}

}  // namespace tarvel::secret_store

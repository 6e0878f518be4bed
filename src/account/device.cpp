/*
 * Gives the admin server an id and a name for this machine. The id is looked up in the credential
 * store on each call and made at random when no usable one is there; the header and the identity
 * record both take it from that one function. The name comes from the environment, or else from
 * running a command.
 */
#include "account/device.h"

#include "account/credential_keys.h"
#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "platform/credentials.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/random.h"

namespace tarvel {
namespace {

constexpr std::size_t kShortestDeviceId = 16;

}  // namespace

std::string get_or_create_device_id() {
    const auto stored = read_credential(kDeviceIdKey);
    if (stored && *stored && (*stored)->size() >= kShortestDeviceId) return **stored;

    // Being one for the process, it also makes simultaneous first calls agree.
    static const std::string new_id = random_hex(16);
    // An undecodable entry is replaced like a missing or short one. After another read failure the
    // store may still hold a good id, so nothing is written over it.
    const bool store_failed = !stored && stored.error().kind != CredentialFailure::undecodable;
    if (!store_failed) std::ignore = write_credential(kDeviceIdKey, new_id);
    return new_id;
}

net::Header device_id_header() {
    return {"X-Device-Id", get_or_create_device_id()};
}

std::string host_name() {
    if (const auto name = env_var("COMPUTERNAME"); name && !is_blank(*name)) return std::string(trim(*name));
    const auto run = run_to_end({.program = "hostname"});
    return run ? std::string(trim(console_text(run->output))) : "";
}

TARVEL_JSON_WRITER(DeviceIdentity, device_id, device_name)

DeviceIdentity device_identity() {
    return {get_or_create_device_id(), host_name()};
}

}  // namespace tarvel

#pragma once

#include <string>

#include "base/json_fwd.h"
#include "net/http_client.h"

// How the admin server tells one user's machines apart.

namespace tarvel {

/// Made on first use and then kept for good, through sign-out and uninstall. While the store fails, one id stands in
/// for it that is the same for the life of the process; the stored one is never overwritten because of that.
std::string get_or_create_device_id();

/// `X-Device-Id` with that id.
net::Header device_id_header();

/// The computer's name; empty when it cannot be found out.
std::string host_name();

struct DeviceIdentity {
    std::string device_id;
    std::string device_name;

    Json to_json() const;
};

DeviceIdentity device_identity();

}  // namespace tarvel

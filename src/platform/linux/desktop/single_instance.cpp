/*
 * Lets one process per session own the identifier and sends later launches to it. Claiming
 * registers an application with one action. The first process keeps the name and gets its handler
 * called through that action; a later one activates the action remotely with its own arguments and
 * reports that it handed over. The handler and the application are shared state that lasts until
 * release.
 */
#include "platform/single_instance.h"

#include <gio/gio.h>

#include "platform/environment.h"
#include "platform/linux/desktop/owned.h"

// GApplication does the work: it owns the identifier as a name on the user's session bus.

namespace tarvel {
namespace {

constexpr const char* kAction = "second-launch";

OwnedObject<GApplication> application;
SecondLaunchHandler second_launch_handler;

/// Frees the array of `g_variant_get_strv`, whose texts are the variant's own.
void free_array(const char** texts) {
    g_free(static_cast<void*>(texts));
}

void on_second_launch_action(GSimpleAction*, GVariant* parameter, gpointer) {
    gsize count = 0;
    const std::unique_ptr<const char*, Releaser<free_array>> texts(g_variant_get_strv(parameter, &count));
    second_launch_handler({texts.get(), texts.get() + count});
}

void hand_over() {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_STRING_ARRAY);
    for (const std::string& argument : program_arguments()) g_variant_builder_add(&arguments, "s", argument.c_str());
    g_action_group_activate_action(G_ACTION_GROUP(application.get()), kAction, g_variant_builder_end(&arguments));
    // Activation only queues a message, which would be lost if the process ended before it was
    // sent.
    g_dbus_connection_flush_sync(g_application_get_dbus_connection(application.get()), nullptr, nullptr);
}

}  // namespace

Result<Instance> claim_single_instance(std::string_view identifier, SecondLaunchHandler on_second_launch) {
    // Handler and action are in place before registration, because another launch can call as soon
    // as the name is owned.
    second_launch_handler = std::move(on_second_launch);
    application.reset(g_application_new(std::string(identifier).c_str(), G_APPLICATION_DEFAULT_FLAGS));
    if (!application) return fail("{} is not a valid application identifier", identifier);
    const GActionEntry action{.name = kAction, .activate = on_second_launch_action, .parameter_type = "as"};
    g_action_map_add_action_entries(G_ACTION_MAP(application.get()), &action, 1, nullptr);

    GError* error = nullptr;
    if (g_application_register(application.get(), nullptr, &error) == FALSE) return glib_failure(error);
    if (g_application_get_is_remote(application.get()) == FALSE) return Instance::first;
    hand_over();
    return Instance::handed_over;
}

void release_single_instance() {
    // This reference keeps the connection alive past the application, so that the flush can still
    // send out the release of the name.
    const OwnedObject<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    application.reset();
    if (bus) g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
}

}  // namespace tarvel

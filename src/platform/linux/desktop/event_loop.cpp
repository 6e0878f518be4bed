#include "platform/event_loop.h"

#include <gtk/gtk.h>

namespace tarvel {

Result<void> open_desktop() {
    // The user's locale would change how numbers are written and how the system words its errors.
    gtk_disable_setlocale();
    if (gtk_init_check(nullptr, nullptr) == FALSE) return fail("there is no display");
    return {};
}

void run_event_loop() {
    gtk_main();
}

void quit_event_loop() {
    gtk_main_quit();
}

void post_to_main_thread(std::function<void()> task) {
    using Task = std::function<void()>;
    const auto run = [](gpointer posted) -> gboolean {
        (*static_cast<Task*>(posted))();
        return G_SOURCE_REMOVE;
    };
    g_idle_add_full(G_PRIORITY_DEFAULT, run, new Task(std::move(task)),
                    [](gpointer posted) { delete static_cast<Task*>(posted); });
}

}  // namespace tarvel

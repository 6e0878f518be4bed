/*
 * Runs the single GTK window around the web view, along with its save dialog. `create_window`
 * stores the handlers and the window in file-level variables, which the signal callback and the
 * later show, hide and dialog calls use. Closing the window only reports the wish through
 * `close_requested`, and showing or hiding does nothing before the window exists.
 */
#include "platform/window.h"

#include "platform/dialogs.h"
#include "platform/linux/desktop/owned.h"
#include "platform/linux/desktop/web_view.h"

namespace tarvel {
namespace {

GtkWindow* window = nullptr;
WindowHandlers window_handlers;

// Stopping the event keeps GTK from destroying the window, so it can be shown again later.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer) {
    window_handlers.close_requested();
    return GDK_EVENT_STOP;
}

void set_icon(std::string_view png) {
    // The stream borrows the bytes, which is enough because decoding ends before this function
    // returns. Bytes that cannot be decoded give a null icon, and GTK falls back to its default.
    const OwnedObject<GInputStream> stream(
        g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
    const OwnedObject<GdkPixbuf> icon(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
    gtk_window_set_icon(window, icon.get());
}

void add_filter(GtkFileChooser* chooser, const FileFilter& filter) {
    GtkFileFilter* added = gtk_file_filter_new();
    gtk_file_filter_set_name(added, filter.name.c_str());
    for (const std::string& extension : filter.extensions)
        gtk_file_filter_add_pattern(added, ("*." + extension).c_str());
    // The chooser takes over the filter's floating reference, so nothing is released here.
    gtk_file_chooser_add_filter(chooser, added);
}

}  // namespace

Result<void> create_window(const WindowOptions& options, WindowHandlers handlers) {
    // Must come before `create_web_view`, which keeps a pointer to this variable rather than to
    // the parameter.
    window_handlers = std::move(handlers);
    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, options.title.c_str());
    gtk_window_set_default_size(window, options.size.width, options.size.height);
    set_icon(options.icon_png);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), nullptr);

    GtkWidget* view = create_web_view(options, window_handlers);
    // The minimum is set on the view, and the window cannot shrink below what its child requests.
    gtk_widget_set_size_request(view, options.minimum_size.width, options.minimum_size.height);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    gtk_widget_grab_focus(view);
    if (options.visible) {
        show_window();
    } else {
        // Gives the page its size, which it needs to call itself ready.
        gtk_widget_realize(view);
    }
    return {};
}

void show_window() {
    if (window == nullptr) return;
    // Presenting alone might leave a minimised window as it is.
    gtk_window_deiconify(window);
    gtk_window_present(window);
}

void hide_window() {
    if (window != nullptr) gtk_widget_hide(GTK_WIDGET(window));
}

std::optional<Path> ask_save_path(const SaveDialog& dialog) {
    const OwnedObject<GtkFileChooserNative> native(gtk_file_chooser_native_new(
        dialog.title ? dialog.title->c_str() : nullptr, window, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (const auto& suggestion = dialog.suggestion) {
        // "/home/a/b.txt" opens "/home/a" and suggests "b.txt". A relative path only suggests its
        // name.
        if (suggestion->is_absolute()) gtk_file_chooser_set_current_folder(chooser, suggestion->parent_path().c_str());
        gtk_file_chooser_set_current_name(chooser, suggestion->filename().c_str());
    }
    for (const FileFilter& filter : dialog.filters) add_filter(chooser, filter);

    // Runs a nested main loop, so other callbacks can run before it returns.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
    const OwnedText chosen(gtk_file_chooser_get_filename(chooser));
    // A choice without a local path counts as no choice.
    if (!chosen) return std::nullopt;
    return chosen.get();
}

// On Linux the program is started from a terminal.
void show_start_failure(std::string_view) {}

}  // namespace tarvel

/*
 * Shows the tray icon and its menu through an app indicator. Creation stores the description,
 * writes the icon to a file and builds one widget per entry; later calls find a widget by its id
 * to change its text, or hide the indicator.
 */
#include "platform/tray.h"

#include <map>

#include <libayatana-appindicator/app-indicator.h>

#include "platform/environment.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

// The menu signals hold pointers to entries in here, so its menu must not be replaced or resized
// once the widgets exist.
Tray the_tray;
AppIndicator* indicator = nullptr;
// Separators, whose id is empty, are not listed. The transparent comparison allows lookup by a
// view without building a string.
std::map<std::string, GtkWidget*, std::less<>> items;

void on_item_activated(GtkMenuItem*, gpointer item) {
    the_tray.item_chosen(static_cast<TrayItem*>(item)->id);
}

GtkWidget* create_item(TrayItem& item) {
    if (item.id.empty()) return gtk_separator_menu_item_new();
    GtkWidget* widget = items[item.id] = gtk_menu_item_new_with_label(item.text.c_str());
    g_signal_connect(widget, "activate", G_CALLBACK(on_item_activated), &item);
    return widget;
}

}  // namespace

// An indicator opens its menu on any click and reports none, so `Tray::clicked` is never called here.
Result<void> create_tray(Tray tray) {
    the_tray = std::move(tray);
    // The panel is another process, and can only be given the icon as a file.
    const Path folder = TRY(private_temp_dir());
    const Path icon = folder / (the_tray.id + ".png");
    TRY(replace_file(icon, the_tray.icon_png));

    GtkWidget* menu = gtk_menu_new();
    for (TrayItem& item : the_tray.menu) gtk_menu_shell_append(GTK_MENU_SHELL(menu), create_item(item));
    gtk_widget_show_all(menu);

    indicator = app_indicator_new(the_tray.id.c_str(), icon.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    app_indicator_set_title(indicator, the_tray.tooltip.c_str());
    app_indicator_set_menu(indicator, GTK_MENU(menu));
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
    return {};
}

void set_tray_item_text(std::string_view id, std::string_view text) {
    const auto found = items.find(id);
    // An unknown id is ignored, as is any call before the tray is created.
    if (found != items.end()) gtk_menu_item_set_label(GTK_MENU_ITEM(found->second), std::string(text).c_str());
}

void remove_tray() {
    if (indicator != nullptr) app_indicator_set_status(indicator, APP_INDICATOR_STATUS_PASSIVE);
}

}  // namespace tarvel

// The least program on our web view: it loads an empty page, and says when it has. launch.bench.ts compares with it.

#include <cstdio>

#include "platform/environment.h"
#include "platform/event_loop.h"
#include "platform/window.h"

int main() {
    using namespace tarvel;
    const WindowOptions options{.url = fmt::format("{}/", application_origin()),
                                .size = {960, 640},
                                .visible = true,
                                .data_folder = local_data_dir().value() / "empty-window"};
    const WindowHandlers handlers{
        .asset = [](std::string_view) { return Asset{"<!doctype html>", "text/html"}; },
        .page_load =
            [](PageLoad stage) {
                if (stage == PageLoad::finished) std::fputs("loaded\n", stderr);
            },
    };
    if (!open_desktop() || !create_window(options, handlers)) return 1;
    run_event_loop();
}

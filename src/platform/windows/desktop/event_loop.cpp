#include "platform/event_loop.h"

#include <windows.h>

#include <objbase.h>

#include <deque>
#include <mutex>

#include "platform/windows/desktop/native_window.h"

namespace tarvel {
namespace {

constexpr UINT kRunTask = WM_APP;

/// At most one `kRunTask` is under way, because the system drops messages once its own queue is full.
struct Tasks {
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
    /// A message to a window, unlike one to the thread, also arrives while a dialog or a menu runs its own loop.
    HWND window = nullptr;

    void wake() const {
        if (window && !waiting.empty()) PostMessageW(window, kRunTask, 0, 0);
    }
};

/// Never destroyed: workers may still post while the process ends.
Tasks& tasks = *new Tasks;

void run_next_task() {
    std::unique_lock guard(tasks.lock);
    if (tasks.waiting.empty()) return;
    const auto task = std::move(tasks.waiting.front());
    tasks.waiting.pop_front();
    tasks.wake();
    guard.unlock();
    task();
}

LRESULT CALLBACK on_task_message(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == kRunTask) run_next_task();
    // Closing would destroy the window, and no task would run again.
    return message == WM_CLOSE ? 0 : DefWindowProcW(window, message, first, second);
}

}  // namespace

Result<void> open_desktop() {
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(entered)) return system_failure(entered);
    HWND window = TRY(create_hidden_window(L"TarvelTasks", on_task_message));
    const std::scoped_lock guard(tasks.lock);
    tasks.window = window;
    tasks.wake();
    return {};
}

void run_event_loop() {
    pump_messages_until(false);
}

void quit_event_loop() {
    PostQuitMessage(0);
}

void post_to_main_thread(std::function<void()> task) {
    const std::scoped_lock guard(tasks.lock);
    tasks.waiting.push_back(std::move(task));
    if (tasks.waiting.size() == 1) tasks.wake();
}

}  // namespace tarvel

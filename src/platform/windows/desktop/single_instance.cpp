#include "platform/single_instance.h"

#include "base/clock.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/event_loop.h"
#include "platform/windows/desktop/native_window.h"

// The first instance holds a mutex, and keeps a hidden window whose class is the identifier. Later launches send their
// arguments to that window, and the installer closes it to make the program quit.

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr ULONG_PTR kArgumentsTag = 0x54415256;
/// The first instance may be starting, ending, or busy with a request.
constexpr Duration kPatience = 30s;

HANDLE claim = nullptr;
HWND mailbox = nullptr;
SecondLaunchHandler second_launch;

/// Each argument is followed by a zero byte.
void receive(const COPYDATASTRUCT& data) {
    const std::string text = lossy_utf8({static_cast<const char*>(data.lpData), data.cbData});
    const auto pieces = split(text, '\0');
    post_to_main_thread(
        [arguments = std::vector<std::string>(pieces.begin(), pieces.end() - 1)] { second_launch(arguments); });
}

bool hand_over(HWND first_instance) {
    std::string text;
    for (const std::string& argument : program_arguments()) text += argument + '\0';
    COPYDATASTRUCT data{kArgumentsTag, static_cast<DWORD>(text.size()), text.data()};

    // Only the process that the user has just started may bring a window to the front, or pass that right on.
    DWORD process = 0;
    GetWindowThreadProcessId(first_instance, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutW(first_instance, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ERRORONEXIT,
                               kPatience.count(), &taken) &&
           taken;
}

LRESULT CALLBACK on_mailbox_message(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == WM_CLOSE) {
        quit_event_loop();
        return 0;
    }
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, first, second);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(second);
    if (data.dwData == kArgumentsTag) receive(data);
    return data.dwData == kArgumentsTag;
}

}  // namespace

Result<Instance> claim_single_instance(std::string_view identifier, SecondLaunchHandler on_second_launch) {
    const std::wstring name = wide(identifier);
    claim = CreateMutexW(nullptr, FALSE, (LR"(Local\)" + name).c_str());
    if (!claim) return system_failure();

    const Stopwatch stopwatch;
    // The mutex of an instance that has crashed is ours as well.
    for (DWORD wait_millis = 0; WaitForSingleObject(claim, wait_millis) == WAIT_TIMEOUT; wait_millis = 50) {
        if (HWND first = FindWindowW(name.c_str(), nullptr); first && hand_over(first)) return Instance::handed_over;
        if (stopwatch.elapsed() > kPatience) return fail("the running instance does not answer");
    }
    second_launch = std::move(on_second_launch);
    mailbox = TRY(create_hidden_window(name, on_mailbox_message));
    return Instance::first;
}

void release_single_instance() {
    if (!mailbox) return;
    DestroyWindow(std::exchange(mailbox, nullptr));
    ReleaseMutex(claim);
}

}  // namespace tarvel

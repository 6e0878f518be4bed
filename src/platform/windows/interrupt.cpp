#include "platform/interrupt.h"

#include <windows.h>

namespace tarvel {
namespace {

void (*interrupt_handler)() = nullptr;

BOOL WINAPI on_console_event(DWORD) {
    interrupt_handler();
    return TRUE;
}

}  // namespace

void on_interrupt(void (*handler)()) {
    interrupt_handler = handler;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace tarvel

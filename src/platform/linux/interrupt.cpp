/*
 * Has a worker thread wait for SIGINT and SIGTERM, so the handler runs as ordinary code, free of a
 * signal handler's limits.
 */
#include "platform/interrupt.h"

#include <csignal>

#include "base/worker.h"

namespace tarvel {

void on_interrupt(void (*handler)()) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit this mask, so call this before starting others.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    start_worker("interrupt", [signals, handler] {
        for (int received = 0; sigwait(&signals, &received) == 0;) handler();
    });
}

}  // namespace tarvel

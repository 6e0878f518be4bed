/*
 * Starts child processes, exchanges bytes with them over pipes and collects their exit status.
 * `Child::start` opens the wanted pipes, spawns the program and gets a descriptor that becomes
 * readable when it ends, so reading and waiting can share one timed poll. The exit status is
 * collected once and kept, under a lock shared by `wait` and `kill`. Detached programs get no
 * pipes, only a worker that waits for their end.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <mutex>

#include "base/worker.h"
#include "platform/linux/spawn.h"

namespace tarvel {
namespace {

struct Pipe {
    Descriptor read_end;
    Descriptor write_end;
};

// An unwanted pipe succeeds with two empty descriptors, which later stand for "no such stream".
Result<Pipe> open_pipe(bool wanted) {
    std::array ends{-1, -1};
    if (wanted && ::pipe2(ends.data(), O_CLOEXEC) != 0) return system_failure();
    return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

bool becomes_readable(const Descriptor& descriptor, Duration limit) {
    const Stopwatch stopwatch;
    pollfd watched{descriptor.get(), POLLIN, 0};
    return uninterrupted([&] {
               // Worked out again after each interruption, so that signals do not extend the
               // limit.
               const auto millis = std::min<Duration::rep>(stopwatch.remaining(limit).count(), INT_MAX);
               return ::poll(&watched, 1, static_cast<int>(millis));
           }) > 0;
}

// Blocks until the child ends and frees its id, so it may run only once for each child.
ExitStatus reap(pid_t pid) {
    int status = 0;
    uninterrupted([&] { return ::waitpid(pid, &status, 0); });
    if (WIFSIGNALED(status)) return {.signal = WTERMSIG(status)};
    return {.code = WEXITSTATUS(status)};
}

}  // namespace

struct Child::State {
    pid_t pid = 0;
    Descriptor exit_notice;  ///< Readable once the child has ended.
    Descriptor input;
    Descriptor output;
    Descriptor errors;
    /// Once the child is reaped its id may be another's, so reaping and signalling exclude each other.
    std::mutex status_lock;
    std::optional<ExitStatus> status;

    void kill() {
        const std::scoped_lock guard(status_lock);
        // A collected status means that the id is no longer ours to signal.
        if (pid == 0 || status) return;
        ::kill(pid, SIGKILL);
        status = reap(pid);
    }

    // Dropping a `Child` ends its process, also when `start` fails after spawning.
    ~State() { kill(); }
};

Result<Child> Child::start(const Launch& launch, Pipes pipes) {
    Pipe input = TRY(open_pipe(pipes.input));
    Pipe output = TRY(open_pipe(pipes.output));
    Pipe errors = TRY(open_pipe(pipes.errors));
    // Our copies of the child's ends close when `start` returns. Otherwise, reading would never
    // reach the end of the output.
    const std::array child_ends{std::move(input.read_end), std::move(output.write_end), std::move(errors.write_end)};

    auto state = std::make_unique<State>();
    state->pid = TRY(spawn(launch, child_ends, Session::ours));
    state->exit_notice = Descriptor(static_cast<int>(::syscall(SYS_pidfd_open, state->pid, 0)));
    if (!state->exit_notice) return system_failure();
    state->input = std::move(input.write_end);
    state->output = std::move(output.read_end);
    state->errors = std::move(errors.read_end);
    return Child(std::move(state));
}

Child::Child(std::unique_ptr<State> state) : state_(std::move(state)) {}
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

std::uint32_t Child::pid() const {
    return static_cast<std::uint32_t>(state_->pid);
}

Result<void> Child::write(std::string_view bytes) {
    return state_->input.write_all(bytes);
}

void Child::close_input() {
    // Closing our end lets the child see the end of its input.
    state_->input = Descriptor();
}

// An empty string means nothing came within the limit, so the caller may try again. No value means
// the stream has ended, failed or was never opened.
std::optional<std::string> Child::read(Stream stream, Duration limit) {
    const Descriptor& pipe = stream == Stream::output ? state_->output : state_->errors;
    if (!pipe) return std::nullopt;
    if (!becomes_readable(pipe, limit)) return "";
    std::array<char, 65536> buffer;
    const ssize_t count = uninterrupted([&] { return ::read(pipe.get(), buffer.data(), buffer.size()); });
    if (count <= 0) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(count));
}

std::optional<ExitStatus> Child::wait(Duration limit) {
    if (!becomes_readable(state_->exit_notice, limit)) return std::nullopt;
    const std::scoped_lock guard(state_->status_lock);
    // The child has ended by now, so this does not block. Later calls return the kept status.
    if (!state_->status) state_->status = reap(state_->pid);
    return state_->status;
}

void Child::kill() {
    state_->kill();
}

Result<void> start_detached(const Launch& launch) {
    const std::array<Descriptor, 3> no_streams;
    const pid_t pid = TRY(spawn(launch, no_streams, Session::its_own));
    // Without someone waiting for it, the ended program would stay behind as a zombie while we
    // run.
    start_worker("reaper", [pid] { reap(pid); });
    return {};
}

bool starts_scripts() {
    return true;
}

std::string console_text(std::string_view bytes) {
    return lossy_utf8(bytes);
}

}  // namespace tarvel

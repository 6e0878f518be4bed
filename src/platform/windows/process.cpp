#include "platform/process.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/windows/spawn.h"

namespace tarvel {
namespace {

constexpr DWORD kPipeCapacity = 65536;
constexpr UINT kKilledExitCode = 1;

struct Pipe {
    OwnedHandle ours;
    OwnedHandle theirs;
};

Result<Pipe> open_input_pipe(bool wanted) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (wanted) TRY(outcome(CreatePipe(&read_end, &write_end, nullptr, kPipeCapacity)));
    return Pipe{OwnedHandle(write_end), OwnedHandle(read_end)};
}

/// Only a pipe with a name can be read with a time limit. It takes one writer, and we are that at once.
Result<Pipe> open_output_pipe(bool wanted) {
    Pipe pipe;
    if (!wanted) return pipe;
    const std::wstring name = LR"(\\.\pipe\tarvel-)" + wide(random_hex(16));
    const DWORD mode = PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE;
    pipe.ours =
        TRY(owned(CreateNamedPipeW(name.c_str(), mode, PIPE_REJECT_REMOTE_CLIENTS, 1, 0, kPipeCapacity, 0, nullptr)));
    pipe.theirs = TRY(
        owned(CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
    return pipe;
}

bool is_signalled_within(HANDLE handle, Duration limit) {
    return WaitForSingleObject(handle, std::clamp<Duration::rep>(limit.count(), 0, INFINITE - 1)) == WAIT_OBJECT_0;
}

}  // namespace

struct Child::State {
    OwnedHandle process;
    OwnedHandle input;
    OwnedHandle output;
    OwnedHandle errors;

    void kill() const {
        // A child that is ending by itself refuses to be ended, and goes all the same.
        const bool ended = TerminateProcess(process.get(), kKilledExitCode);
        WaitForSingleObject(process.get(), ended ? INFINITE : 5000);
    }

    ~State() {
        if (process) kill();
    }
};

Result<Child> Child::start(const Launch& launch, Pipes pipes) {
    Pipe input = TRY(open_input_pipe(pipes.input));
    Pipe output = TRY(open_output_pipe(pipes.output));
    Pipe errors = TRY(open_output_pipe(pipes.errors));

    auto state = std::make_unique<State>();
    state->process = TRY(spawn(launch, {std::move(input.theirs), std::move(output.theirs), std::move(errors.theirs)}));
    state->input = std::move(input.ours);
    state->output = std::move(output.ours);
    state->errors = std::move(errors.ours);
    return Child(std::move(state));
}

Child::Child(std::unique_ptr<State> state) : state_(std::move(state)) {}
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

std::uint32_t Child::pid() const {
    return GetProcessId(state_->process.get());
}

Result<void> Child::write(std::string_view bytes) {
    // The pipe can outlive the child.
    if (wait(Duration::zero())) return system_failure(ERROR_BROKEN_PIPE);
    return state_->input.write_all(bytes);
}

void Child::close_input() {
    state_->input = OwnedHandle();
}

std::optional<std::string> Child::read(Stream stream, Duration limit) {
    HANDLE pipe = (stream == Stream::output ? state_->output : state_->errors).get();
    const OwnedHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!pipe || !done) return std::nullopt;

    std::array<char, kPipeCapacity> buffer;
    OVERLAPPED request{.hEvent = done.get()};
    if (!ReadFile(pipe, buffer.data(), buffer.size(), nullptr, &request)) {
        if (GetLastError() != ERROR_IO_PENDING) return std::nullopt;
        if (!is_signalled_within(done.get(), limit)) CancelIoEx(pipe, &request);
    }
    // Bytes may still win the race against the cancellation.
    DWORD count = 0;
    if (GetOverlappedResult(pipe, &request, &count, TRUE)) return std::string(buffer.data(), count);
    if (GetLastError() == ERROR_OPERATION_ABORTED) return "";
    return std::nullopt;
}

std::optional<ExitStatus> Child::wait(Duration limit) {
    if (!is_signalled_within(state_->process.get(), limit)) return std::nullopt;
    DWORD code = kKilledExitCode;
    GetExitCodeProcess(state_->process.get(), &code);
    return ExitStatus{.code = static_cast<int>(code)};
}

void Child::kill() {
    state_->kill();
}

Result<void> start_detached(const Launch& launch) {
    TRY(spawn(launch, ChildStreams()));
    return {};
}

bool starts_scripts() {
    return false;
}

std::string console_text(std::string_view bytes) {
    return console_text_in(bytes, CP_OEMCP);
}

}  // namespace tarvel

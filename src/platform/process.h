#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "platform/path.h"

// Children start from an argument list, never through a shell, get no console window, and inherit only their own pipes.

namespace tarvel {

struct Launch {
    /// A path, or a bare name that is looked for on `PATH` (never in the working folder).
    Path program;
    std::vector<std::string> args;
    std::optional<Path> working_folder;
    /// Changes to the inherited environment; nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> env;
};

/// Which of a child's standard streams we hold. The others lead nowhere.
struct Pipes {
    bool input = false;
    bool output = false;
    bool errors = false;
};

struct ExitStatus {
    std::optional<int> code;    ///< Absent when a signal ended the child.
    std::optional<int> signal;  ///< Never present on Windows.

    bool success() const { return code == 0; }
};

/// A running child. Dropping it kills the child. One thread may write, one may read each stream, and any may wait or
/// kill, all at once.
class Child {
public:
    enum class Stream { output, errors };

    static Result<Child> start(const Launch& launch, Pipes pipes);

    Child(Child&&) noexcept;
    Child& operator=(Child&&) noexcept;
    ~Child();

    std::uint32_t pid() const;

    /// Blocks while the pipe is full. Fails once the child has gone.
    Result<void> write(std::string_view bytes);
    void close_input();

    /// The next bytes: empty when none came within `limit`, and nullopt at the end of the stream.
    std::optional<std::string> read(Stream stream, Duration limit);

    /// Like `read`, but the stream also ends once the child has gone, though a grandchild may hold the pipe open.
    std::optional<std::string> read_while_alive(Stream stream, Duration limit);

    /// Nullopt when the child still runs after `limit`, which may be zero.
    std::optional<ExitStatus> wait(Duration limit);

    /// Ends the child at once, and returns when it has gone.
    void kill();

private:
    struct State;
    explicit Child(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

/// Starts a program that lives on without us.
Result<void> start_detached(const Launch& launch);

struct ProcessOutput {
    ExitStatus status;
    std::string output;  ///< Bytes as they came: pass them through `lossy_utf8` or `console_text`.
    std::string errors;
};

/// Runs a program to its end. One that takes longer than `limit` is killed, and that is an error.
Result<ProcessOutput> run_to_end(const Launch& launch, Duration limit = std::chrono::minutes(5));

std::uint32_t own_process_id();

/// Whether the system starts a file that begins with "#!" as a program, through the interpreter that it names. Linux
/// does; Windows starts only Windows programs.
bool starts_scripts();

/// A system tool's output as UTF-8. Bytes that are not UTF-8 already are taken in the console's code page.
std::string console_text(std::string_view bytes);

}  // namespace tarvel

#pragma once

#include "codex_runtime/system_tools.h"
#include "platform/path.h"

// What a program is, read from its file rather than guessed from its name: Windows finds "Codex.exe" and "codex.exe"
// alike, and the command-line agent goes by the desktop app's name.

namespace tarvel {

enum class ProgramKind {
    /// Missing, unreadable, or no program that the system starts: a text file, or a script such as npm's shims.
    unknown,
    /// A program for the console, as every build of the agent and every shim for it is.
    console,
    /// A program with windows of its own.
    desktop,
};

ProgramKind program_kind(const Path& path);

/// Whether `path` is a desktop app, and not the agent that we ship. Only a program known to be one is started or
/// ended as the app.
bool is_desktop_program(const Path& path);

/// Whether a process named "Codex.exe" in any case is one of the desktop app's. A process whose program Windows keeps
/// from us is not counted.
bool runs_desktop_app(const ProcessPath& process);

}  // namespace tarvel

#pragma once

#include "codex_runtime/system_tools.h"
#include "platform/path.h"

// What a program is, read from its file rather than guessed from its name: Windows finds "Codex.exe" and "codex.exe"
// alike, and the command-line agent goes by the desktop app's name.

namespace tarvel {

/// Whether `path` is a program for the Windows console, as every build of the agent and every shim for it is, and no
/// desktop app. False for a file that is not a Windows program, or that cannot be read.
bool is_console_program(const Path& path);

/// Whether `path` is a command-line agent, the one that we ship among them, rather than a desktop app.
bool is_command_line_program(const Path& path);

/// Whether a process named "Codex.exe" in any case is one of the desktop app's. A process whose program Windows keeps
/// from us is not counted.
bool runs_desktop_app(const ProcessPath& process);

}  // namespace tarvel

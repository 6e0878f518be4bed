// Prints the paths of the Windows Codex programs, one a line, for the Windows build tree to link beside its own.
import { codexPrograms } from "./codex";

console.log(codexPrograms().join("\n"));

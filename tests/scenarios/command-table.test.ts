import { fileURLToPath } from "node:url";
import ts from "typescript";
import { RESULT_EVENTS, STATUS_EVENTS } from "../../ui/spine/command-table";
import { expect, test } from "../support/scenario";

/** A command as either side spells it: its name, the keys of its argument object, and the event that answers it. */
interface CommandShape {
  name: string;
  keys: string[];
  event: string;
}

const tableFile = fileURLToPath(new URL("../../ui/spine/command-table.ts", import.meta.url));

/** The keys of each command's argument object in one interface of the page's table, as the type checker sees them. */
function argumentKeys(program: ts.Program, interfaceName: string): Map<string, string[]> {
  const checker = program.getTypeChecker();
  const table = program
    .getSourceFile(tableFile)
    ?.statements.find(
      (statement): statement is ts.InterfaceDeclaration =>
        ts.isInterfaceDeclaration(statement) && statement.name.text === interfaceName,
    );
  if (!table) throw new Error(`the page's table has no interface ${interfaceName}`);
  const typeOf = (symbol: ts.Symbol) => checker.getTypeOfSymbolAtLocation(symbol, table);
  return new Map(
    checker
      .getTypeAtLocation(table)
      .getProperties()
      .map((command) => {
        const [argumentObject] = typeOf(command).getCallSignatures()[0]?.getParameters() ?? [];
        const keys = argumentObject ? typeOf(argumentObject).getProperties() : [];
        return [command.name, keys.map((key) => key.name)];
      }),
  );
}

function pageCommands(): CommandShape[] {
  const config = ts.getParsedCommandLineOfConfigFile(
    fileURLToPath(new URL("../../tsconfig.json", import.meta.url)),
    {},
    {
      ...ts.sys,
      onUnRecoverableConfigFileDiagnostic: (diagnostic) => {
        throw new Error(ts.flattenDiagnosticMessageText(diagnostic.messageText, "\n"));
      },
    },
  );
  const program = ts.createProgram([tableFile], config?.options ?? {});
  const events: Record<string, string> = {
    ...STATUS_EVENTS,
    ...Object.fromEntries(Object.entries(RESULT_EVENTS).map(([name, { event }]) => [name, event])),
  };
  const keys = new Map([...argumentKeys(program, "Commands"), ...argumentKeys(program, "LongCommands")]);
  return [...keys].map(([name, keys]) => ({ name, keys, event: events[name] ?? "" }));
}

const inOneOrder = (commands: CommandShape[]) =>
  commands
    .map((command) => ({ ...command, keys: command.keys.toSorted() }))
    .toSorted((one, other) => one.name.localeCompare(other.name));

test("the page's table names every command of the program, with the same keys and events", async ({ app }) => {
  const programCommands = await app.invoke<CommandShape[]>("headless|command_table");
  expect(programCommands.length).toBeGreaterThan(80);
  expect(inOneOrder(pageCommands())).toEqual(inOneOrder(programCommands));
});

// A one-tool server on the official MCP SDK, for automation.bench.ts to compare with.
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StdioServerTransport } from "@modelcontextprotocol/sdk/server/stdio.js";

const server = new McpServer({ name: "baseline", version: "0" });
server.registerTool("nothing", {}, () => ({ content: [] }));
await server.connect(new StdioServerTransport());

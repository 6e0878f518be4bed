import { resolve } from "node:path";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig, type Plugin } from "vite";

const inRepository = (path: string) => resolve(import.meta.dirname, path);

/** Names the script that the entry imports in a preload link of `index.html`, which `runPageScript` looks for. */
function namePageScript(): Plugin {
  return {
    name: "name-page-script",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        const script = Object.values(bundle ?? {}).find((file) => file.type === "chunk" && file.name === "render-page");
        if (!script) throw new Error("The build made no render-page script");
        const attrs = {
          rel: "modulepreload",
          crossorigin: true,
          href: `/${script.fileName}`,
          "data-page-script": true,
        };
        return [{ tag: "link", attrs, injectTo: "head" }];
      },
    },
  };
}

export default defineConfig({
  root: inRepository("ui"),
  plugins: [react(), tailwindcss(), namePageScript()],
  resolve: {
    alias: {
      "@settings": inRepository(process.env.TARVEL_SETTINGS || "settings.json"),
      "@": inRepository("ui"),
    },
  },
  server: { port: 1420, strictPort: true },
  build: {
    outDir: inRepository("builds/ui"),
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
    // A script with only ASCII in it is read as 8-bit text, which the web view parses faster.
    rolldownOptions: { output: { charset: "ascii" } },
  },
});

import { resolve } from "node:path";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

const inRepository = (path: string) => resolve(import.meta.dirname, path);

export default defineConfig({
  root: inRepository("ui"),
  plugins: [react(), tailwindcss()],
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

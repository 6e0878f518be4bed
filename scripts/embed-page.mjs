// Turns the built page into the C++ table behind `embedded_assets`: node scripts/embed-page.mjs FOLDER OUTPUT.cpp
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const [folder, output] = process.argv.slice(2);
const keys = readdirSync(folder, { recursive: true }).filter((name) => statSync(join(folder, name)).isFile());

const literal = (bytes) => `"${Array.from(bytes, (byte) => `\\${byte.toString(8)}`).join("")}"sv`;
const compress = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } });

// Files with the same content share one constant.
const constantOf = new Map();
const rows = keys.sort().map((key) => {
  const content = readFileSync(join(folder, key));
  const stored = literal(compress(content));
  if (!constantOf.has(stored)) constantOf.set(stored, `kContent${constantOf.size}`);
  return `{${JSON.stringify(`/${key}`)}, ${constantOf.get(stored)}, ${content.length}},`;
});

writeFileSync(
  output,
  `#include "app/embedded_assets.h"
using namespace std::string_view_literals;
${Array.from(constantOf, ([stored, name]) => `static constexpr auto ${name} = ${stored};`).join("\n")}
static constexpr tarvel::host::StoredAsset kAssets[] = {
${rows.join("\n")}
};
tarvel::host::AssetTable tarvel::embedded_assets() { return kAssets; }
`,
);

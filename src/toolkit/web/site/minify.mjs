// Makes a script of the site small to send: names inside it shortened, what
// it never uses dropped, the comments gone. Run by the build under node:
//   node minify.mjs <terser> <in> <out> [--wrap]
// --wrap is for the page's script, whose glue declares everything at the top
// level: wrapped in a function, all of it becomes local and can be shortened
// or dropped. What outside code reaches stays visible by its name: the page's
// half of the bridge (the `_page_` functions, which tests call as the C++ half
// does), the registry of its elements, and Drawing, whose counters a bench reads.
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const [terserPath, input, output, ...flags] = process.argv.slice(2);
const { minify } = createRequire(import.meta.url)(terserPath);
const wrap = flags.includes('--wrap');

let code = readFileSync(input, 'utf8');
if (wrap) {
  const bridge = [...code.matchAll(/\bfunction (_page_\w+)\(/g)].map((match) => match[1]);
  const kept = ['Drawing', 'Registry', ...bridge].filter((name) => new RegExp(`\\b(var|function) ${name}\\b`).test(code));
  code = `(function(){${code}\nObject.assign(self,{${kept.join(',')}});})();`;
}
const result = await minify(code, {
  ecma: 2020,
  compress: { passes: 2 },
  mangle: true,
  // Quotes as written: tests read the worker's cache name as it is quoted there.
  format: { comments: false, quote_style: 3 },
});
writeFileSync(output, result.code + '\n');

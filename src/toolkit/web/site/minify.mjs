// Makes a script of the site small to send: names inside it shortened, what
// it never uses dropped, the comments gone. Run by the build under node:
//   node minify.mjs <terser> <in> <out> [--wrap]
// --wrap is for the page's script, whose glue declares everything at the top
// level: wrapped in a function, all of it becomes local and can be shortened
// or dropped. What outside code reaches stays visible by its name: the page's
// half of the bridge (the `_page_` functions, which tests call as the C++ half
// does), the registry of its elements, and Drawing, whose counters a bench reads.
// The members of the page's own objects (Desk, Windows, Drawing...) are
// shortened too, wherever a property of that name is used: all but those
// the browser knows by that name (terser's list of the DOM's names and the
// language's own), those outside code reads (OUTSIDE), and the names of data
// attributes.
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const [terserPath, input, output, ...flags] = process.argv.slice(2);
const { minify } = createRequire(import.meta.url)(terserPath);
const wrap = flags.includes('--wrap');

// What tests and the bench read of the page's objects, and what the page
// hands the program's element of each window as.
const OUTSIDE = ['elements', 'nextElement', 'read', 'grows', 'settles', 'win'];

const TYPED_ARRAYS = ['Int8Array', 'Uint8Array', 'Int16Array', 'Uint16Array', 'Int32Array', 'Uint32Array',
                      'Float32Array', 'Float64Array'];

let code = readFileSync(input, 'utf8');
let properties = false;
if (wrap) {
  const bridge = [...code.matchAll(/\bfunction (_page_\w+)\(/g)].map((match) => match[1]);
  const kept = ['Drawing', 'Registry', ...bridge].filter((name) => new RegExp(`\\b(var|function) ${name}\\b`).test(code));
  // The page's objects are its libraries' `$Name` objects, declared as `var Name = {`.
  const objects = [...code.matchAll(/\bvar ([A-Z]\w*) ?= ?\{/g)].map((match) => match[1]);
  const members = new Set();
  for (const object of objects) {
    for (const match of code.matchAll(new RegExp(`\\b${object}\\.([A-Za-z_$][\\w$]*)`, 'g'))) members.add(match[1]);
  }
  const data = [...code.matchAll(/\.dataset\.([A-Za-z_$][\w$]*)/g)].map((match) => match[1]);
  const reserved = [...OUTSIDE, ...data];
  const shortened = [...members].filter((name) => !reserved.includes(name));
  if (shortened.length) properties = { regex: new RegExp(`^(${shortened.join('|')})$`), reserved };
  code = `(function(){${code}\nObject.assign(self,{${kept.join(',')}});})();`;
}
const result = await minify(code, {
  ecma: 2020,
  // Nothing outside a script reads the names it declares at its top (the
  // worker's, the page's start script's), nor, wrapped, the page's script's.
  toplevel: true,
  // A typed array made and never read (the runtime's views of the heap the
  // page does not use) can go, and so can parameters a function never reads
  // (nothing here asks a function's length).
  compress: { passes: 3, unsafe_arrows: true, unsafe_methods: true, keep_fargs: false, pure_funcs: TYPED_ARRAYS },
  mangle: { properties },
  // Single quotes, as the sources mostly write them (and tests read the
  // worker's cache name as quoted there).
  format: { comments: false, quote_style: 1 },
});
// The page's script runs most of its functions as the program starts: told
// so, the browser compiles them all while the script streams in, off the
// page's thread, rather than each on that thread at its first call.
const compileHint = wrap ? '//# allFunctionsCalledOnLoad\n' : '';
writeFileSync(output, compileHint + result.code + '\n');

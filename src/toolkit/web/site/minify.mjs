// Makes a script of the site small to send: names inside it shortened, what
// it never uses dropped, the comments gone. Run by the build under node:
//   node minify.mjs <terser> <in> <out> [--wrap]
// --wrap is for the page's script, whose glue declares everything at the top
// level: wrapped in a function, all of it becomes local and can be shortened
// or dropped. What outside code reaches stays visible by its name: the
// functions of the page's half of the bridge that tests call as the C++ half
// does (CALLED), the registry of its elements, and Drawing, whose counters a
// bench reads.
// The members of the page's own objects (Desk, Windows, Drawing...) and the
// fields of its records (RECORDS) are shortened too: each that the code names
// only on those (`Desk.fit`, `win.client`, or `fit` in Desk's own braces),
// never on another object nor as a key of another (the browser's
// `style.left`, `{once: true}`), and that outside code does not read
// (OUTSIDE). Which is which is read off the parsed code.
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';

const [terserPath, input, output, ...flags] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const { minify } = require(terserPath);
const wrap = flags.includes('--wrap');

// What tests and the bench read of the page's objects, and what the page
// hands the program's element of each window as.
const OUTSIDE = ['elements', 'nextElement', 'read', 'grows', 'settles', 'win'];
// The functions of the bridge that tests call as the C++ half does, each
// with a number the page never gave out and one of a gone window
// (tests/web/cases/bridge.test.mjs).
const CALLED = ['listen', 'setText', 'textLength', 'setChecked', 'isChecked', 'setAccessible', 'focus', 'setTabIndex',
                'showWindow', 'removeWindow', 'addControl', 'fill', 'grow', 'print'].map((name) => `_page_${name}`);

// The page's own records go by one name wherever it keeps one: a window's
// is `win`, a growing strip's `strip` (drawing.js). What the code reads off a
// value of that name (`win.client`, `section.win.canvas`) is a field of the
// record, the page's own as a member of its objects is; the build stops where
// such a name is given anything but a record.
const RECORDS = ['win', 'strip'];

const TYPED_ARRAYS = ['Int8Array', 'Uint8Array', 'Int16Array', 'Uint16Array', 'Int32Array', 'Uint32Array',
                      'Float32Array', 'Float64Array'];

// The names of members only the page's objects and records have: those
// objects are its libraries' `$Name` objects, declared at the top as
// `var Name = {...}`.
function ownMembers(code) {
  const { parse } = require('acorn');
  const { full, fullAncestor } = require('acorn-walk');
  const tree = parse(code, { ecmaVersion: 2022 });
  const objects = new Set(), bodies = new Set();
  for (const statement of tree.body) {
    for (const { id, init } of statement.type === 'VariableDeclaration' ? statement.declarations : []) {
      if (/^[A-Z]/.test(id.name) && init && init.type === 'ObjectExpression') {
        objects.add(id.name);
        bodies.add(init);
      }
    }
  }
  const key = (node) => (node.type === 'Identifier' ? node.name : String(node.value));
  const ownObject = (node) => node.type === 'Identifier' && objects.has(node.name);
  const record = (node) => (node.type === 'Identifier' ? RECORDS.includes(node.name)
                            : node.type === 'MemberExpression' && !node.computed && RECORDS.includes(node.property.name));
  const own = (node) => ownObject(node) || record(node);
  // What a record's name may be given: a record (made here, or by one of
  // the page's objects), another name of one, or none.
  const given = (target, value) => {
    if (value.type === 'ObjectExpression') bodies.add(value);
    else if (value.type === 'AssignmentExpression' && record(value.left)) given(value.left, value.right);
    else if (!(record(value) || (value.type === 'Literal' && value.value === null) ||
               (value.type === 'CallExpression' && value.callee.type === 'MemberExpression' && ownObject(value.callee.object))))
      throw new Error(`${input}: ${code.slice(target.start, value.end)} gives a record's name something else`);
  };
  fullAncestor(tree, (node) => {
    if (node.type === 'VariableDeclarator' && node.init && record(node.id)) given(node.id, node.init);
    if (node.type === 'AssignmentExpression' && record(node.left)) given(node.left, node.right);
  });
  // Terser shortens a name written as a string too, where it may name a
  // member: in `x[...]`, left of `in`, and in Object.defineProperty.
  const strings = (node) => {
    const found = [];
    full(node, (each) => {
      if (each.type === 'Literal' && typeof each.value === 'string') found.push(each.value);
    });
    return found;
  };
  const ours = new Set(), theirs = new Set();
  const note = (names, isOwn) => names.forEach((name) => (isOwn ? ours : theirs).add(name));
  fullAncestor(tree, (node, state, ancestors) => {
    if (node.type === 'MemberExpression') {
      if (node.computed && node.property.type !== 'Literal' && ownObject(node.object))
        throw new Error(`${input}: ${code.slice(node.start, node.end)} reads a computed name`);
      note(node.computed ? strings(node.property) : [node.property.name], own(node.object));
    } else if (node.type === 'BinaryExpression' && node.operator === 'in') {
      note(strings(node.left), own(node.right));
    } else if (node.type === 'CallExpression' && code.slice(node.callee.start, node.callee.end) === 'Object.defineProperty') {
      note(strings(node.arguments[1]), own(node.arguments[0]));
    } else if ((node.type === 'Property' || node.type === 'MethodDefinition' || node.type === 'PropertyDefinition') &&
               !node.computed) {
      note([key(node.key)], bodies.has(ancestors[ancestors.length - 2]));
    }
  });
  return [...ours].filter((member) => !theirs.has(member));
}

let code = readFileSync(input, 'utf8');
let properties = false;
if (wrap) {
  const shortened = ownMembers(code).filter((name) => !OUTSIDE.includes(name));
  if (shortened.length) properties = { regex: new RegExp(`^(${shortened.join('|').replace(/\$/g, '\\$')})$`), builtins: true };
  // The bridge's functions that tests call are read off the wasm's imports
  // (the glue's `asmLibraryArg`, by the letter the glue gives each there), so
  // that each is still written once, in that object.
  const imports = /\bvar asmLibraryArg ?= ?\{([^}]*)\}/.exec(code);
  if (!imports) throw new Error(`${input} has no asmLibraryArg to read the bridge off`);
  const letters = new Map([...imports[1].matchAll(/"(\w+)":(\w+)/g)].map(([, letter, name]) => [name, letter]));
  const missing = CALLED.filter((name) => !letters.has(name));
  if (missing.length) throw new Error(`${input} imports no ${missing.join(', ')} for tests to call`);
  const visible = ['Drawing', 'Registry', ...CALLED.map((name) => `${name}:asmLibraryArg.${letters.get(name)}`)];
  code = `(function(){${code}\nObject.assign(self,{${visible.join(',')}});})();`;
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
  // worker's cache name as quoted there). No parentheses round a function
  // passed as an argument: they only hint an engine to compile it at once,
  // which the page's script asks for all of its functions anyway.
  format: { comments: false, quote_style: 1, wrap_func_args: false },
});
// The page's script runs most of its functions as the program starts: told
// so, the browser compiles them all while the script streams in, off the
// page's thread, rather than each on that thread at its first call.
const compileHint = wrap ? '//# allFunctionsCalledOnLoad\n' : '';
writeFileSync(output, compileHint + result.code + '\n');

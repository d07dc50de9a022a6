// Writes the site's index.html from its template, run after every link of the
// page:
//   node make_index.mjs <index.html.in> <site> <script> <wasm> <app id> <style.css> <start.js>
// The page carries what its first paint needs: the style sheet, inline, and
// the windows the program shows at its start, written by a run of this very
// build (headless_page.mjs), with their layout as rules of their own that the
// program drops once it has taken them over (page/markup.js); and the script
// that fetches and compiles the wasm from the head (start.js). The page's
// policy allows exactly these styles and that script, by their hashes.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { markup, runPage, styleRules } from './headless_page.mjs';

const [template, site, script, wasm, appId, style, startScript] = process.argv.slice(2);
if (!startScript) throw new Error('usage: make_index.mjs <index.html.in> <site> <script> <wasm> <app id> <style.css> <start.js>');

const fill = (text, values) =>
    text.replace(/@(PIKORA_\w+)@/g, (whole, name) => {
        if (!(name in values)) throw new Error(`${template} names @${name}@, which nothing gives`);
        return values[name];
    });
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const text = readFileSync(template, 'utf8');
const names = { PIKORA_SCRIPT: script, PIKORA_WASM: wasm, PIKORA_APP_ID: appId };
// Comments stay in the sources, and so does the layout of the text: each run
// of white space goes to one space, and none is left around braces,
// semicolons, commas and child combinators, nor after a declaration's colon
// (no string in the sheet holds one of them).
const compact = (sheet) => sheet
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/ ?([{};,>]) ?/g, '$1')
    .replace(/;}/g, '}')
    .replace(/{[^{}]*}/g, (block) => block.replace(/: /g, ':'))
    .trim();
const css = compact(readFileSync(style, 'utf8'));
// The page's links, for the code that reads them (the title bars' icon).
const links = [...text.matchAll(/<link\s([^>]*)>/g)].map(([, attributes]) =>
    Object.fromEntries(
        [...attributes.matchAll(/([\w-]+)(?:="([^"]*)")?/g)].map(([, name, value]) => [name, value ? fill(value, names) : '']),
    ),
);

const document = await runPage({ site, script, css, links });
const desk = document.getElementById('desk');
// The title bars' pictures are the program's to bring: each is an SVG, which
// costs the page's thread a document of its own as it arrives (some 3 to 6 ms),
// and arriving with the first paint it would come before the program's start.
// The icon is named by the program as it takes its window over, the close
// box's glyph once the layout below has gone.
const ICON = /(<img class="icon") src="[^"]*"/g;
const written = desk.children.map(markup).join('\n');
if (!ICON.test(written)) throw new Error('the written windows have no title-bar icon to leave to the program');
const windows = written.replace(ICON, '$1');
// A touch screen gets the desk scaled to it by the program first; a browser
// that runs no script shows what the page says of that, not a menu that does nothing.
// A face list the style sheet names in its :root (`--keypad-faces`) goes by
// that name here too, rather than written out for every window and control.
const faces = [...css.matchAll(/(--[\w-]+-faces):([^;}]+)/g)];
const layout = faces.reduce((rules, [, name, list]) => rules.split(list).join(`var(${name})`), compact([
    ...styleRules(desk, '#desk'),
    '#desk .titlebar .close { background-image: none; }',
    '@media (any-pointer: coarse) { #desk { visibility: hidden; } }',
    '@media (scripting: none) { #desk { display: none; } }',
].join('\n')));

// The start script, minified (make_site.cmake).
const start = readFileSync(startScript, 'utf8')
    .split('\n')
    .filter((line) => !line.startsWith('//'))
    .join('\n')
    .trim();
const page = fill(text, {
    ...names,
    PIKORA_START: start,
    PIKORA_SCRIPT_HASHES: hash(start),
    PIKORA_STYLE: css,
    PIKORA_LAYOUT: layout,
    PIKORA_WINDOWS: windows,
    PIKORA_STYLE_HASHES: [css, layout].map(hash).join(' '),
});
writeFileSync(join(site, 'index.html'), page);

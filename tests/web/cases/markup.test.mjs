// The menu comes written into index.html, so that the page shows it before
// its script has run, and the program takes those elements over rather than
// making them again. What it writes must be what it makes: the page after its
// start is the same whether the menu was written into it, missing, or written
// otherwise (another build's, or changed on the way); and the menu shown
// before any script runs sits, reads and looks as the program's own does.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { START_TIME, expect, openPage, test } from './pikora.mjs';
import { evaluate } from '../support/engines.mjs';
import { preloadScript } from '../support/fake-clock.mjs';
import { siteFolder } from '../support/paths.mjs';
import { serveFolder } from '../support/static-server.mjs';

const WRITTEN = /(<div id="desk">)([\s\S]*?)(<\/div>\n<noscript>)/;
const LAYOUT = /<style id="markup-layout">[\s\S]*?<\/style>\n/;

// The page as built, and as it may come otherwise: [what, change to index.html].
const PAGES = [
    ['as built', (html) => html],
    ['without the written menu', (html) => html.replace(WRITTEN, '$1$3').replace(LAYOUT, '')],
    ['with a caption of the menu written otherwise', (html) => html.replace('１にちょうせんする', '１にちょうせん')],
    ['with a button missing and one more', (html) =>
        html.replace(/<button type="button" data-name="Command5"[^>]*>[^<]*<\/button>/, '')
            .replace('</div></section>', '<button type="button" data-name="Command99">？</button></div></section>')],
    ['with a label written as another element', (html) =>
        html.replace(/<div (class="label bordered" data-name="Label1">[^<]*)<\/div>/, '<span $1</span>')],
    ['with the written window named otherwise', (html) => html.replace('data-name="Form1"', 'data-name="Form0"')],
];

// Every element of the desk, as the page's document has it: tag, attributes
// (the inline style among them), and text.
const deskTree = () => {
    const tree = (node) =>
        node.nodeType === 3
            ? node.data
            : [node.localName, Array.from(node.attributes, (a) => `${a.name}=${a.value}`).sort(), Array.from(node.childNodes, tree)];
    return tree(document.getElementById('desk'));
};

// What a child sees of each part of the menu, read from the page laid out.
const deskLook = () =>
    Array.from(document.querySelectorAll('#desk *'), (e) => {
        const r = e.getBoundingClientRect();
        const style = getComputedStyle(e);
        const own = Array.from(e.childNodes, (n) => (n.nodeType === 3 ? n.data : '')).join('');
        return [e.localName, e.className, e.dataset.name ?? '', own, [r.left, r.top, r.width, r.height].join(' '),
                style.backgroundColor, style.color, style.fontFamily, style.fontSize, style.fontWeight,
                style.borderTopWidth, style.borderTopColor, style.visibility, style.zIndex].join(' | ');
    });

let folder;
test.beforeAll(() => {
    folder = mkdtempSync(join(tmpdir(), 'pikora-markup-'));
    cpSync(siteFolder(), folder, { recursive: true });
});
test.afterAll(() => rmSync(folder, { recursive: true, force: true }));

// The page changed by `change`, served from a copy of the site.
async function servePage(name, change, types = {}) {
    const html = readFileSync(join(siteFolder(), 'index.html'), 'utf8');
    const changed = change(html);
    expect(changed === html, `${name}: the change finds what it changes`).toBe(name === 'as built');
    writeFileSync(join(folder, `${name.replaceAll(' ', '-')}.html`), changed);
    return serveFolder(folder, { types });
}

test('the page after its start is the same however its menu came written', async ({ tab }) => {
    const pages = [];
    for (const [name, change] of PAGES) {
        const server = await servePage(name, change);
        try {
            const desk = await openPage(tab, `${server.url}${name.replaceAll(' ', '-')}.html`);
            pages.push([name, await evaluate(tab, deskTree), await desk.errors()]);
        } finally {
            await server.close();
        }
    }
    const [, built] = pages.find(([name]) => name === 'without the written menu');
    expect(JSON.stringify(built)).toContain('Command10');
    for (const [name, tree, errors] of pages) {
        expect(errors, `${name}: errors on the page`).toEqual([]);
        expect(tree, `${name}: the desk after the start`).toEqual(built);
    }
});

test('before any script runs, the written menu is the one the program shows', async ({ tab, engine }) => {
    const unscripted = (html) => html.replace(/<script src=[^>]*><\/script>\n/g, '');
    const server = await servePage('before its script', unscripted);
    try {
        await tab.open(`${server.url}before-its-script.html`, preloadScript(START_TIME.getTime()), START_TIME.getTime());
        await expect.poll(() => evaluate(tab, () => document.readyState)).toBe('complete');
        const written = await evaluate(tab, deskLook);
        expect(await evaluate(tab, () => document.body.dataset.ready ?? null), 'no program ran').toBe(null);

        const desk = await openPage(tab);
        // The focus a window opens with is the program's doing.
        await desk.evaluate(() => document.activeElement.blur());
        const shown = await evaluate(tab, deskLook);
        expect(shown.join("\n")).toContain("Command10");
        expect(written, `in ${engine}`).toEqual(shown);
    } finally {
        await server.close();
    }
});

// The wasm is compiled from the page's head, from its bytes: a server that
// does not call it wasm still has the program start all the same.
test('the program starts from a server that gives its wasm another type', async ({ tab }) => {
    const server = await servePage('as built', (html) => html, { '.wasm': 'application/octet-stream' });
    try {
        const desk = await openPage(tab, `${server.url}as-built.html`);
        await desk.openChallenge(1);
        expect(await desk.errors()).toEqual([]);
    } finally {
        await server.close();
    }
});

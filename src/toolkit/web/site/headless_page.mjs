// Runs one build of the page (its script and wasm) under node, on a document
// of its own with no layout, and hands back what the program put on the page
// at its start. The build writes that into index.html (make_index.mjs). The
// document has what the page's code uses while it starts, on a computer's
// screen, and no more: anything else it asks for fails the build, by name.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';

const VOID = new Set(['img', 'input', 'br', 'hr', 'meta', 'link']);

class Node {
    constructor(document) {
        this.ownerDocument = document;
        this.parentNode = null;
        this.childNodes = [];
    }
    get nextSibling() {
        const siblings = this.parentNode ? this.parentNode.childNodes : [];
        return siblings[siblings.indexOf(this) + 1] ?? null;
    }
    get previousSibling() {
        const siblings = this.parentNode ? this.parentNode.childNodes : [];
        return siblings[siblings.indexOf(this) - 1] ?? null;
    }
    get nextElementSibling() {
        let next = this.nextSibling;
        while (next && next.nodeType !== 1) next = next.nextSibling;
        return next;
    }
    remove() {
        if (!this.parentNode) return;
        this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
        this.parentNode = null;
    }
    after(...nodes) {
        const parent = this.parentNode;
        parent.insertBefore(this.ownerDocument.fragment(nodes), this.nextSibling);
    }
}

class Text extends Node {
    constructor(document, data) {
        super(document);
        this.nodeType = 3;
        this.data = String(data);
    }
    get textContent() {
        return this.data;
    }
}

// An element's inline style: the declarations in the order they were set,
// under their CSS names, as the page set them.
function makeStyle() {
    const declarations = new Map();
    const cssName = (name) => (name.startsWith('--') ? name : name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase()));
    const set = (name, value) => {
        const property = cssName(name);
        declarations.delete(property);
        if (value !== '' && value !== null && value !== undefined) declarations.set(property, String(value));
    };
    const methods = {
        setProperty: (name, value) => set(name, value),
        getPropertyValue: (name) => declarations.get(name) ?? '',
        removeProperty: (name) => set(name, ''),
        get cssText() {
            return [...declarations].map(([property, value]) => `${property}: ${value};`).join(' ');
        },
    };
    return new Proxy(methods, {
        get: (target, name) => (name in target ? target[name] : declarations.get(cssName(String(name))) ?? ''),
        set: (target, name, value) => {
            if (name === 'cssText') throw new Error('the page set a whole inline style, which this run does not read');
            set(String(name), value);
            return true;
        },
    });
}

// Attributes the page sets as properties, and how they read back.
const REFLECTED = {
    id: ['id', String],
    className: ['class', String],
    type: ['type', String],
    name: ['name', String],
    alt: ['alt', String],
    src: ['src', String],
    tabIndex: ['tabindex', Number],
    draggable: ['draggable', (v) => v === 'true'],
    spellcheck: ['spellcheck', (v) => v !== 'false'],
};

class Element extends Node {
    constructor(document, tag) {
        super(document);
        this.nodeType = 1;
        this.localName = tag.toLowerCase();
        this.tagName = tag.toUpperCase();
        this.attributes = new Map();
        this.style = makeStyle();
        this.properties = new Map(); // state with no attribute: an input's value, checked
        const element = this;
        this.classList = {
            contains: (token) => element.classes().includes(token),
            add: (...tokens) => element.setClasses([...new Set([...element.classes(), ...tokens])]),
            remove: (...tokens) => element.setClasses(element.classes().filter((t) => !tokens.includes(t))),
            toggle: (token, force) => {
                const on = force === undefined ? !element.classList.contains(token) : Boolean(force);
                if (on) element.classList.add(token);
                else element.classList.remove(token);
                return on;
            },
        };
        const dataName = (key) => 'data-' + String(key).replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
        this.dataset = new Proxy(
            {},
            {
                get: (target, key) => element.attributes.get(dataName(key)),
                set: (target, key, value) => {
                    element.setAttribute(dataName(key), value);
                    return true;
                },
            },
        );
    }
    classes() {
        return (this.attributes.get('class') ?? '').split(/\s+/).filter(Boolean);
    }
    setClasses(tokens) {
        if (tokens.length || this.attributes.has('class')) this.setAttribute('class', tokens.join(' '));
    }
    getAttribute(name) {
        return this.attributes.has(name) ? this.attributes.get(name) : null;
    }
    setAttribute(name, value) {
        this.attributes.set(String(name).toLowerCase(), String(value));
    }
    removeAttribute(name) {
        this.attributes.delete(name);
    }
    hasAttribute(name) {
        return this.attributes.has(name);
    }
    toggleAttribute(name, force) {
        const on = force === undefined ? !this.hasAttribute(name) : Boolean(force);
        if (on) this.setAttribute(name, '');
        else this.removeAttribute(name);
        return on;
    }
    get disabled() {
        return this.hasAttribute('disabled');
    }
    set disabled(on) {
        this.toggleAttribute('disabled', Boolean(on));
    }
    get value() {
        return this.properties.get('value') ?? this.getAttribute('value') ?? '';
    }
    set value(text) {
        this.properties.set('value', String(text));
    }
    get checked() {
        return Boolean(this.properties.get('checked'));
    }
    set checked(on) {
        this.properties.set('checked', Boolean(on));
    }
    get children() {
        return this.childNodes.filter((n) => n.nodeType === 1);
    }
    get firstElementChild() {
        return this.children[0] ?? null;
    }
    get textContent() {
        return this.childNodes.map((n) => n.textContent).join('');
    }
    set textContent(text) {
        for (const child of [...this.childNodes]) child.remove();
        if (text !== '') this.append(String(text));
    }
    insertBefore(node, before) {
        const nodes = node.nodeType === 11 ? [...node.childNodes] : [node];
        for (const n of nodes) {
            n.remove();
            n.parentNode = this;
            const at = before ? this.childNodes.indexOf(before) : -1;
            if (at < 0) this.childNodes.push(n);
            else this.childNodes.splice(at, 0, n);
        }
        return node;
    }
    append(...nodes) {
        this.insertBefore(this.ownerDocument.fragment(nodes), null);
    }
    prepend(...nodes) {
        this.insertBefore(this.ownerDocument.fragment(nodes), this.childNodes[0] ?? null);
    }
    contains(node) {
        for (let n = node; n; n = n.parentNode) if (n === this) return true;
        return false;
    }
    descendants() {
        return this.children.flatMap((c) => [c, ...c.descendants()]);
    }
    querySelectorAll(selector) {
        return this.descendants().filter((e) => matches(e, selector, this));
    }
    querySelector(selector) {
        return this.querySelectorAll(selector)[0] ?? null;
    }
    matches(selector) {
        return matches(this, selector, null);
    }
    closest(selector) {
        for (let e = this; e && e.nodeType === 1; e = e.parentNode) if (matches(e, selector, null)) return e;
        return null;
    }
    addEventListener() {}
    removeEventListener() {}
    focus() {
        this.ownerDocument.activeElement = this;
    }
    blur() {
        if (this.ownerDocument.activeElement === this) this.ownerDocument.activeElement = this.ownerDocument.body;
    }
    // No layout here: the page reads none of it before it is ready on a computer.
    get clientWidth() {
        return this === this.ownerDocument.documentElement ? 1280 : 0;
    }
    get clientHeight() {
        return this === this.ownerDocument.documentElement ? 800 : 0;
    }
}
for (const [property, [attribute, read]] of Object.entries(REFLECTED)) {
    Object.defineProperty(Element.prototype, property, {
        get() {
            return read(this.getAttribute(attribute) ?? '');
        },
        set(value) {
            this.setAttribute(attribute, String(value));
        },
    });
}

// The selectors the page asks while it starts: compound selectors of tags,
// classes, ids, [attribute] and [attribute="value"], :scope, or *, joined by
// descendant and child combinators, in lists.
function matches(element, selectorList, scope) {
    return selectorList.split(',').some((selector) => {
        const parts = selector.trim().split(/\s*(>)\s*|\s+/).filter((p) => p !== undefined && p !== '');
        return matchFrom(element, parts, parts.length - 1, scope);
    });
}

function matchFrom(element, parts, at, scope) {
    if (!element || element.nodeType !== 1 || !matchCompound(element, parts[at], scope)) return false;
    if (at === 0) return true;
    if (parts[at - 1] === '>') return matchFrom(element.parentNode, parts, at - 2, scope);
    for (let up = element.parentNode; up; up = up.parentNode) if (matchFrom(up, parts, at - 1, scope)) return true;
    return false;
}

function matchCompound(element, compound, scope) {
    if (compound === '*') return true;
    const pieces = compound.match(/^[a-z]+|\.[\w-]+|#[\w-]+|\[[\w-]+(?:="[^"]*")?\]|:scope/g);
    if (!pieces || pieces.join('') !== compound) throw new Error(`the page asked for "${compound}", which this run cannot answer`);
    return pieces.every((piece) => {
        if (piece === ':scope') return element === scope;
        if (piece[0] === '.') return element.classList.contains(piece.slice(1));
        if (piece[0] === '#') return element.getAttribute('id') === piece.slice(1);
        if (piece[0] === '[') {
            const [, name, value] = /^\[([\w-]+)(?:="([^"]*)")?\]$/.exec(piece);
            return value === undefined ? element.hasAttribute(name) : element.getAttribute(name) === value;
        }
        return element.localName === piece;
    });
}

class Document {
    constructor() {
        this.documentElement = new Element(this, 'html');
        this.head = new Element(this, 'head');
        this.body = new Element(this, 'body');
        this.documentElement.append(this.head, this.body);
        this.activeElement = this.body;
    }
    createElement(tag) {
        return new Element(this, tag);
    }
    createTextNode(data) {
        return new Text(this, data);
    }
    fragment(nodes) {
        const fragment = { nodeType: 11, childNodes: [] };
        for (const n of nodes) fragment.childNodes.push(typeof n === 'string' ? new Text(this, n) : n);
        return fragment;
    }
    getElementById(id) {
        return this.documentElement.querySelector(`#${id}`);
    }
    querySelector(selector) {
        return this.documentElement.querySelector(selector);
    }
    querySelectorAll(selector) {
        return this.documentElement.querySelectorAll(selector);
    }
    addEventListener() {}
    removeEventListener() {}
}

// The page's head as the page's own <link>s give it, its body with the desk.
function makeDocument(links) {
    const document = new Document();
    for (const attributes of links) {
        const link = document.createElement('link');
        for (const [name, value] of Object.entries(attributes)) link.setAttribute(name, value);
        document.head.append(link);
    }
    const desk = document.createElement('div');
    desk.setAttribute('id', 'desk');
    document.body.append(desk);
    return document;
}

// The custom properties the style sheet gives the page's root.
function rootProperties(css) {
    const properties = new Map();
    for (const [, block] of css.matchAll(/:root\s*{([^}]*)}/g)) {
        for (const [, name, value] of block.matchAll(/(--[\w-]+)\s*:\s*([^;]+)/g)) properties.set(name, value.trim());
    }
    return properties;
}

// Runs the build's `script` (which asks for its own wasm) from `site` until
// the page says it is ready; resolves with the document.
export async function runPage({ site, script, css, links }) {
    const document = makeDocument(links);
    const root = rootProperties(css);
    const noMedia = (media) => ({ media, matches: false, addEventListener() {}, removeEventListener() {}, addListener() {} });
    const base = 'https://page.invalid/';
    document.currentScript = { src: base + script };
    const window = {
        document,
        console,
        performance,
        TextDecoder,
        queueMicrotask,
        setTimeout,
        clearTimeout,
        devicePixelRatio: 1,
        innerWidth: 1280,
        innerHeight: 800,
        navigator: { userAgent: 'headless' },
        CSS: { supports: () => true },
        addEventListener() {},
        removeEventListener() {},
        matchMedia: noMedia,
        getComputedStyle: (element) => ({
            getPropertyValue: (name) => (element === document.documentElement ? root.get(name) ?? '' : ''),
        }),
        // The wasm, as the page's own fetch would get it.
        fetch: async (url) => {
            const file = String(url).startsWith(base) ? String(url).slice(base.length) : String(url);
            const body = readFileSync(join(site, file));
            return { ok: true, arrayBuffer: async () => body.buffer.slice(body.byteOffset, body.byteOffset + body.length) };
        },
    };
    window.window = window.self = window.globalThis = window;
    const context = vm.createContext(window);
    // Compiled from the bytes, as the page falls back to without a streaming compile.
    vm.runInContext('delete WebAssembly.instantiateStreaming; delete WebAssembly.compileStreaming;', context);
    vm.runInContext(readFileSync(join(site, script), 'utf8'), context, { filename: script });
    const deadline = Date.now() + 20_000;
    while (document.body.dataset.ready !== '1') {
        if (Date.now() > deadline) throw new Error(`${script} never said it was ready`);
        await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return document;
}

const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
const escapeAttribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/\u00a0/g, '&nbsp;');

// An element's markup, without its inline style (a page's policy refuses
// style attributes); an input's value and checked state as attributes.
export function markup(node) {
    if (node.nodeType === 3) return escapeText(node.data);
    const attributes = [...node.attributes].filter(([name]) => name !== 'style');
    if (node.properties.has('value')) attributes.push(['value', node.properties.get('value')]);
    if (node.properties.get('checked')) attributes.push(['checked', '']);
    const open = `<${node.localName}${attributes.map(([n, v]) => (v === '' ? ` ${n}` : ` ${n}="${escapeAttribute(v)}"`)).join('')}>`;
    if (VOID.has(node.localName)) return open;
    return `${open}${node.childNodes.map(markup).join('')}</${node.localName}>`;
}

// The inline styles under `root` (itself included) as rules that select each
// element by its place, `selector` being the root's.
export function styleRules(root, selector) {
    const rules = [];
    const walk = (element, path) => {
        if (element.style.cssText) rules.push(`${path} { ${element.style.cssText} }`);
        element.children.forEach((child, i) => walk(child, `${path} > :nth-child(${i + 1})`));
    };
    walk(root, selector);
    return rules;
}

// What a test needs to play the page as a child does, in whichever engine
// runs it: the windows on the desk, their controls by design name, and what
// their drawing surfaces show at twip positions. Time moves only when a test
// moves it (the fake clock of support/fake-clock.mjs).
//
// Every case runs on every engine. One that needs what some engine's driver
// lacks says so once, at the top of its file or describe block, and skips
// there with the reason: needs('composition') for a feature named in LACKS
// (support/engines.mjs), or onlyOn(['chromium'], 'why') for Chromium's own
// extras; a case that asks for Playwright's `page` skips elsewhere too.
import { test as base, expect } from '@playwright/test';
import { LACKS, evaluate, launch } from '../support/engines.mjs';
import { preloadScript } from '../support/fake-clock.mjs';
import { siteFolder } from '../support/paths.mjs';
import { serveFolder } from '../support/static-server.mjs';

export const TWIPS_PER_PX = 15;

// The program's own rounding from twips to CSS pixels (to nearest).
export const px = (twips) => Math.round(twips / TWIPS_PER_PX);

export const SCREEN_NAMES = ['Form11', 'form3', 'Form4', 'Form5', 'Form6', 'Form7', 'Form8', 'Form9', 'Form10'];
export const FULL_WIDTH_DIGITS = '０１２３４５６７８９';
export const fullWidth = (n) => [...String(n)].map((d) => FULL_WIDTH_DIGITS[Number(d)]).join('');

export const WHITE = [255, 255, 255];
export const BLUE = [0, 0, 255];
export const RED = [255, 0, 0];
export const SCREEN_BACKGROUND = [255, 255, 192];
export const MENU_BACKGROUND = [128, 255, 128];

export const isColour = (c, want, tolerance = 8) => c.every((v, i) => Math.abs(v - want[i]) <= tolerance);
// Marks and bars are drawn in pure colours; a smeared edge pixel is not one of them.
export const isRed = (c) => c[0] >= 200 && c[1] <= 60 && c[2] <= 60;
export const isBlue = (c) => c[2] >= 200 && c[0] <= 60 && c[1] <= 60;

// Rows, in twips of the client area.
export const rowTop = (k) => 1200 + 500 * (k - 1);
export const circleCentre = (k) => [3200, 1330 + 500 * (k - 1)];
export const circleTop = (k) => [3200, 1330 + 500 * (k - 1) - 180];
export const crossCentre = (k) => [3150, 1325 + 500 * (k - 1)];
export const MARK_COLUMN = { left: 2900, top: 1100, right: 3400, bottom: 5500 };
export const TRACK = { left: 500, top: 250, right: 5500, bottom: 600 };

export const START_TIME = new Date('2025-04-01T09:00:00+09:00');

// Loads the page (the site as the tab's case serves it, unless another is
// given) with the fake clock at START_TIME and waits for the menu.
export async function openPage(tab, url = tab.siteUrl) {
    await tab.open(url, preloadScript(START_TIME.getTime()), START_TIME.getTime());
    await expect
        .poll(() => evaluate(tab, () => document.body?.dataset.ready === '1'), {
            message: 'the page gets ready',
            timeout: 15_000,
        })
        .toBe(true);
    const desk = new Desk(tab);
    expect(await desk.clockNow(), 'the fake clock is in the page').toBe(START_TIME.getTime());
    return desk;
}

// `engine` picks the driver (one project per engine); `tab` is a fresh
// browser tab of it, with the site served to it alone (tab.siteUrl); `desk`
// the page loaded and ready there, and a test fails too if the page threw or
// logged an error on the way, or asked the site for what it lacks. `page` and
// `context` are Playwright's own, of the same tab, for cases that need
// Chromium's extras.
//
// The site's server is the case's own, on a port no case of the worker had
// (support/paths.mjs), so the page's origin is too: nothing the page keeps
// (its worker, its caches) reaches another case, even in an engine whose tabs
// share one browser.
export const test = base.extend({
    engine: ['chromium', { option: true, scope: 'worker' }],
    engineHost: [
        async ({ engine }, use) => {
            // Each case's tab has an origin of its own (`tab` below): one
            // browser may serve them all.
            const host = await launch(engine, { oneBrowser: true });
            await use(host);
            await host.close();
        },
        { scope: 'worker', timeout: 60_000 },
    ],
    tab: async ({ engineHost, viewport, deviceScaleFactor, hasTouch, isMobile }, use) => {
        const site = await serveFolder(siteFolder());
        try {
            const tab = await engineHost.newTab({ viewport, deviceScaleFactor, hasTouch, isMobile });
            tab.siteUrl = site.url;
            await use(tab);
            await tab.close();
        } finally {
            await site.close();
        }
        expect(site.failures, 'what the page asked for and the site lacks').toEqual([]);
    },
    desk: async ({ tab }, use) => {
        const desk = await openPage(tab);
        await use(desk);
        expect(await desk.errors(), 'errors on the page').toEqual([]);
    },
    // A case that asks for them skips elsewhere, saying so.
    page: async ({ engine, tab }, use) => {
        test.skip(engine !== 'chromium', `uses Playwright's page, which only the chromium engine has`);
        await use(tab.page);
    },
    context: async ({ engine, tab }, use) => {
        test.skip(engine !== 'chromium', `uses Playwright's browser context, which only the chromium engine has`);
        await use(tab.context);
    },
});
export { expect };

// The cases of a file (or of a describe block) that need `feature` skip on
// each engine that lacks it, with that engine's reason.
export function needs(feature) {
    test.beforeEach(({ engine }) => {
        const reason = LACKS[engine]?.[feature];
        test.skip(Boolean(reason), reason);
    });
}

// The cases of a file that only some engines can run, and why the others cannot.
export function onlyOn(engines, why) {
    test.beforeEach(({ engine }) => {
        test.skip(!engines.includes(engine), `only on ${engines.join(', ')}: ${why}`);
    });
}

// Runs fn(element, arg) on the element `selector` finds, failing loudly when none does.
function onElement(tab, selector, fn, arg) {
    const wrapped = `function ({ selector, arg }) {
        const element = document.querySelector(selector);
        if (!element) throw new Error('nothing on the page is ' + selector);
        return (${fn})(element, arg);
    }`;
    return tab.run(`(${wrapped})(${JSON.stringify({ selector, arg })})`);
}

export class Desk {
    constructor(tab) {
        this.tab = tab;
        this.engine = tab.engine;
        this.menu = new Win(this, 'Form1');
    }

    evaluate(fn, arg) {
        return evaluate(this.tab, fn, arg);
    }

    errors() {
        return this.evaluate(() => window.__pikoraErrors ?? ['the error collector is missing from the page']);
    }

    clockNow() {
        return this.evaluate(() => window.__pikoraClock?.now() ?? null);
    }

    window(name) {
        return new Win(this, name);
    }

    screen(n) {
        return new Win(this, SCREEN_NAMES[n - 1], n);
    }

    // A child opens challenge n from the menu.
    // Screens open over the menu's buttons, so the menu comes to the front first,
    // by its title bar's left end, which no screen covers.
    async openChallenge(n) {
        await this.menu.raise();
        await this.menu.control(`Command${n}`).click();
        const screen = this.screen(n);
        expect(await screen.isShown(), `${screen.name} is open`).toBe(true);
        return screen;
    }

    async windowNames() {
        return this.evaluate(() =>
            [...document.querySelectorAll('#desk section.window')].map((w) => w.dataset.name).sort(),
        );
    }

    // Moves time as the page's timers see it, firing every timer on the way.
    async runFor(ms) {
        await this.evaluate((ms) => window.__pikoraClock.runFor(ms), ms);
    }

    // Jumps time as a thread held for `ms` would see it: each due timer fires once.
    async holdThread(ms) {
        await this.evaluate((ms) => window.__pikoraClock.fastForward(ms), ms);
    }

    // The window a child sees in front at a desk point (CSS pixels of the viewport).
    async frontWindowAt(x, y) {
        return this.evaluate(
            ([x, y]) => document.elementFromPoint(x, y)?.closest('section.window')?.dataset.name ?? null,
            [x, y],
        );
    }

    async focusedName() {
        return this.evaluate(() => {
            const e = document.activeElement;
            return e && e.dataset ? (e.dataset.name ?? e.tagName) : null;
        });
    }

    // The window holding the focus.
    async focusedWindow() {
        return this.evaluate(() => document.activeElement?.closest('section.window')?.dataset.name ?? null);
    }

    async press(combo) {
        await this.tab.press(combo);
    }

    async setViewport(width, height) {
        await this.tab.setViewport(width, height);
    }

    // The restart button the desk shows once the program has ended.
    restart() {
        return new Control(this, '#desk > button[data-name="restart"]', 'restart');
    }
}

// One element of the page by its selector; every read goes to the page anew.
export class Control {
    constructor(desk, selector, name) {
        this.desk = desk;
        this.tab = desk.tab;
        this.selector = selector;
        this.name = name;
    }

    on(fn, arg) {
        return onElement(this.tab, this.selector, fn, arg);
    }

    exists() {
        return this.desk.evaluate((s) => document.querySelector(s) !== null, this.selector);
    }

    // Where a pointer lands on it: its middle, in CSS pixels of the viewport.
    async point() {
        return this.on((e) => {
            const r = e.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
    }

    async click() {
        const { x, y } = await this.point();
        await this.tab.click(x, y);
    }

    async tap() {
        const { x, y } = await this.point();
        await this.tab.tap(x, y);
    }

    async check() {
        if (!(await this.checked())) await this.click();
    }

    focus() {
        return this.on((e) => e.focus());
    }

    value() {
        return this.on((e) => e.value);
    }

    text() {
        return this.on((e) => e.textContent);
    }

    checked() {
        return this.on((e) => e.checked);
    }

    disabled() {
        return this.on((e) => e.disabled);
    }

    attribute(name) {
        return this.on((e, name) => e.getAttribute(name), name);
    }

    css(property) {
        return this.on((e, property) => getComputedStyle(e).getPropertyValue(property), property);
    }

    // Shown: laid out, with a size, and not hidden by its style.
    visible() {
        return this.on((e) => {
            const r = e.getBoundingClientRect();
            return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden';
        });
    }

    // Its box in CSS pixels of the viewport.
    rect() {
        return this.on((e) => {
            const r = e.getBoundingClientRect();
            return { x: r.left, y: r.top, width: r.width, height: r.height };
        });
    }
}

// A window's drawing as a reader sees it: on its canvas, composed exactly
// (whatever the page shows its own way meanwhile), the canvas made for the
// read if nothing was drawn yet.
class Drawn extends Control {
    constructor(desk, windowSelector, name) {
        super(desk, windowSelector, name);
    }

    on(fn, arg) {
        const wrapped = `function ({ selector, arg }) {
            const section = document.querySelector(selector);
            if (!section) throw new Error('nothing on the page is ' + selector);
            return (${fn})(Drawing.read(section.win), arg);
        }`;
        return this.tab.run(`(${wrapped})(${JSON.stringify({ selector: this.selector, arg })})`);
    }
}

export class Win {
    constructor(desk, name, challenge = undefined) {
        this.desk = desk;
        this.tab = desk.tab;
        this.name = name;
        this.challenge = challenge;
        this.selector = `#desk section.window[data-name="${name}"]`;
        this.element = new Control(desk, this.selector, name);
        this.titlebar = this.part('.titlebar');
        this.caption = this.part('.titlebar .caption');
        this.closeBox = this.part('.titlebar button.close');
        this.client = this.part('.client');
        this.canvas = new Drawn(desk, this.selector, `${name}'s drawing`);
        // What shows a growing bar while the compositor moves it.
        this.growth = this.part('.client > .growth');
    }

    part(selector) {
        return new Control(this.desk, `${this.selector} ${selector}`, `${this.name} ${selector}`);
    }

    isShown() {
        return this.desk.evaluate((s) => {
            const e = document.querySelector(s);
            return Boolean(e && e.getClientRects().length > 0);
        }, this.selector);
    }

    // Clicks the title bar near its left end, off the close box.
    async raise() {
        const bar = await this.titlebar.rect();
        await this.tab.click(bar.x + 30, bar.y + 8);
    }

    // Drags the window by its title bar.
    async drag(dx, dy) {
        const bar = await this.titlebar.rect();
        const x = bar.x + 30;
        const y = bar.y + bar.height / 2;
        await this.tab.mouseMove(x, y);
        await this.tab.mouseDown();
        for (const f of [1 / 6, 1 / 3, 1 / 2, 2 / 3, 5 / 6, 1]) await this.tab.mouseMove(x + dx * f, y + dy * f);
        await this.tab.mouseUp();
    }

    control(name) {
        return this.part(`.client [data-name="${name}"]`);
    }

    answerBox(k) {
        return this.control(`Text${k}`);
    }

    // An option's label, which carries its caption.
    optionLabel(name) {
        return this.part(`.client label:has([data-name="${name}"])`);
    }

    // A control's box in CSS pixels from the client area's top left corner; an
    // option's box is its label's, which carries the caption.
    async box(name) {
        const control = name.startsWith('Option') ? this.optionLabel(name) : this.control(name);
        return control.on((e) => {
            const client = e.closest('.client').getBoundingClientRect();
            const r = e.getBoundingClientRect();
            return { left: r.left - client.left, top: r.top - client.top, width: r.width, height: r.height };
        });
    }

    async start() {
        await this.control('Command2').click();
    }

    async stop() {
        await this.control('Command3').click();
    }

    async chooseSpeed(caption) {
        await this.control(caption === 'はやい' ? 'Option2' : 'Option1').check();
    }

    async addends() {
        return this.desk.evaluate((s) => {
            const texts = [];
            for (let k = 10; k <= 18; ++k) texts.push(document.querySelector(`${s} [data-name="Label${k}"]`).textContent);
            return texts.map((t) => t.trim());
        }, `${this.selector} .client`);
    }

    // The right answer of every row, from what the screen shows.
    async rightAnswers() {
        return (await this.addends()).map((a) => this.challenge + Number(a));
    }

    // Types into row k's box: key by key, or all at once as an input method commits it.
    async answer(k, text, how = 'keys') {
        await this.answerBox(k).click();
        if (how === 'keys') await this.tab.type(text);
        else await this.tab.insertText(text);
    }

    async score() {
        return this.control('Text10').value();
    }

    async zIndex() {
        return this.element.on((e) => Number(getComputedStyle(e).zIndex) || 0);
    }

    // The colours of the device pixels covering each twip point's CSS pixel
    // (a CSS pixel of the design, however big the desk is drawn),
    // grown by `spread` CSS pixels on every side.
    async pixelsAround(points, spread = 0) {
        return this.canvas.on(
            (canvas, { points, spread, twipsPerPx }) => {
                const dpr = canvas.width / canvas.offsetWidth; // the screen's ratio times the desk's scale
                const context = canvas.getContext('2d');
                return points.map(([x, y]) => {
                    const cx = Math.round(x / twipsPerPx);
                    const cy = Math.round(y / twipsPerPx);
                    const left = Math.round((cx - spread) * dpr);
                    const top = Math.round((cy - spread) * dpr);
                    const size = Math.round((2 * spread + 1) * dpr);
                    const data = context.getImageData(left, top, size, size).data;
                    const colours = [];
                    for (let i = 0; i < data.length; i += 4) colours.push([data[i], data[i + 1], data[i + 2]]);
                    return colours;
                });
            },
            { points, spread, twipsPerPx: TWIPS_PER_PX },
        );
    }

    // The colour at one twip point (the first device pixel of its CSS pixel).
    async colourAt(x, y) {
        return (await this.pixelsAround([[x, y]]))[0][0];
    }

    // The device pixels of a line on the surface, from (x, y) along x or y.
    async deviceLine({ x, y, dx, dy, length }) {
        return this.canvas.on(
            (canvas, { x, y, dx, dy, length }) => {
                const data = canvas.getContext('2d').getImageData(x, y, dx ? length : 1, dy ? length : 1).data;
                const colours = [];
                for (let i = 0; i < data.length; i += 4) colours.push([data[i], data[i + 1], data[i + 2]]);
                return colours;
            },
            { x, y, dx, dy, length },
        );
    }

    // What row k's mark place shows: "circle", "cross", "none", or what else it finds.
    async marks() {
        const points = [];
        for (let k = 1; k <= 9; ++k) points.push(circleTop(k), crossCentre(k), circleCentre(k));
        const near = await this.pixelsAround(points, 1);
        const hasRed = (list) => list.some(isRed);
        const result = [];
        for (let k = 0; k < 9; ++k) {
            const top = hasRed(near[3 * k]);
            const cross = hasRed(near[3 * k + 1]);
            const centre = hasRed(near[3 * k + 2]);
            if (top && !cross && !centre) result.push('circle');
            else if (!top && cross) result.push('cross');
            else if (!top && !cross && !centre) result.push('none');
            else result.push(`odd(top ${top}, cross ${cross}, centre ${centre})`);
        }
        return result;
    }

    // Every pixel of the mark column, as [colour, count] pairs.
    async markColumnColours() {
        return this.canvas.on(
            (canvas, { c, twipsPerPx }) => {
                const dpr = canvas.width / canvas.offsetWidth;
                const left = Math.round((Math.round(c.left / twipsPerPx) + 1) * dpr);
                const top = Math.round((Math.round(c.top / twipsPerPx) + 1) * dpr);
                const right = Math.round((Math.round(c.right / twipsPerPx) - 1) * dpr);
                const bottom = Math.round((Math.round(c.bottom / twipsPerPx) - 1) * dpr);
                const data = canvas.getContext('2d').getImageData(left, top, right - left, bottom - top).data;
                const counts = new Map();
                for (let i = 0; i < data.length; i += 4) {
                    const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
                    counts.set(key, (counts.get(key) ?? 0) + 1);
                }
                return [...counts.entries()].sort((a, b) => b[1] - a[1]);
            },
            { c: MARK_COLUMN, twipsPerPx: TWIPS_PER_PX },
        );
    }

    // How many device pixels of a twip rectangle differ clearly from `background`.
    async inkIn({ left, top, right, bottom }, background) {
        return this.canvas.on(
            (canvas, { r, background }) => {
                const dpr = canvas.width / canvas.offsetWidth;
                const x = Math.round(r.left * dpr);
                const y = Math.round(r.top * dpr);
                const data = canvas
                    .getContext('2d')
                    .getImageData(x, y, Math.round(r.right * dpr) - x, Math.round(r.bottom * dpr) - y).data;
                let count = 0;
                for (let i = 0; i < data.length; i += 4) {
                    const d = [0, 1, 2].map((c) => Math.abs(data[i + c] - background[c]));
                    if (Math.max(...d) > 40) ++count;
                }
                return count;
            },
            { r: { left: px(left), top: px(top), right: px(right), bottom: px(bottom) }, background },
        );
    }

    // The right end of the blue bar in twips (to the CSS pixel), or null with no bar.
    async barEnd() {
        const end = await this.canvas.on(
            (canvas, { y }) => {
                const dpr = canvas.width / canvas.offsetWidth;
                const data = canvas.getContext('2d').getImageData(0, Math.round(y * dpr), canvas.width, 1).data;
                let last = -1;
                for (let x = 0; x < canvas.width; ++x) {
                    const i = 4 * x;
                    if (data[i + 2] >= 200 && data[i] <= 60 && data[i + 1] <= 60) last = x;
                }
                return last < 0 ? null : (last + 1) / dpr;
            },
            { y: px(400) },
        );
        return end === null ? null : end * TWIPS_PER_PX;
    }
}

// The page's timer ticks every 60 ms (Timer1 asks for 10, finer than the
// toolkit's resolution), waking a millisecond past each point of its period:
// the ticks a running game has had after `ms`.
export const TICK_MS = 60;
export const WAKE_LAG_MS = 1;
export const ticksIn = (ms) => Math.max(0, Math.floor((ms - WAKE_LAG_MS) / TICK_MS));

// What the bar's right end should be after `ticks` ticks at a speed factor.
export const barRightFor = (ticks, factor) => Math.min(TRACK.right, TRACK.left + 10 * Math.min(500, ticks * factor));

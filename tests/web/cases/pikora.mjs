// What a test needs to play the page as a child does: the windows on the desk,
// their controls by design name, and what their drawing surfaces show at twip
// positions. Time moves only when a test moves it (Playwright's clock).
import { test as base, expect } from '@playwright/test';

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

export function siteUrl() {
    const url = process.env.PIKORA_SITE_URL;
    if (!url) throw new Error('PIKORA_SITE_URL is not set: run the suite through tests/web/run.sh');
    return url;
}

// Loads the page with a fake clock, waits for the menu and stops time there.
export async function openPage(page) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(`uncaught: ${e.message}`));
    // A failed load is reported with its address below, rather than by the console's words.
    page.on('console', (m) => {
        if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(`console: ${m.text()}`);
    });
    // The browser's own guess at an icon is no request of the page's.
    page.on('response', (r) => {
        if (r.status() >= 400 && new URL(r.url()).pathname !== '/favicon.ico') errors.push(`${r.status()}: ${r.url()}`);
    });
    page.on('requestfailed', (r) => errors.push(`failed: ${r.url()} ${r.failure()?.errorText}`));
    await page.clock.install({ time: START_TIME });
    await page.goto(siteUrl());
    await expect(page.locator('body[data-ready="1"]')).toBeAttached({ timeout: 15_000 });
    // Well ahead of the time that runs while the page loads; the jump fires nothing of a game.
    await page.clock.pauseAt(START_TIME.getTime() + 60_000);
    return new Desk(page, errors);
}

// `desk`: the page loaded and ready; a test fails too if the page threw or
// logged an error on the way.
export const test = base.extend({
    desk: async ({ page }, use) => {
        const desk = await openPage(page);
        await use(desk);
        expect(desk.errors, 'errors on the page').toEqual([]);
    },
});
export { expect };

export class Desk {
    constructor(page, errors) {
        this.page = page;
        this.errors = errors;
        this.element = page.locator('#desk');
        this.windows = page.locator('#desk section.window');
        this.menu = new Win(page, 'Form1');
    }

    window(name) {
        return new Win(this.page, name);
    }

    screen(n) {
        return new Win(this.page, SCREEN_NAMES[n - 1], n);
    }

    // A child opens challenge n from the menu.
    // Screens open over the menu's buttons, so the menu comes to the front first,
    // by its title bar's left end, which no screen covers.
    async openChallenge(n) {
        await this.menu.raise();
        await this.menu.control(`Command${n}`).click();
        const screen = this.screen(n);
        await expect(screen.element).toBeVisible();
        return screen;
    }

    async windowNames() {
        return this.windows.evaluateAll((list) => list.map((w) => w.dataset.name).sort());
    }

    // Moves time as the page's timers see it, firing every timer on the way.
    async runFor(ms) {
        await this.page.clock.runFor(ms);
    }

    // Jumps time as a thread held for `ms` would see it: each due timer fires once.
    async holdThread(ms) {
        await this.page.clock.fastForward(ms);
    }

    // The window a child sees in front at a desk point (CSS pixels of the viewport).
    async frontWindowAt(x, y) {
        return this.page.evaluate(
            ([x, y]) => document.elementFromPoint(x, y)?.closest('section.window')?.dataset.name ?? null,
            [x, y],
        );
    }

    async focusedName() {
        return this.page.evaluate(() => {
            const e = document.activeElement;
            return e && e.dataset ? (e.dataset.name ?? e.tagName) : null;
        });
    }
}

export class Win {
    constructor(page, name, challenge = undefined) {
        this.page = page;
        this.name = name;
        this.challenge = challenge;
        this.element = page.locator(`#desk section.window[data-name="${name}"]`);
        this.titlebar = this.element.locator('.titlebar');
        this.caption = this.titlebar.locator('.caption');
        this.closeBox = this.titlebar.locator('button.close');
        this.client = this.element.locator('.client');
        this.canvas = this.client.locator('canvas.surface');
    }

    // Clicks the title bar near its left end, off the close box.
    async raise() {
        await this.titlebar.click({ position: { x: 30, y: 8 } });
    }

    // Drags the window by its title bar.
    async drag(dx, dy) {
        const bar = await this.titlebar.boundingBox();
        const x = bar.x + 30;
        const y = bar.y + bar.height / 2;
        await this.page.mouse.move(x, y);
        await this.page.mouse.down();
        await this.page.mouse.move(x + dx / 2, y + dy / 2, { steps: 3 });
        await this.page.mouse.move(x + dx, y + dy, { steps: 3 });
        await this.page.mouse.up();
    }

    control(name) {
        return this.client.locator(`[data-name="${name}"]`);
    }

    answerBox(k) {
        return this.control(`Text${k}`);
    }

    // A control's box in CSS pixels from the client area's top left corner; an
    // option's box is its label's, which carries the caption.
    async box(name) {
        const control = this.control(name);
        const boxed = name.startsWith('Option') ? control.locator('xpath=ancestor::label[1]') : control;
        return boxed.evaluate((e) => {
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
        const texts = [];
        for (let k = 10; k <= 18; ++k) texts.push(await this.control(`Label${k}`).innerText());
        return texts.map((t) => t.trim());
    }

    // The right answer of every row, from what the screen shows.
    async rightAnswers() {
        return (await this.addends()).map((a) => this.challenge + Number(a));
    }

    // Types into row k's box: key by key, or all at once as an input method commits it.
    async answer(k, text, how = 'keys') {
        const box = this.answerBox(k);
        await box.click();
        if (how === 'keys') await this.page.keyboard.type(text);
        else await this.page.keyboard.insertText(text);
    }

    async score() {
        return this.control('Text10').inputValue();
    }

    async zIndex() {
        return this.element.evaluate((e) => Number(getComputedStyle(e).zIndex) || 0);
    }

    // The colours of the device pixels covering each twip point's CSS pixel
    // (a CSS pixel of the design, however big the desk is drawn),
    // grown by `spread` CSS pixels on every side.
    async pixelsAround(points, spread = 0) {
        return this.canvas.evaluate(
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
        return this.canvas.evaluate(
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
        return this.canvas.evaluate(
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
        const end = await this.canvas.evaluate(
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

// What the bar's right end should be after `ticks` ticks at a speed factor.
export const barRightFor = (ticks, factor) => Math.min(TRACK.right, TRACK.left + 10 * Math.min(500, ticks * factor));

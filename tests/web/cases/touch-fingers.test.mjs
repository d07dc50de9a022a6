// What a finger needs on every touch screen, phones and touch laptops too:
// areas that take a tap 21 px from a control's centre, a focus ring a child
// can see, the time bar in view while typing, windows that stay on the screen,
// and keys that stay where they were when the screen turns. Chromium only
// (see touch.mjs).
import { expect, onlyOn, openPage, test } from './pikora.mjs';
import {
    PHONE,
    TABLET_LANDSCAPE,
    TABLET_PORTRAIT,
    TALL_PHONE,
    TOUCH_ONLY_IN_CHROMIUM,
    deskScale,
    key,
    keypad,
    keypadToggle,
    keys,
    locate,
    tap,
    viewportBox,
} from './touch.mjs';

onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);

const FROM_CENTRE = 21;
const ROWS = Array.from({ length: 9 }, (_, i) => `Text${i + 1}`);

// A laptop's touch screen beside its touchpad: the main pointer fine, another coarse.
const TOUCH_LAPTOP = { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false };
async function openTouchLaptop(tab, page) {
    await page.addInitScript(() => {
        const real = window.matchMedia.bind(window);
        window.matchMedia = (query) =>
            query === '(any-pointer: coarse)' ? { matches: true, media: query, addEventListener() {}, removeEventListener() {} } : real(query);
    });
    return openPage(tab);
}

// Which control a tap reached: a button (close boxes too) reports its click,
// held back there so that nothing opens or closes; a box takes the focus.
// Returns what lets clicks through again.
async function catchClicks(page) {
    await page.evaluate(() => {
        window.clicked = [];
        window.holdClick = (event) => {
            const button = event.target.closest('#desk button');
            if (!button) return;
            window.clicked.push(button.classList.contains('close') ? 'close' : button.dataset.name);
            event.stopPropagation();
        };
        window.addEventListener('click', window.holdClick, true);
    });
    return () => page.evaluate(() => window.removeEventListener('click', window.holdClick, true));
}

// Taps each control 21 px left, right, above and below its centre, or as far
// up and down as its neighbours leave room (half way to the next control's
// box), which must be 12 px at least: no area under 24 x 24. A close box sits
// in its window's corner, its centre 13 design px from either edge: its area
// is the 44 x 44 px square in that corner, tapped 2 px inside each edge.
async function expectTapsFromCentre(desk, page, win, names, press) {
    const release = await catchClicks(page);
    const targets = await win.element.on((section, { names, FROM_CENTRE }) => {
        const box = (e) => {
            const r = e.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        const all = [...section.querySelectorAll('.client > button, .client > input[type="text"], .client > fieldset')].map(box);
        return names.map((name) => {
            if (name === 'close') {
                const w = box(section);
                const [x, y] = [w.right - 22, w.top + 22];
                return { name, taps: [['left', x - 20, y], ['right', x + 20, y], ['up', x, y - 20], ['down', x, y + 20]] };
            }
            const b = box(section.querySelector(`.client [data-name="${name}"]`));
            const [x, y] = [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
            let up = FROM_CENTRE, down = FROM_CENTRE;
            for (const o of all) {
                if (o.left >= b.right || b.left >= o.right) continue;
                if (o.bottom <= b.top) up = Math.min(up, y - (b.top + o.bottom) / 2 - 1);
                if (o.top >= b.bottom) down = Math.min(down, (b.bottom + o.top) / 2 - y - 1);
            }
            return { name, up, down, taps: [['left', x - FROM_CENTRE, y], ['right', x + FROM_CENTRE, y], ['up', x, y - up], ['down', x, y + down]] };
        });
    }, { names, FROM_CENTRE });
    for (const { name, up, down, taps } of targets) {
        if (up !== undefined) expect(Math.min(up, down), `${name}: room above and below its centre`).toBeGreaterThanOrEqual(11);
        for (const [way, x, y] of taps) {
            if (name.startsWith('Text')) await win.control('Command3').focus();
            await press(x, y);
            const got = name.startsWith('Text') ? await desk.focusedName() : await page.evaluate(() => window.clicked.at(-1) ?? null);
            expect(got, `${win.name} ${name}, tapped ${way} (${x.toFixed(1)}, ${y.toFixed(1)})`).toBe(name);
            await page.evaluate(() => window.clicked.push(null));
        }
    }
    await release();
}

const MENU_BUTTONS = Array.from({ length: 10 }, (_, i) => `Command${i + 1}`);
const SCREEN_CONTROLS = [...ROWS, 'Command2', 'Command3', 'Command4', 'close'];

for (const [size, context] of [
    ['360 x 640', PHONE],
    ['390 x 844', TALL_PHONE],
    ['1024 x 768', TABLET_LANDSCAPE],
]) {
    test.describe(size, () => {
        test.use(context);

        test(`${size}: every button, answer box and close box takes a tap ${FROM_CENTRE} px from its centre`, async ({ desk, page }) => {
            const touch = (x, y) => page.touchscreen.tap(x, y);
            await expectTapsFromCentre(desk, page, desk.menu, [...MENU_BUTTONS, 'close'], touch);
            const screen = desk.screen(5);
            await tap(desk.menu.control('Command5'));
            await expect(locate(screen.element)).toBeVisible();
            await screen.start();
            await expectTapsFromCentre(desk, page, screen, SCREEN_CONTROLS, touch);
        });
    });
}

test.describe('a touch laptop', () => {
    test.use(TOUCH_LAPTOP);

    test('the touch screen beside a touchpad gets the areas, and the keypad put away at first', async ({ tab, page }) => {
        const desk = await openTouchLaptop(tab, page);
        await expect(locate(keypadToggle(desk))).toBeVisible();
        await expect(keys(desk)).toBeHidden();
        await expect(locate(keypadToggle(desk))).toHaveAttribute('aria-expanded', 'false');
        const screen = await desk.openChallenge(5);
        expect(await screen.answerBox(1).attribute('inputmode'), 'the system keyboard until the keypad is out').toBe('numeric');
        // Scaled up as on a tablet of its height.
        expect(await deskScale(screen)).toBeGreaterThan(1.5);
        const click = (x, y) => page.mouse.click(x, y);
        await screen.start();
        await expectTapsFromCentre(desk, page, screen, SCREEN_CONTROLS, click);
        await desk.menu.raise();
        await expectTapsFromCentre(desk, page, desk.menu, MENU_BUTTONS, click);
        // One tap brings the keys.
        await keypadToggle(desk).click();
        await expect(keys(desk)).toBeVisible();
        await screen.answerBox(1).focus();
        await key(desk, '4').click();
        expect(await screen.answerBox(1).value()).toBe('4');
        expect(await desk.errors()).toEqual([]);
    });
});

// --- The focus ring -------------------------------------------------------

const luminance = ([r, g, b]) => {
    const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
};
const contrast = (a, b) => {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
};

// The screenshot's device pixels along a row, decoded in the page itself
// (from its bytes: the page's policy loads no data: image).
async function screenshotRow(page, { left, y, length }) {
    const png = await page.screenshot({ clip: { x: left, y: Math.floor(y), width: length, height: 1 } });
    return page.evaluate(async (data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, 1).data;
        const row = [];
        for (let i = 0; i < pixels.length; i += 4) row.push([pixels[i], pixels[i + 1], pixels[i + 2]]);
        return row;
    }, png.toString('base64'));
}

test.describe('the box being typed in', () => {
    test.use(TALL_PHONE);

    test('a ring at least 3 px wide, outside the box, at 3 : 1 against the window and the box', async ({ desk, page }) => {
        const screen = await desk.openChallenge(2);
        await tap(screen.control('Command2'));
        await tap(screen.answerBox(4));
        expect(await desk.focusedName()).toBe('Text4');
        const box = await viewportBox(screen.answerBox(4));
        const ratio = 2; // the context's device pixels to a CSS pixel
        // From 4 px inside the box's right edge to 10 px past it, along its middle.
        const row = await screenshotRow(page, { left: box.right - 4, y: (box.top + box.bottom) / 2, length: 14 });
        const inner = row[0];
        const window = row.at(-1);
        const ring = row.map((c, i) => [c, i]).filter(([c]) => contrast(c, window) >= 3 && contrast(c, inner) >= 3);
        expect(ring.length / ratio, 'the ring, in CSS px').toBeGreaterThanOrEqual(3);
        // One run of pixels, all past the box's edge.
        const first = ring[0][1], last = ring.at(-1)[1];
        expect(last - first + 1).toBe(ring.length);
        expect(first / ratio, 'outside the box').toBeGreaterThanOrEqual(4);
    });
});

test.describe('a computer', () => {
    test.use({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });

    test('keeps the designed focus look', async ({ desk }) => {
        const screen = await desk.openChallenge(2);
        await screen.start();
        expect(await screen.answerBox(1).css('outline-width')).toBe('1px');
        expect(await screen.answerBox(1).css('outline-offset')).toBe('-2px');
    });
});

// --- The time bar while typing --------------------------------------------

test.describe('a tablet with its system keyboard up', () => {
    test.use(TABLET_LANDSCAPE);

    test('the time bar and the focused row show together in the 1024 x 378 left', async ({ desk }) => {
        const screen = await desk.openChallenge(4);
        await tap(keypadToggle(desk));
        await tap(screen.control('Command2'));
        const settled = (read) => async () => {
            await desk.runFor(20);
            return read();
        };
        for (const row of [1, 6, 9]) {
            await tap(screen.answerBox(row));
            await desk.setViewport(1024, 378);
            await expect
                .poll(settled(async () => (await viewportBox(screen.answerBox(row))).bottom), { message: `row ${row} above the keyboard` })
                .toBeLessThanOrEqual(378);
            expect(await desk.focusedName()).toBe(`Text${row}`);
            // The track's band, 250 to 600 twips down the client area, whole on the screen and in front.
            const client = await viewportBox(screen.client);
            const scale = await deskScale(screen);
            const [top, bottom] = [client.top + (250 / 15) * scale, client.top + (600 / 15) * scale];
            expect(top, `row ${row}: the bar's top`).toBeGreaterThanOrEqual(0);
            expect(bottom).toBeLessThanOrEqual(378);
            const shown = await desk.evaluate(
                ([x, y]) => document.elementFromPoint(x, y)?.matches('section[data-name="Form5"] canvas') ?? false,
                [client.left + 100 * scale, (top + bottom) / 2],
            );
            expect(shown, 'nothing over the bar').toBe(true);
            await desk.setViewport(1024, 768);
        }
    });
});

// --- Windows that stay reachable -------------------------------------------

for (const [held, context] of [
    ['landscape', TABLET_LANDSCAPE],
    ['upright', TABLET_PORTRAIT],
]) {
    test.describe(`a tablet held ${held}`, () => {
        test.use(context);

        test(`${held}: a window dragged past each edge and under the keypad keeps its title bar on the screen`, async ({ desk }) => {
            const { width, height } = context.viewport;
            const screen = await desk.openChallenge(3);
            const pad = await viewportBox(keypad(desk));
            for (const [dx, dy] of [
                [2000, 0],
                [0, 2000],
                [-2000, 0],
                [0, -2000],
                [2000, 2000],
            ]) {
                await screen.drag(dx, dy);
                const bar = await viewportBox(screen.titlebar);
                const box = await viewportBox(screen.element);
                const what = `dragged by (${dx}, ${dy})`;
                expect(bar.left, what).toBeGreaterThanOrEqual(0);
                expect(bar.top, what).toBeGreaterThanOrEqual(0);
                expect(bar.right, what).toBeLessThanOrEqual(width);
                expect(bar.bottom, what).toBeLessThanOrEqual(height);
                // (Half a px of the zoomed layout's rounding aside.)
                const under = box.left < pad.right - 0.5 && pad.left < box.right - 0.5 && box.top < pad.bottom - 0.5 && pad.top < box.bottom - 0.5;
                expect(under, `${what}: under the keypad`).toBe(false);
                // Still a window to drag back and tap.
                expect(await desk.frontWindowAt(bar.left + 40, (bar.top + bar.bottom) / 2)).toBe('Form4');
            }
        });
    });
}

// --- One keypad -------------------------------------------------------------

test.describe('a tablet turned round', () => {
    test.use(TABLET_LANDSCAPE);

    test('the keys keep their places in the pad: 3 across, 4 down, 0 and つぎ at the bottom', async ({ desk }) => {
        const places = () =>
            desk.evaluate(() => {
                const one = document.querySelector('#keypad [data-key="1"]').getBoundingClientRect();
                const pitch = document.querySelector('#keypad [data-key="2"]').getBoundingClientRect().left - one.left;
                const grid = {};
                for (const k of document.querySelectorAll('#keypad [data-key]')) {
                    const r = k.getBoundingClientRect();
                    grid[k.dataset.key] = [Math.round((r.left - one.left) / pitch), Math.round((r.top - one.top) / pitch)];
                }
                return grid;
            });
        const want = { 1: [0, 0], 2: [1, 0], 3: [2, 0], 4: [0, 1], 5: [1, 1], 6: [2, 1], 7: [0, 2], 8: [1, 2], 9: [2, 2] };
        Object.assign(want, { delete: [0, 3], 0: [1, 3], next: [2, 3] });
        expect(await places()).toEqual(want);
        await desk.setViewport(768, 1024);
        await desk.runFor(20);
        expect(await places(), 'upright').toEqual(want);
        await desk.setViewport(1024, 768);
        await desk.runFor(20);
        expect(await places(), 'and back').toEqual(want);
    });
});

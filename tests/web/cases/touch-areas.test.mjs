// Room for a finger: on a tablet every button, answer box and option has a
// tappable area of at least 44 x 44 CSS pixels, reaching into the empty space
// round the drawn control and never over another one. A tap near each edge of
// each area must land on its control. Chromium only (see touch.mjs).
import { expect, onlyOn, test } from './pikora.mjs';
import { TABLET_LANDSCAPE, TABLET_PORTRAIT, TOUCH_ONLY_IN_CHROMIUM, locate, viewportBox } from './touch.mjs';

const MIN_AREA = 44;
const ROWS = Array.from({ length: 9 }, (_, i) => i + 1);

// Which control a tap reached: buttons report their click and are held back
// there, so that no screen opens or closes; boxes take the focus; options the choice.
async function catchClicks(page) {
    await page.evaluate(() => {
        window.clicked = [];
        window.addEventListener(
            'click',
            (event) => {
                const button = event.target.closest('#desk .client button');
                if (!button) return;
                window.clicked.push(button.dataset.name);
                event.stopPropagation();
            },
            true,
        );
    });
}
const lastClicked = (page) => page.evaluate(() => window.clicked.at(-1) ?? null);

// The area a finger can hit for a control: the control with what reaches past it.
async function areaOf(win, name) {
    return win.element.on((section, name) => {
        const control = section.querySelector(`.client [data-name="${name}"]`);
        const drawn = (control.type === 'radio' ? control.closest('label') : control).getBoundingClientRect();
        const reach = section.querySelector(`.client .reach[data-for="${name}"]`)?.getBoundingClientRect() ?? drawn;
        return {
            left: Math.min(drawn.left, reach.left),
            top: Math.min(drawn.top, reach.top),
            right: Math.max(drawn.right, reach.right),
            bottom: Math.max(drawn.bottom, reach.bottom),
            drawn: { left: drawn.left, top: drawn.top, right: drawn.right, bottom: drawn.bottom },
        };
    }, name);
}

// Two CSS pixels inside each edge, at its middle.
const nearEdges = (a) => {
    const x = (a.left + a.right) / 2;
    const y = (a.top + a.bottom) / 2;
    return [
        ['left', a.left + 2, y],
        ['right', a.right - 2, y],
        ['top', x, a.top + 2],
        ['bottom', x, a.bottom - 2],
    ];
};

function expectRoomy(area, what) {
    expect(area.right - area.left, `${what}: width`).toBeGreaterThanOrEqual(MIN_AREA);
    expect(area.bottom - area.top, `${what}: height`).toBeGreaterThanOrEqual(MIN_AREA);
}

// No two areas, and no area and another control, share a pixel.
async function expectApart(win, names) {
    const boxes = await win.element.on((section) =>
        Array.from(section.querySelectorAll('.client .label, .client fieldset legend')).map((e) => {
            const r = e.getBoundingClientRect();
            return { name: e.dataset.name ?? 'legend', left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        }),
    );
    const areas = [];
    for (const name of names) areas.push({ name, ...(await areaOf(win, name)) });
    const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
    for (const [i, a] of areas.entries()) {
        for (const b of areas.slice(i + 1)) expect(apart(a, b), `${a.name} and ${b.name} overlap`).toBe(true);
        // The labels of a row's sum belong to its box.
        const row = /^Text(\d)$/.exec(a.name)?.[1];
        const own = row ? [`Label${row}`, `Label${Number(row) + 9}`, `Label${Number(row) + 18}`] : [];
        for (const b of boxes) if (!own.includes(b.name)) expect(apart(a, b), `${a.name} covers ${b.name}`).toBe(true);
    }
}

for (const [held, context] of [
    ['landscape', TABLET_LANDSCAPE],
    ['upright', TABLET_PORTRAIT],
]) {
    test.describe(`a tablet held ${held}`, () => {
        test.use(context);
        onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);

        test(`${held}: every menu button takes a tap near each edge of its area`, async ({ desk, page }) => {
            await catchClicks(page);
            const names = Array.from({ length: 10 }, (_, i) => `Command${i + 1}`);
            await expectApart(desk.menu, names);
            for (const name of names) {
                const area = await areaOf(desk.menu, name);
                expectRoomy(area, name);
                for (const [edge, x, y] of nearEdges(area)) {
                    await page.touchscreen.tap(x, y);
                    expect(await lastClicked(page), `${name}, near its ${edge} edge`).toBe(name);
                    await page.evaluate(() => window.clicked.push(null));
                }
            }
        });

        test(`${held}: a challenge's boxes, buttons and options take a tap near each edge of their areas`, async ({ desk, page }) => {
            const screen = await desk.openChallenge(5);
            await catchClicks(page);
            const boxes = ROWS.map((k) => `Text${k}`);
            const buttons = ['Command2', 'Command3', 'Command4'];
            await expectApart(screen, [...boxes, ...buttons, 'Option1', 'Option2']);

            for (const [k, name] of boxes.entries()) {
                const area = await areaOf(screen, name);
                expectRoomy(area, name);
                // The row's sum is part of the area: it starts at the sum's first character.
                const sum = await viewportBox(screen.control(`Label${k + 1}`));
                expect(area.left, `${name} reaches over its sum`).toBeLessThanOrEqual(sum.left);
                for (const [edge, x, y] of nearEdges(area)) {
                    await screen.control('Command2').focus();
                    await page.touchscreen.tap(x, y);
                    expect(await desk.focusedName(), `${name}, near its ${edge} edge`).toBe(name);
                }
            }
            for (const name of buttons) {
                const area = await areaOf(screen, name);
                expectRoomy(area, name);
                for (const [edge, x, y] of nearEdges(area)) {
                    await page.touchscreen.tap(x, y);
                    expect(await lastClicked(page), `${name}, near its ${edge} edge`).toBe(name);
                    await page.evaluate(() => window.clicked.push(null));
                }
            }
            // Each tap on an option's row moves the choice to it, from the other one.
            for (const [name, other] of [
                ['Option2', 'Option1'],
                ['Option1', 'Option2'],
            ]) {
                const area = await areaOf(screen, name);
                expectRoomy(area, name);
                for (const [edge, x, y] of nearEdges(area)) {
                    await locate(screen.control(other)).check();
                    await page.touchscreen.tap(x, y);
                    await expect(locate(screen.control(name)), `${name}, near its ${edge} edge`).toBeChecked();
                }
            }
            expect(await page.evaluate(() => window.clicked.filter(Boolean)), 'no button pressed by a box or option').toEqual(
                buttons.flatMap((b) => Array(4).fill(b)),
            );
        });
    });
}

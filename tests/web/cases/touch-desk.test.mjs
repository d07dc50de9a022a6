// How big the desk is drawn: a touch screen gets it filled, evenly, with the
// keypad in the space left (phones, where the desk would be drawn below its
// size, show one window at a time: touch-one-window.test.mjs); a computer
// keeps the design's size at any zoom and scrolls. Chromium only for the touch rows (see touch.mjs); the computer
// rows play in every engine that can set their pixel ratio.
import { expect, needs, onlyOn, test } from './pikora.mjs';
import {
    COMPUTER,
    COMPUTER_ZOOMED,
    LAYOUT,
    SPLIT_SCREEN,
    TABLET_LANDSCAPE,
    TABLET_PORTRAIT,
    TOUCH_ONLY_IN_CHROMIUM,
    deskScale,
    boxOf,
    keypad,
    keys,
    viewportBox,
} from './touch.mjs';

// [name, context, the keypad's place, the smallest key]
const SCREENS = [
    ['a tablet held landscape', TABLET_LANDSCAPE, 'beside', 56],
    ['a tablet held upright', TABLET_PORTRAIT, 'below', 48],
    ['half a tablet', SPLIT_SCREEN, 'corner', 48],
    ['a computer', COMPUTER, null],
    ['a computer zoomed to 200 %', COMPUTER_ZOOMED, null],
];

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

for (const [name, context, place, smallestKey] of SCREENS) {
    test.describe(name, () => {
        test.use(context);
        if (context.hasTouch) onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);
        if (context.deviceScaleFactor !== 1) needs('pixelRatio');

        test(`on ${name} the windows are drawn ${place ? 'to fill the screen' : 'at their designed size'}`, async ({ desk }) => {
            const { width, height } = context.viewport;
            const screen = await desk.openChallenge(3);
            const scale = await deskScale(screen);
            const menu = await viewportBox(desk.menu.element);
            const box = await viewportBox(screen.element);
            // Evenly: the menu shrinks or grows by the same factor as the screen.
            expect(Math.abs((await viewportBox(desk.menu.client)).width / 332 - scale)).toBeLessThan(0.01);
            expect(Math.abs((await viewportBox(screen.client)).height / 386 - scale)).toBeLessThan(0.01);
            // The canvas is made at the size it shows, so lines and text stay sharp.
            const backing = await screen.canvas.on((c) => [c.width, c.height]);
            const ratio = context.deviceScaleFactor * scale;
            expect(Math.abs(backing[0] - 385 * ratio)).toBeLessThanOrEqual(1);
            expect(Math.abs(backing[1] - 386 * ratio)).toBeLessThanOrEqual(1);

            if (place) {
                // Both windows whole, and as big as the screen allows in one direction.
                for (const b of [menu, box]) {
                    expect(b.left).toBeGreaterThanOrEqual(0);
                    expect(b.top).toBeGreaterThanOrEqual(0);
                    expect(b.right).toBeLessThanOrEqual(width);
                    expect(b.bottom).toBeLessThanOrEqual(height);
                }
                const filled = Math.max(Math.max(menu.right, box.right) / width, Math.max(menu.bottom, box.bottom) / height);
                expect(filled, 'the layout reaches the edge of the screen').toBeGreaterThan(0.98);
                // The keypad's room taken, the layout is drawn at most a few per cent smaller than the screen would allow.
                const whole = Math.min(width / LAYOUT.width, height / LAYOUT.height);
                expect(scale).toBeLessThanOrEqual(whole);
                expect(scale / whole).toBeGreaterThan(0.97);

                // The keypad beside or below the layout, clear of both windows, or
                // over the bottom right corner where there is no room; on the screen.
                const pad = await viewportBox(keypad(desk));
                expect(pad.left).toBeGreaterThanOrEqual(0);
                expect(pad.right).toBeLessThanOrEqual(width);
                expect(pad.bottom).toBeLessThanOrEqual(height);
                if (place === 'corner') {
                    expect([pad.right, pad.bottom]).toEqual([width, height]);
                } else {
                    expect(overlaps(pad, menu) || overlaps(pad, box), 'the keypad covers a window').toBe(false);
                    if (place === 'beside') expect(pad.left).toBeGreaterThanOrEqual(Math.max(menu.right, box.right));
                    else expect(pad.top).toBeGreaterThanOrEqual(Math.max(menu.bottom, box.bottom));
                }
                for (const k of await keys(desk).getByRole('button').all()) {
                    const r = await k.evaluate(boxOf);
                    expect(Math.min(r.width, r.height), 'a key').toBeGreaterThanOrEqual(smallestKey);
                }
                // Nothing to scroll: the desk is the screen.
                const scroll = await desk.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
                expect(scroll).toEqual([width, height]);
            } else {
                expect(scale).toBe(1);
                expect(await viewportBox(screen.client)).toMatchObject({ width: 385, height: 386 });
                await expect.poll(() => keypad(desk).exists(), 'a keypad').toBe(false);
                await expect.poll(() => screen.answerBox(1).attribute('inputmode')).toBe('numeric');
                // A window bigger than the desk's room scrolls, and the windows stay as they are.
                const scroll = await desk.evaluate(() => {
                    window.scrollTo(0, 10_000);
                    return [window.scrollY, document.scrollingElement.scrollHeight];
                });
                expect(scroll[0]).toBe(Math.max(0, LAYOUT.height - height));
                expect(scroll[1]).toBe(Math.max(height, LAYOUT.height));
                expect((await viewportBox(screen.client)).width).toBe(385);
            }
        });
    });
}

test.describe('a tablet turned round', () => {
    test.use(TABLET_LANDSCAPE);
    onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);

    test('the desk follows the screen, windows still drag and come to the front, and the drawing stays', async ({ desk }) => {
        const screen = await desk.openChallenge(4);
        await screen.start();
        await desk.runFor(6000);
        await screen.stop();
        const marks = await screen.marks();
        expect(marks).toEqual(Array(9).fill('cross'));

        await desk.setViewport(768, 1024);
        await desk.runFor(20);
        const scale = await deskScale(screen);
        expect(scale / (768 / LAYOUT.width)).toBeGreaterThan(0.97);
        expect(await screen.marks(), 'the marks, drawn again at the new size').toEqual(marks);
        expect(Math.abs((await screen.barEnd()) - 1500)).toBeLessThanOrEqual(30);

        // A window follows the pointer that drags it, at the desk's scale.
        const before = await viewportBox(screen.element);
        await screen.drag(-100, 60);
        const after = await viewportBox(screen.element);
        expect(Math.abs(after.left - before.left + 100)).toBeLessThanOrEqual(2);
        expect(Math.abs(after.top - before.top - 60)).toBeLessThanOrEqual(2);
        // The menu's title bar, now clear of the screen, brings it to the front.
        await desk.menu.raise();
        expect(await desk.menu.zIndex()).toBeGreaterThan(await screen.zIndex());
        const { x, y, width, height } = await desk.menu.control('Command1').rect();
        expect(await desk.frontWindowAt(x + width / 2, y + height / 2)).toBe('Form1');
    });
});

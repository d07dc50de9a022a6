// Phones and shared screens: where the menu and a challenge together would be
// drawn below their designed size, the front window alone fills the screen,
// and the strip of titles brings any open window to the front. Where both fit
// at 1 : 1 or more the desk stays. Chromium only (see touch.mjs).
import { expect, onlyOn, test } from './pikora.mjs';
import {
    PHONE,
    PHONE_LANDSCAPE,
    SPLIT_PORTRAIT,
    TABLET_LANDSCAPE,
    TALL_PHONE,
    TOUCH_ONLY_IN_CHROMIUM,
    deskScale,
    key,
    keypad,
    locate,
    strip,
    stripButton,
    tap,
    tapKeys,
    viewportBox,
} from './touch.mjs';

onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);

const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const inside = (a, width, height) => a.left >= -0.5 && a.top >= -0.5 && a.right <= width + 0.5 && a.bottom <= height + 0.5;

// Opens challenge n by taps: the menu to the front by its strip button, then its button.
async function openByTaps(desk, n) {
    await tap(stripButton(desk.menu));
    await tap(desk.menu.control(`Command${n}`));
    const screen = desk.screen(n);
    await expect(locate(screen.element)).toBeVisible();
    return screen;
}

// [size, context, one window at a time?, the challenge's scale (to 0.01)]
const SIZES = [
    ['390 x 844', TALL_PHONE, true, 0.99],
    ['360 x 640', PHONE, true, 0.9],
    ['844 x 390', PHONE_LANDSCAPE, true, 0.94],
    ['507 x 768', SPLIT_PORTRAIT, false, 1.1],
    ['1024 x 768', TABLET_LANDSCAPE, false, 1.58],
];

for (const [size, context, one, least] of SIZES) {
    test.describe(size, () => {
        test.use(context);

        test(`${size}: ${one ? 'the front window alone fills the screen' : 'the desk shows both windows'}`, async ({ desk }) => {
            const { width, height } = context.viewport;
            const screen = await desk.openChallenge(3);
            const scale = await deskScale(screen);
            expect(scale, 'the challenge, as big as the screen allows').toBeGreaterThanOrEqual(least);
            expect(scale).toBeLessThan(least + 0.05);
            // Sharp: the canvas is made at the size it shows.
            const backing = await screen.canvas.on((c) => c.width);
            expect(Math.abs(backing - 385 * scale * context.deviceScaleFactor)).toBeLessThanOrEqual(1);
            const box = await viewportBox(screen.element);
            const menu = await viewportBox(desk.menu.element);
            const pad = await viewportBox(keypad(desk));
            expect(inside(box, width, height), 'the challenge whole on the screen').toBe(true);
            expect(overlaps(box, pad), 'the keypad covers the challenge').toBe(false);
            if (!one) {
                expect(await strip(desk).exists()).toBe(false);
                expect(inside(menu, width, height) && !overlaps(menu, pad), 'the menu whole, clear of the keypad').toBe(true);
                expect(await desk.menu.element.css('visibility')).toBe('visible');
                return;
            }
            // The menu hides behind; the strip names both, the menu first, and shows which is in front.
            expect(await desk.menu.element.css('visibility')).toBe('hidden');
            const bar = await viewportBox(strip(desk));
            expect(overlaps(box, bar), 'the strip covers the challenge').toBe(false);
            const buttons = await strip(desk).on((s) =>
                [...s.querySelectorAll('button')].map((b) => [b.textContent, b.getAttribute('aria-pressed'), b.getBoundingClientRect().height]),
            );
            const captions = [await desk.menu.caption.text(), await screen.caption.text()];
            expect(buttons.map((b) => b[0])).toEqual(captions);
            expect(buttons.map((b) => b[1])).toEqual(['false', 'true']);
            for (const b of buttons) expect(b[2], `${b[0]}: its height`).toBeGreaterThanOrEqual(44);

            // The menu to the front by the strip: it fills the screen in turn, with no keypad beside it.
            await tap(stripButton(desk.menu));
            expect(await screen.element.css('visibility')).toBe('hidden');
            const menuScale = (await viewportBox(desk.menu.client)).width / 332;
            expect(menuScale, 'the menu, at 0.9 of its size or more').toBeGreaterThan(0.899);
            expect(await keypad(desk).visible(), 'no keypad for a window without boxes').toBe(false);
            // Whole, or (too tall for the screen at 0.9) whole as the page scrolls under the strip.
            const { x, y, width: w, height: h } = await desk.menu.control('Command1').rect();
            expect(await desk.frontWindowAt(x + w / 2, y + h / 2)).toBe('Form1');
            await desk.evaluate(() => window.scrollTo(0, 10_000));
            const last = await viewportBox(desk.menu.control('Command10'));
            expect(inside(last, width, height), 'おわり, once scrolled to').toBe(true);
            expect(await desk.frontWindowAt((last.left + last.right) / 2, (last.top + last.bottom) / 2)).toBe('Form1');
            expect((await viewportBox(desk.menu.element)).bottom).toBeLessThanOrEqual(height + 0.5);
            expect((await viewportBox(strip(desk))).top, 'the strip stays').toBe(0);
        });
    });
}

test.describe('a phone held upright', () => {
    test.use(TALL_PHONE);

    test('a whole game by taps alone with three challenges open, switching by the strip', async ({ desk }) => {
        await tap(desk.menu.control('Command3'));
        const three = desk.screen(3);
        await expect(locate(three.element)).toBeVisible();
        const five = await openByTaps(desk, 5);
        const seven = await openByTaps(desk, 7);
        expect(await strip(desk).on((s) => [...s.children].map((b) => b.dataset.window))).toEqual(['Form1', 'Form4', 'Form6', 'Form8']);

        // Challenge 3 started and half answered, then 7 and 5 in turn.
        await tap(stripButton(three));
        await tap(three.control('Command2'));
        const threeRights = await three.rightAnswers();
        await tapKeys(desk, String(threeRights[0]), 'next', String(threeRights[1]));
        await tap(stripButton(seven));
        expect(await desk.focusedWindow()).toBe('Form8');
        await tap(stripButton(five));
        await tap(five.control('Command2'));
        const rights = await five.rightAnswers();
        for (const [i, right] of rights.entries()) {
            // Row 4 wrong; halfway through, a look at challenge 3 and back.
            await tapKeys(desk, String(i === 3 ? right + 1 : right), 'next');
            if (i === 4) {
                await tap(stripButton(three));
                expect(await desk.focusedName(), 'challenge 3 as it was left').toBe('Text2');
                expect(await three.answerBox(2).value()).toBe(String(threeRights[1]));
                await tap(stripButton(five));
                expect(await desk.focusedName(), 'and 5 as it was').toBe('Text6');
            }
        }
        await desk.runFor(500);
        await tap(five.control('Command3'));
        expect(await five.marks()).toEqual(rights.map((_, i) => (i === 3 ? 'cross' : 'circle')));
        expect(await five.score()).not.toBe('');
        expect(await three.score(), 'challenge 3 still running').toBe('');

        // おわり closes 5: the window behind comes to the front, and the strip loses it.
        await tap(five.control('Command4'));
        expect(await five.element.exists()).toBe(false);
        expect(await strip(desk).on((s) => [...s.children].map((b) => b.dataset.window))).toEqual(['Form1', 'Form4', 'Form8']);
        // The close box closes 7, in front now or brought there.
        await tap(stripButton(seven));
        await tap(seven.closeBox);
        expect(await desk.windowNames()).toEqual(['Form1', 'Form4']);
        expect(await desk.errors()).toEqual([]);
    });

    test('a challenge opened from the menu comes to the front, already open or not', async ({ desk }) => {
        const three = await openByTaps(desk, 3);
        await openByTaps(desk, 6);
        await openByTaps(desk, 3);
        expect(await three.element.css('visibility')).toBe('visible');
        expect(await strip(desk).on((s) => s.querySelector('[aria-pressed="true"]').dataset.window)).toBe('Form4');
        await expect(locate(key(desk, '1'))).toBeVisible();
    });
});

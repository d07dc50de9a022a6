// The digit keypad a touch screen gets: it types as a keyboard's keys do,
// never takes the focus, keeps the system keyboard down while it is out, and
// keeps the box being typed in above the system keyboard once it is put
// away. Chromium only (see touch.mjs).
import { expect, onlyOn, openPage, test } from './pikora.mjs';
import {
    TABLET_LANDSCAPE,
    TABLET_PORTRAIT,
    TOUCH_ONLY_IN_CHROMIUM,
    key,
    keypadToggle,
    keys,
    locate,
    tap,
    tapKeys,
    viewportBox,
} from './touch.mjs';

test.use(TABLET_LANDSCAPE);
onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM);

const inputValues = (screen) => screen.client.on((c) => [...c.querySelectorAll('input[type="text"]')].map((e) => e.value));
const inputModes = (screen) =>
    screen.client.on((c) => [...c.querySelectorAll('input[type="text"]')].map((e) => e.getAttribute('inputmode')));

test('a whole game played by taps alone: keys, つぎ, けす, marks and score', async ({ desk, page }) => {
    await tap(desk.menu.control('Command6'));
    const screen = desk.screen(6);
    await expect(locate(screen.element)).toBeVisible();
    await tap(screen.control('Option2'));
    await expect(locate(screen.control('Option2'))).toBeChecked();
    await tap(screen.control('Command2'));
    expect(await desk.focusedName()).toBe('Text1');
    const rights = await screen.rightAnswers();
    // Rows 3 and 7 wrong; row 5 typed wrong, taken back with けす and typed again.
    for (const [i, right] of rights.entries()) {
        const k = i + 1;
        if (k === 5) await tapKeys(desk, '9', 'delete');
        await tapKeys(desk, String(k === 3 || k === 7 ? right + 1 : right));
        await expect(locate(screen.answerBox(k))).toHaveValue(String(k === 3 || k === 7 ? right + 1 : right));
        expect(await desk.focusedName(), 'the keypad leaves the focus in the box').toBe(`Text${k}`);
        await tapKeys(desk, 'next');
    }
    expect(await desk.focusedName(), 'つぎ goes on past the last box as Tab does').toBe('Command3');
    await desk.runFor(7410); // Elapsed 246 at はやい: bonus 6
    await tap(screen.control('Command3'));
    expect(await screen.marks()).toEqual(rights.map((_, i) => (i === 2 || i === 6 ? 'cross' : 'circle')));
    expect(await screen.score()).toBe(String(6 * 7 * 2));
});

// A child's pace: a tap every 250 ms, challenge 3 at ふつう, every sum right.
// From スタート to ストップ there are 12 digits and 8 つぎ, 21 gaps of 250 ms:
// 5.25 s, Elapsed 87, a bonus of 9 for each of the nine.
test('nine right answers tapped 250 ms apart score 81', async ({ desk }) => {
    const TAP_MS = 250;
    const tapThenWait = async (thing) => {
        await tap(thing);
        await desk.runFor(TAP_MS);
    };
    await tapThenWait(desk.menu.control('Command3'));
    const screen = desk.screen(3);
    await expect(locate(screen.element)).toBeVisible();
    await tapThenWait(screen.control('Command2'));
    const rights = await screen.rightAnswers();
    let taps = 0;
    for (const [i, right] of rights.entries()) {
        for (const digit of String(right)) {
            await tapThenWait(key(desk, digit));
            ++taps;
        }
        if (i < 8) {
            await tapThenWait(key(desk, 'next'));
            ++taps;
        }
    }
    expect(taps, '12 digits and 8 つぎ').toBe(20);
    await tap(screen.control('Command3'));
    expect(await screen.marks()).toEqual(Array(9).fill('circle'));
    expect(await screen.score()).toBe('81');
});

// [what, text in the box, selection, keys, text after, caret after]: the keys
// are pressed once on the keypad and once on a keyboard, from the same box,
// and both must leave the same.
const EDITS = [
    ['a digit at the end', '1', [1, 1], ['2'], '12', 2],
    ['a digit at the caret', '19', [1, 1], ['0'], '109', 2],
    ['a digit over a selection', '345', [0, 2], ['7'], '75', 1],
    ['けす after a digit', '12', [2, 2], ['delete'], '1', 1],
    ['けす at the caret', '123', [1, 1], ['delete'], '23', 0],
    ['けす on a selection', '1234', [1, 3], ['delete'], '14', 1],
    ['けす in an empty box', '', [0, 0], ['delete'], '', 0],
    ['けす after full-width digits', '１２', [2, 2], ['delete', '3'], '１3', 2],
];
const KEYBOARD = { delete: 'Backspace' };

// One page for the whole table: each row starts from its own box contents.
test('the keypad does what the keyboard does: digits at the caret and over a selection, けす', async ({ desk, page }) => {
    const screen = await desk.openChallenge(2);
    await screen.start();
    const box = screen.answerBox(4);
    for (const [what, text, [start, end], pressed, result, caret] of EDITS) {
        const after = [];
        for (const how of ['keypad', 'keyboard']) {
            await box.focus();
            await box.on((e, [text, start, end]) => {
                e.value = text;
                e.setSelectionRange(start, end);
            }, [text, start, end]);
            for (const name of pressed) {
                if (how === 'keypad') await tapKeys(desk, name);
                else await page.keyboard.press(KEYBOARD[name] ?? name);
            }
            expect(await desk.focusedName(), `${what}, ${how}: the focus stays`).toBe('Text4');
            after.push(await box.on((e) => [e.value, e.selectionStart, e.selectionEnd]));
        }
        expect(after[0], `${what}: the keypad`).toEqual([result, caret, caret]);
        expect(after[1], `${what}: the keyboard`).toEqual(after[0]);
    }
});

test('keys do nothing without an answer box in focus, and never take the focus', async ({ desk, page }) => {
    const screen = await desk.openChallenge(3);
    await screen.start();
    // On a button, on the selected option, on the menu: nothing is typed anywhere.
    for (const focused of [screen.control('Command3'), screen.control('Option1'), desk.menu.control('Command2')]) {
        await focused.focus();
        const name = await desk.focusedName();
        await tapKeys(desk, '4', 'delete', 'next');
        expect(await desk.focusedName()).toBe(name);
    }
    expect(await inputValues(screen), 'nothing typed').toEqual(Array(10).fill(''));
    await tap(keypadToggle(desk));
    expect(await desk.focusedName(), 'しまう leaves the focus too').toBe('Command2');
    // A key is a button for a screen reader, in one labelled group that it can pass over.
    await tap(keypadToggle(desk));
    await expect(keys(desk)).toHaveAttribute('role', 'group');
    for (const [name, label] of [
        ['0', '0'],
        ['7', '7'],
        ['delete', 'けす'],
        ['next', 'つぎのこたえ'],
    ]) {
        await expect(locate(key(desk, name))).toHaveAccessibleName(label);
        await expect(locate(key(desk, name))).toHaveAttribute('tabindex', '-1');
    }
    await expect(keys(desk).getByRole('button')).toHaveCount(12);
});

test('put away and brought back with one tap each; the boxes ask for the system keyboard only then', async ({ desk, page }) => {
    const three = await desk.openChallenge(3);
    expect(await inputModes(three)).toEqual(Array(10).fill('none'));
    await tap(keypadToggle(desk));
    await expect(keys(desk)).toBeHidden();
    await expect(locate(keypadToggle(desk))).toHaveAttribute('aria-expanded', 'false');
    expect(await inputModes(three)).toEqual(Array(10).fill('numeric'));
    // A screen opened now, a turned tablet and a restart keep the choice.
    const eight = await desk.openChallenge(8);
    expect(await inputModes(eight)).toEqual(Array(10).fill('numeric'));
    await desk.setViewport(768, 1024);
    await desk.runFor(20);
    await expect(keys(desk)).toBeHidden();
    await desk.menu.raise();
    await desk.menu.control('Command10').click();
    await locate(desk.restart()).click();
    await expect(locate(desk.menu.element)).toBeVisible();
    await expect(keys(desk)).toBeHidden();
    const again = await desk.openChallenge(3);
    expect(await inputModes(again)).toEqual(Array(10).fill('numeric'));
    // A hardware keyboard types whatever the keypad does.
    await again.start();
    await page.keyboard.type('12');
    await expect(locate(again.answerBox(1))).toHaveValue('12');

    await tap(keypadToggle(desk));
    await expect(keys(desk)).toBeVisible();
    await expect(locate(keypadToggle(desk))).toHaveAttribute('aria-expanded', 'true');
    expect(await inputModes(again)).toEqual(Array(10).fill('none'));
    await tapKeys(desk, '3');
    await expect(locate(again.answerBox(1))).toHaveValue('123');
});

test.describe('the system keyboard up', () => {
    test.use(TABLET_PORTRAIT);

    // The focused box shows whole above the keyboard, the desk keeps its size,
    // and all comes back down with the keyboard.
    async function expectAboveKeyboard(desk, screen, k, keyboardTop) {
        expect(await desk.focusedName()).toBe(`Text${k}`);
        const box = await viewportBox(screen.answerBox(k));
        expect(box.top, `Text${k} is on the screen`).toBeGreaterThanOrEqual(0);
        expect(box.bottom, `Text${k} is above the keyboard`).toBeLessThanOrEqual(keyboardTop);
        expect((await viewportBox(screen.client)).top, `Text${k}: the time bar on the screen too`).toBeGreaterThanOrEqual(0);
    }

    test('where the keyboard shrinks the viewport, the focused box moves up above it', async ({ desk, page }) => {
        const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]').content);
        expect(viewport, 'the keyboard resizes the page where the browser can').toContain('interactive-widget=resizes-content');
        const screen = await desk.openChallenge(4);
        await tap(keypadToggle(desk));
        await screen.start();
        const width = (await viewportBox(screen.client)).width;
        const menuTop = (await viewportBox(desk.menu.element)).top;
        // The browser's resize event comes in its own time, the page's answer to
        // it on the page's clock: both are waited for.
        const settled = (read) => async () => {
            await desk.runFor(20);
            return read();
        };
        // Row 5 fits above the keyboard with the top of its window at the desk's
        // size; row 9 does not, and the layout is made for the room left.
        for (const [k, keepsSize] of [
            [9, false],
            [5, true],
        ]) {
            await tap(screen.answerBox(k));
            await desk.setViewport(768, 560);
            await expect
                .poll(settled(async () => (await viewportBox(screen.answerBox(k))).bottom), { message: 'moved up' })
                .toBeLessThanOrEqual(560);
            await expectAboveKeyboard(desk, screen, k, 560);
            if (keepsSize) expect((await viewportBox(screen.client)).width, 'the desk keeps its size').toBe(width);
            else expect((await viewportBox(screen.client)).width).toBeLessThan(width);
            await desk.setViewport(768, 1024);
            await expect
                .poll(settled(async () => (await viewportBox(desk.menu.element)).top), { message: 'back down' })
                .toBe(menuTop);
            expect((await viewportBox(screen.client)).width, 'and back to its size').toBe(width);
        }
    });

    test('where only the visual viewport shrinks, the focused box moves up above the keyboard', async ({ tab, page }) => {
        // The keyboard as such browsers show it: the visual viewport gets shorter, the page does not.
        await page.addInitScript(() => {
            const viewport = new EventTarget();
            Object.assign(viewport, { offsetLeft: 0, offsetTop: 0, scale: 1, width: innerWidth, height: innerHeight });
            Object.defineProperty(window, 'visualViewport', { value: viewport, configurable: true });
            window.keyboard = (height) => {
                viewport.height = innerHeight - height;
                viewport.dispatchEvent(new Event('resize'));
            };
        });
        const desk = await openPage(tab);
        const screen = await desk.openChallenge(7);
        await tap(keypadToggle(desk));
        await screen.start();
        const width = (await viewportBox(screen.client)).width;
        await tap(screen.answerBox(8));
        await page.evaluate(() => window.keyboard(480));
        await expectAboveKeyboard(desk, screen, 8, 1024 - 480);
        // Tab to the next box, still under the keyboard's top: it moves up too.
        await page.keyboard.press('Tab');
        await expectAboveKeyboard(desk, screen, 9, 1024 - 480);
        await page.evaluate(() => window.keyboard(0));
        expect((await viewportBox(desk.menu.element)).top, 'back down with the keyboard').toBe(0);
        expect((await viewportBox(screen.client)).width, 'at its size again').toBe(width);
        expect(await desk.errors()).toEqual([]);
    });
});

// Where the keyboard goes: the opening focus and the Tab order of each window.
import { expect, test } from './pikora.mjs';

// Round the window both ways: Tab past the last stop comes back to the first,
// Shift+Tab before the first goes to the last, and the focus never leaves.
async function expectTabOrder(desk, window, stops) {
    expect(await desk.focusedName(), 'the opening focus').toBe(stops[0]);
    for (const name of [...stops.slice(1), stops[0]]) {
        await desk.press('Tab');
        expect(await desk.focusedName(), 'Tab').toBe(name);
        expect(await desk.focusedWindow(), 'Tab stays in the window').toBe(window);
    }
    for (const name of [stops[stops.length - 1], ...stops.slice(0, -1).reverse()]) {
        await desk.press('Shift+Tab');
        expect(await desk.focusedName(), 'Shift+Tab').toBe(name);
        expect(await desk.focusedWindow(), 'Shift+Tab stays in the window').toBe(window);
    }
}

const ROW_BOXES = Array.from({ length: 9 }, (_, i) => `Text${i + 1}`);

test('the menu opens on its first button and tabs round its buttons', async ({ desk }) => {
    await expectTabOrder(desk, 'Form1', Array.from({ length: 10 }, (_, i) => `Command${i + 1}`));
});

test('a screen opens on its selected option and tabs round the rows', async ({ desk }) => {
    const screen = await desk.openChallenge(5);
    await expectTabOrder(desk, 'Form6', ['Option1', 'Command2', ...ROW_BOXES, 'Command3', 'Command4']);

    // The options are one stop: the selected one.
    await screen.chooseSpeed('はやい');
    await screen.control('Command2').focus();
    await desk.press('Shift+Tab');
    expect(await desk.focusedName()).toBe('Option2');
    // An arrow key moves the choice within the frame, as a child would try.
    await desk.press('ArrowUp');
    expect(await screen.control('Option1').checked()).toBe(true);
    expect(await screen.control('Option2').checked()).toBe(false);
    // ...and the game goes by it: a score at ふつう is not doubled.
    await screen.start();
    await screen.answer(1, String((await screen.rightAnswers())[0]));
    await desk.runFor(4410); // Elapsed 73: bonus 9
    await screen.stop();
    expect(await screen.score()).toBe('9');

    // A new screen opens with its own focus, and Start moves it to the first row.
    const six = await desk.openChallenge(6);
    expect(await desk.focusedName()).toBe('Option1');
    await six.start();
    expect(await desk.focusedName()).toBe('Text1');
    expect(await desk.focusedWindow()).toBe('Form7');
    // Enter on a focused button presses it, as a keyboard user expects.
    await six.control('Command3').focus();
    await desk.press('Enter');
    expect(await six.score()).not.toBe('');
});

// A box reached by Tab or Shift+Tab has all it holds selected, so the next
// key typed replaces the answer, as on the desktop.
test('Tab and Shift+Tab into an answer select it, and typing replaces it', async ({ desk }) => {
    const screen = await desk.openChallenge(2);
    await screen.start();
    await screen.answer(1, '12');
    await screen.answer(2, '34');
    const selected = (name) =>
        screen.control(name).on((box) => box.value.substring(box.selectionStart, box.selectionEnd));
    await desk.press('Shift+Tab');
    expect(await desk.focusedName()).toBe('Text1');
    expect(await selected('Text1'), 'Shift+Tab').toBe('12');
    await desk.press('Tab');
    expect(await selected('Text2'), 'Tab').toBe('34');
    await desk.press('5');
    expect(await screen.control('Text2').value()).toBe('5');
});

// The program presses a focused button on Enter or Space's way down; the
// browser's own click for the same key (on its way down or up) must never
// come as well, or the button would be pressed twice.
for (const [name, key] of [['Enter', 'Enter'], ['Space', ' ']]) {
    test(`${name} on a focused button presses it once, with no click of the browser's own`, async ({ desk }) => {
        const screen = await desk.openChallenge(4);
        await screen.control('Command3').focus();
        await screen.control('Command3').on((button) => {
            window.__pikoraClicks = 0;
            button.addEventListener('click', () => ++window.__pikoraClicks);
        });
        await desk.press(key);
        expect(await screen.score(), 'pressed by the key').not.toBe('');
        expect(await desk.focusedName()).toBe('Command3');
        expect(await desk.evaluate(() => window.__pikoraClicks), "the browser's own clicks").toBe(0);
    });
}

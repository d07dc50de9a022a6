// Answers that come through an input method's composition, as a Japanese
// keyboard sends them: the text grows while composing and counts only once it
// is committed, and the page reads what the desktop program reads (the same
// four cases run through mozc in tests/session).
import { expect, needs, test } from './pikora.mjs';

needs('composition');
// A tablet's ストップ is a tap.
test.use({ hasTouch: true });

const CHALLENGE = 3;
const SUM = 12;

// [what happens, steps while composing in the row whose sum is 12, how ストップ
// is pressed, what the box then holds, whether the row is right]
const CASES = [
    ['committed, then ストップ', [['compose', '１'], ['compose', '１２'], ['commit', '１２']], 'click', '１２', true],
    ['ストップ clicked while composing', [['compose', '１'], ['compose', '１２']], 'click', '１２', true],
    ['ストップ tapped while composing', [['compose', '１'], ['compose', '１２']], 'tap', '１２', true],
    ['cancelled, then ストップ', [['compose', '１'], ['compose', '１２'], ['cancel']], 'click', '', false],
    // The reading rule wants digits: a kanji numeral counts 0.
    ['converted to 十', [['compose', 'じゅう'], ['compose', '十'], ['commit', '十']], 'click', '十', false],
];

for (const [what, steps, press, held, right] of CASES) {
    test(`an answer ${what}: the box holds "${held}" and the row is ${right ? 'right' : 'wrong'}`, async ({ desk }) => {
        const screen = await desk.openChallenge(CHALLENGE);
        await screen.start();
        const row = (await screen.rightAnswers()).indexOf(SUM) + 1;
        expect(row, 'a row whose sum is 12').toBeGreaterThan(0);
        const box = screen.answerBox(row);
        await box.click();
        // What the box hears, to be sure each answer went through a composition.
        await box.on((e) => {
            e.heard = [];
            for (const type of ['compositionstart', 'compositionend', 'keydown'])
                e.addEventListener(type, (event) => e.heard.push(`${type} ${event.data ?? event.key}`));
        });
        const tab = desk.tab;
        for (const [step, text] of steps) {
            if (step === 'compose') await tab.compose(text);
            else if (step === 'commit') await tab.commitComposition(text);
            else await tab.cancelComposition();
        }
        const heard = await box.on((e) => e.heard);
        expect(heard[0], 'a composition begins with the input method\'s key').toBe('keydown Process');
        expect(heard[1]).toMatch(/^compositionstart/);
        await desk.runFor(3030);
        const stop = screen.control('Command3');
        if (press === 'tap') await stop.tap();
        else await stop.click();

        expect(await box.value()).toBe(held);
        const marks = await screen.marks();
        expect(marks[row - 1]).toBe(right ? 'circle' : 'cross');
        // Elapsed 50: a bonus of 9 for each right row, and no other row is.
        expect(await screen.score()).toBe(right ? '9' : '0');
    });
}

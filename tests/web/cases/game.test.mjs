// A child plays: Start deals, answers go in as typed keys or as an input
// method commits them, Stop marks every row and scores, the clock runs out.
import {
    BLUE,
    SCREEN_BACKGROUND,
    TRACK,
    WHITE,
    barRightFor,
    fullWidth,
    ticksIn,
    isRed,
    expect, test,
    px,
} from './pikora.mjs';

// How row k is answered, given its right answer a, and whether that is right.
const ANSWERS = [
    { how: 'keys', text: (a) => `${a}`, right: true },
    { how: 'ime', text: (a) => fullWidth(a), right: true },
    { how: 'ime', text: (a) => `${a}abc`, right: true }, // "12abc" reads as 12
    { how: 'keys', text: (a) => `${a + 1}`, right: false },
    { how: 'none', text: () => '', right: false },
    { how: 'ime', text: (a) => `\u3000${fullWidth(a)}`, right: true },
    { how: 'keys', text: () => 'abc', right: false },
    { how: 'keys', text: (a) => `${a}.0`, right: true },
    { how: 'ime', text: (a) => `${a - 1}`, right: false },
];
const RIGHT = ANSWERS.filter((a) => a.right).length;

// [challenge, speed, milliseconds played, factor, time bonus]
const GAMES = [
    [3, 'ふつう', 12030, 1, 6], // Elapsed 200 at 12.0 s (and the wake just after)
    [7, 'はやい', 6030, 2, 6], // Elapsed 200 at 6.0 s, score doubled
    [9, 'ふつう', 28410, 1, 1], // Elapsed 473: the last band
    [1, 'はやい', 13470, 2, 2], // Elapsed 448
];

for (const [n, speed, played, factor, bonus] of GAMES) {
    test(`challenge ${n} at ${speed}: ${played} ms, answers typed and committed, marks and score`, async ({ desk }) => {
        const screen = await desk.openChallenge(n);
        await screen.chooseSpeed(speed);
        await screen.start();
        expect(await desk.focusedName(), 'Start puts the focus on the first answer').toBe('Text1');

        const rights = await screen.rightAnswers();
        for (let k = 1; k <= 9; ++k) {
            const addend = rights[k - 1] - n;
            expect(await screen.answerBox(k).attribute('aria-label')).toBe(`${fullWidth(n)}　＋　${addend}　＝`);
            const plan = ANSWERS[k - 1];
            if (plan.how !== 'none') await screen.answer(k, plan.text(rights[k - 1]), plan.how);
            expect(await screen.answerBox(k).value()).toBe(plan.text(rights[k - 1]));
        }

        await desk.runFor(played);
        const ticks = ticksIn(played);
        expect(Math.abs((await screen.barEnd()) - barRightFor(ticks, factor))).toBeLessThanOrEqual(30);

        await screen.stop();
        await desk.runFor(50); // the timer is off: nothing may move
        expect(await screen.marks()).toEqual(ANSWERS.map((a) => (a.right ? 'circle' : 'cross')));
        expect(await screen.score()).toBe(String(bonus * RIGHT * (speed === 'はやい' ? 2 : 1)));
        expect(Math.abs((await screen.barEnd()) - barRightFor(ticks, factor))).toBeLessThanOrEqual(30);
        for (let k = 1; k <= 9; ++k)
            expect(await screen.answerBox(k).attribute('aria-description')).toBe(ANSWERS[k - 1].right ? 'せいかい' : 'まちがい');
    });
}

test('Start deals 1 to 9 once each, clears the last game and prints the scale', async ({ desk }) => {
    const screen = await desk.openChallenge(2);
    // Under the track, where the scale's numbers are printed.
    const inked = () => screen.inkIn({ left: 300, top: 700, right: 5700, bottom: 1100 }, SCREEN_BACKGROUND);
    expect(await inked(), 'no scale before the first start').toBe(0);
    expect(await screen.colourAt(3000, 400)).toEqual(SCREEN_BACKGROUND);

    const deals = [];
    for (let game = 0; game < 3; ++game) {
        await screen.start();
        const addends = await screen.addends();
        expect([...addends].sort()).toEqual(['1', '2', '3', '4', '5', '6', '7', '8', '9']);
        deals.push(addends.join(''));
        for (let k = 1; k <= 9; ++k) expect(await screen.answerBox(k).value()).toBe('');
        expect(await screen.score()).toBe('');
        expect(await desk.focusedName()).toBe('Text1');
        // The track is white again, and the marks of the game before are gone.
        expect(await screen.colourAt(TRACK.right - 10, 400)).toEqual(WHITE);
        const column = await screen.markColumnColours();
        expect(column.map(([key]) => key), 'the mark column holds only its background').toEqual(['255,255,192']);
        expect(await inked(), 'the time scale is printed').toBeGreaterThan(100);

        const rights = await screen.rightAnswers();
        await screen.answer(1, String(rights[0]));
        await screen.answer(2, String(rights[1] + 1));
        await desk.runFor(300 + 1000 * game);
        await screen.stop();
        await desk.runFor(20);
        const marks = await screen.marks();
        expect(marks.slice(0, 2)).toEqual(['circle', 'cross']);
        expect(marks.slice(2)).toEqual(Array(7).fill('cross'));
        // Start deals from the clock; a later start is a later time.
        await desk.runFor(1234);
    }
    expect(new Set(deals).size, `three deals: ${deals.join(' ')}`).toBeGreaterThan(1);
});

// Answers a double can only just tell apart, as exact decimals: `above`
// is the point halfway between a and the double after it, `below` the one
// between a and the double before it (a power of two has them twice as close
// below). A halfway point goes to a, whose last bit is even; a digit past
// it, however far down, goes to the neighbour. The page reads these with the
// browser's own reader, held here to the last digit.
const halfway = (a, up) => {
    const bits = 53 - Math.floor(Math.log2(a)) + (up || (a & (a - 1)) !== 0 ? 0 : 1);
    const fraction = 5n ** BigInt(bits); // 2^-bits is 5^bits / 10^bits
    const digits = (up ? fraction : 10n ** BigInt(bits) - fraction).toString().padStart(bits, '0');
    return `${up ? a : a - 1}.${digits}`;
};
// The last digit one less, 40 places further down.
const lessBy = (text) => `${text.slice(0, -1)}${text.slice(-1) - 1}${'9'.repeat(40)}`;
const LONG_ANSWERS = [
    [(a) => halfway(a, true), true],
    [(a) => halfway(a, true) + '0'.repeat(700), true],
    [(a) => halfway(a, true) + '0'.repeat(200) + '1', false],
    [(a) => lessBy(halfway(a, true)), true],
    [(a) => halfway(a, false), true],
    [(a) => lessBy(halfway(a, false)), false],
    [(a) => halfway(a, false) + '0'.repeat(300), true],
    [(a) => `${a}.${'0'.repeat(17)}1`, true],
    [(a) => `${a - 1}.${'9'.repeat(40)}`, true],
];

test('long decimals are marked by the double they read as, to the last digit', async ({ desk }) => {
    const screen = await desk.openChallenge(8);
    await screen.start();
    const rights = await screen.rightAnswers();
    for (let k = 1; k <= 9; ++k) await screen.answer(k, LONG_ANSWERS[k - 1][0](rights[k - 1]), 'ime');
    await screen.stop();
    await desk.runFor(20);
    expect(await screen.marks()).toEqual(LONG_ANSWERS.map(([, right]) => (right ? 'circle' : 'cross')));
});

// [speed, milliseconds until the bar is full]
for (const [speed, limit] of [
    ['ふつう', 30000], // 500 ticks of 60 ms
    ['はやい', 15000], // 250
]) {
    test(`at ${speed} the clock runs out after ${limit} ms and the game scores 0`, async ({ desk }) => {
        const screen = await desk.openChallenge(5);
        await screen.chooseSpeed(speed);
        await screen.start();
        const rights = await screen.rightAnswers();
        for (let k = 1; k <= 9; ++k) await screen.answer(k, fullWidth(rights[k - 1]), 'ime');

        await desk.runFor(limit - 90); // one tick and a half short
        expect(await screen.colourAt(5490, 400), 'not full just before the end').toEqual(WHITE);
        await desk.runFor(100); // the limit, and the wake a millisecond after it
        expect(await screen.colourAt(5490, 400), 'full at the end').toEqual(BLUE);
        expect(await screen.colourAt(TRACK.left + 15, 400)).toEqual(BLUE);
        // Past the limit the bar stops at the track's end.
        await desk.runFor(3000);
        expect(await screen.colourAt(TRACK.right + 60, 400)).not.toEqual(BLUE);
        expect(Math.abs((await screen.barEnd()) - TRACK.right)).toBeLessThanOrEqual(30);

        await screen.stop();
        await desk.runFor(20);
        expect(await screen.marks()).toEqual(Array(9).fill('circle'));
        expect(await screen.score()).toBe('0');
        const red = (await screen.pixelsAround([[3200, 1330]], 14)).flat().filter(isRed).length;
        expect(red, 'a circle is an outline, not a disc').toBeLessThan(px(180) * 2 * Math.PI * 2);
    });
}

// An answer wider than its box: once the focus moves on, the box shows the
// answer's start, as a child reads it, in every engine.
for (const [way, leave] of [
    ['Tab', (desk) => desk.press('Tab')],
    ['a click on ストップ', (desk, screen) => screen.stop()],
]) {
    test(`a long answer shows its start after ${way}`, async ({ desk }) => {
        const screen = await desk.openChallenge(8);
        await screen.start();
        await screen.answer(1, '123456789');
        const box = screen.answerBox(1);
        const scroll = () => box.on((e) => ({ left: e.scrollLeft, overflow: e.scrollWidth - e.clientWidth }));
        expect((await scroll()).overflow, 'the answer is wider than its box').toBeGreaterThan(0);
        await leave(desk, screen);
        expect(await box.value()).toBe('123456789');
        // Firefox may scroll the box in its own time once the focus has gone.
        await expect.poll(async () => (await scroll()).left, 'scrolled to its start').toBe(0);
    });
}

// A tablet's child taps: touches where the engine delivers them, and in
// WebKitGTK, whose driver makes mouse events of a touch, clicks.
test.describe('on a touch screen', () => {
    test.use({ hasTouch: true });

    test('taps open a screen, start, choose はやい and stop a game', async ({ desk }) => {
        await desk.menu.control('Command6').tap();
        const screen = desk.screen(6);
        expect(await screen.isShown()).toBe(true);
        await screen.control('Option2').tap();
        expect(await screen.control('Option2').checked()).toBe(true);
        await screen.control('Command2').tap();
        expect((await screen.addends()).every((a) => a !== '')).toBe(true);
        const rights = await screen.rightAnswers();
        await screen.answerBox(1).tap();
        expect(await desk.focusedName()).toBe('Text1');
        await desk.tab.insertText(String(rights[0]));
        await desk.runFor(5970);
        await screen.control('Command3').tap();
        expect(await screen.marks()).toEqual(['circle', ...Array(8).fill('cross')]);
        expect(await screen.score()).toBe('14'); // Elapsed 198: bonus 7, one right, doubled
    });
});

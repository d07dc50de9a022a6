// The bar shows the time that really passed: ten milliseconds a tick, and a
// page thread held for seconds catches up on every tick it owes.
import { TRACK, barRightFor, expect, test } from './pikora.mjs';

// Within two CSS pixels of where the time puts it.
async function expectBarAt(screen, twips, what) {
    const end = await screen.barEnd();
    expect(end, `${what}: bar ends at ${end} twips, time says ${twips}`).not.toBeNull();
    expect(Math.abs(end - twips), `${what}: bar ends at ${end} twips, time says ${twips}`).toBeLessThanOrEqual(30);
}

// [speed, factor, steps]: each step is [how, milliseconds]; "run" fires every
// timer on the way, "hold" jumps as a blocked thread sees it.
const CASES = [
    ['ふつう', 1, [['run', 2500]]],
    ['はやい', 2, [['run', 1000]]],
    ['ふつう', 1, [['hold', 3000]]],
    [
        'ふつう',
        1,
        [
            ['run', 400],
            ['hold', 1500],
            ['run', 600],
            ['hold', 700],
        ],
    ],
    [
        'はやい',
        2,
        [
            ['hold', 800],
            ['run', 300],
        ],
    ],
    ['ふつう', 1, [['hold', 7000]]], // longer than the game: it ends full, and stops
];

for (const [speed, factor, steps] of CASES) {
    const label = steps.map(([how, ms]) => `${how} ${ms}`).join(', ');
    test(`at ${speed}, ${label}: the bar is where the time is`, async ({ desk }) => {
        const screen = await desk.openChallenge(4);
        await screen.chooseSpeed(speed);
        await screen.start();
        let passed = 0;
        for (const [how, ms] of steps) {
            if (how === 'run') await desk.runFor(ms);
            else await desk.holdThread(ms);
            passed += ms;
            await expectBarAt(screen, barRightFor(Math.floor(passed / 10), factor), `after ${passed} ms`);
        }
        if (barRightFor(Math.floor(passed / 10), factor) === TRACK.right) {
            // The clock stopped by itself: Stop scores the run-out game as 0.
            await desk.runFor(1000);
            await expectBarAt(screen, TRACK.right, 'after the end');
            await screen.stop();
            expect(await screen.score()).toBe('0');
        }
    });
}

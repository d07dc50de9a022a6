// The bar shows the time that really passed: a tick every 60 ms, and a page
// thread held for seconds catches up on every tick it owes.
import { TICK_MS, TRACK, barRightFor, expect, test, ticksIn } from './pikora.mjs';

// Within two CSS pixels of where the time puts it.
async function expectBarAt(screen, twips, what) {
    const end = await screen.barEnd();
    expect(end, `${what}: bar ends at ${end} twips, time says ${twips}`).not.toBeNull();
    expect(Math.abs(end - twips), `${what}: bar ends at ${end} twips, time says ${twips}`).toBeLessThanOrEqual(30);
}

// [speed, factor, steps]: each step is [how, milliseconds]; "run" fires every
// timer on the way, "hold" jumps as a blocked thread sees it.
const CASES = [
    ['ふつう', 1, [['run', 15000]]],
    ['はやい', 2, [['run', 6000]]],
    ['ふつう', 1, [['hold', 3000]]], // 50 ticks owed at once
    [
        'ふつう',
        1,
        [
            ['run', 2400],
            ['hold', 9000],
            ['run', 3600],
            ['hold', 4200],
        ],
    ],
    [
        'はやい',
        2,
        [
            ['hold', 4800],
            ['run', 1800],
        ],
    ],
    // A 3 s stall mid-game: the game still ends at 30 s.
    [
        'ふつう',
        1,
        [
            ['run', 9000],
            ['hold', 3000],
            ['run', 17940],
            ['run', 61], // the wake a millisecond past 30 s
        ],
    ],
    ['ふつう', 1, [['hold', 42000]]], // longer than the game: it ends full, and stops
];

for (const [speed, factor, steps] of CASES) {
    const label = steps.map(([how, ms]) => `${how} ${ms}`).join(', ');
    test(`at ${speed}, ${label}: the bar is where the time is`, async ({ desk }) => {
        const screen = await desk.openChallenge(4);
        await screen.chooseSpeed(speed);
        await screen.start();
        let passed = 0;
        let ticks = 0;
        for (const [how, ms] of steps) {
            if (how === 'run') await desk.runFor(ms);
            else await desk.holdThread(ms);
            passed += ms;
            // A held thread wakes once at its end and owes every point passed;
            // a running one has woken just after each point.
            ticks = how === 'hold' ? Math.floor(passed / TICK_MS) : ticksIn(passed);
            await expectBarAt(screen, barRightFor(ticks, factor), `after ${passed} ms`);
        }
        if (barRightFor(ticks, factor) === TRACK.right) {
            // The clock stopped by itself: Stop scores the run-out game as 0.
            await desk.runFor(1000);
            await expectBarAt(screen, TRACK.right, 'after the end');
            await screen.stop();
            expect(await screen.score()).toBe('0');
        }
    });
}

// A running bar costs the canvas nothing a tick: an element over it, moved by
// the compositor, shows it. A read gets the drawing exact all the same, and
// when the clock stops the bar is the canvas's own pixels, nothing over them.
test('the running bar is moved off the canvas and settles into its pixels when the clock stops', async ({ desk }) => {
    const screen = await desk.openChallenge(2);
    await screen.start();
    await desk.runFor(600);
    await desk.evaluate(() => {
        window.__fills = 0;
        const fillRect = CanvasRenderingContext2D.prototype.fillRect;
        CanvasRenderingContext2D.prototype.fillRect = function (...args) {
            ++window.__fills;
            return fillRect.apply(this, args);
        };
    });
    await desk.runFor(1800);
    expect(await desk.evaluate(() => window.__fills), 'canvas fills over 30 ticks').toBe(0);
    expect(await screen.growth.exists(), 'an element shows the bar meanwhile').toBe(true);
    await expectBarAt(screen, barRightFor(ticksIn(2400), 1), 'read while it runs');

    await desk.runFor(1200);
    expect(await screen.growth.exists(), 'the bar grows off the canvas again').toBe(true);
    await screen.stop();
    expect(await screen.growth.exists(), 'nothing over the canvas once stopped').toBe(false);
    await expectBarAt(screen, barRightFor(ticksIn(3600), 1), 'stopped');
});

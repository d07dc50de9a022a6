// At two device pixels to a CSS pixel: the surface keeps its backing store at
// that resolution, lines stay one CSS pixel wide, and the drawing survives the
// viewport changing under it.
import { expect, needs, px, test } from './pikora.mjs';

test.use({ deviceScaleFactor: 2 });
needs('pixelRatio');

// Lengths of the runs of red pixels along a line of device pixels.
function redRuns(colours) {
    const runs = [];
    let run = 0;
    for (const c of [...colours, [0, 0, 0]]) {
        if (c[0] >= 200 && c[1] <= 60 && c[2] <= 60) ++run;
        else if (run > 0) {
            runs.push(run);
            run = 0;
        }
    }
    return runs;
}

test('marks at devicePixelRatio 2 are one CSS pixel wide and survive resizing', async ({ desk }) => {
    expect(await desk.evaluate(() => window.devicePixelRatio)).toBe(2);
    const screen = await desk.openChallenge(2);
    expect(await screen.canvas.on((c) => [c.width, c.height])).toEqual([770, 772]);
    await screen.start();
    const rights = await screen.rightAnswers();
    await screen.answer(2, String(rights[1]));
    await desk.runFor(6000); // Elapsed 100: the bar ends at 1500
    await screen.stop();

    const check = async (when) => {
        expect(await screen.canvas.on((c) => [c.width, c.height]), when).toEqual([770, 772]);
        expect(await screen.marks(), when).toEqual(['cross', 'circle', ...Array(7).fill('cross')]);
        const bar = await screen.barEnd();
        expect(Math.abs(bar - 1500), `${when}: bar at ${bar}`).toBeLessThanOrEqual(30);
        // Row 2's circle at its left end, across: one CSS pixel of red.
        const cx = 2 * px(3200);
        const cy = 2 * px(1830);
        const r = 2 * px(180);
        const across = redRuns(await screen.deviceLine({ x: cx - r - 6, y: cy, dx: 1, length: 13 }));
        expect(across, `${when}: the circle's outline across`).toHaveLength(1);
        expect(across[0], `${when}: the circle's outline across`).toBeGreaterThanOrEqual(2);
        expect(across[0], `${when}: the circle's outline across`).toBeLessThanOrEqual(3);
        // Row 1's cross: a column through both diagonals meets each once, and
        // each about as thick as a one-pixel line at that slope (1.3 CSS px).
        const down = redRuns(
            await screen.deviceLine({ x: 2 * px(3060), y: 2 * px(1190), dy: 1, length: 2 * (px(1460) - px(1190)) }),
        );
        expect(down, `${when}: the cross's diagonals down one column`).toHaveLength(2);
        for (const run of down) {
            expect(run).toBeGreaterThanOrEqual(2);
            expect(run).toBeLessThanOrEqual(4);
        }
    };

    await check('after Stop');
    for (const viewport of [
        { width: 900, height: 500 },
        { width: 360, height: 640 },
        { width: 1280, height: 720 },
    ]) {
        await desk.setViewport(viewport.width, viewport.height);
        await desk.runFor(50);
        await check(`at ${viewport.width} x ${viewport.height}`);
    }
});

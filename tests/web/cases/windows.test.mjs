// Windows on the desk: two games at once, closing and opening again, the
// menu raising what is open, and the end of the program with its restart.
import { SCREEN_BACKGROUND, WHITE, barRightFor, expect, test } from './pikora.mjs';

// A desk point inside every screen's client area where no control sits.
const SCREEN_SPOT = [71 + 100, 23 + 10];
// A point of the time track, bare on a screen never started.
const TRACK_FREE_X = 3000;

async function expectBar(screen, twips) {
    const end = await screen.barEnd();
    expect(end === null ? null : Math.abs(end - twips) <= 30, `${screen.name}: bar at ${end}, want ${twips}`).toBe(
        true,
    );
}

async function expectFresh(screen) {
    expect(await screen.addends()).toEqual(Array(9).fill(''));
    for (let k = 1; k <= 9; ++k) expect(await screen.answerBox(k).value()).toBe('');
    expect(await screen.score()).toBe('');
    expect(await screen.control('Option1').checked()).toBe(true);
    expect(await screen.colourAt(1000, 400), 'no track before the first start').toEqual(SCREEN_BACKGROUND);
    expect(await screen.barEnd()).toBeNull();
}

test('two screens play side by side, each on its own clock', async ({ desk }) => {
    const two = await desk.openChallenge(2);
    const five = await desk.openChallenge(5);
    const before = await five.client.rect();
    await five.drag(420, 40);
    const after = await five.client.rect();
    expect([after.x - before.x, after.y - before.y], 'the title bar drags its window').toEqual([420, 40]);

    await five.chooseSpeed('はやい');
    await two.start();
    await desk.runFor(6000);
    await five.start();
    const twoRights = await two.rightAnswers();
    const fiveRights = await five.rightAnswers();
    await two.answer(1, String(twoRights[0]));
    await five.answer(1, String(fiveRights[0]), 'ime');
    await five.answer(2, String(fiveRights[1]));
    expect(await two.answerBox(2).value()).toBe('');
    expect(await two.answerBox(1).value()).toBe(String(twoRights[0]));
    expect(await five.answerBox(1).value()).toBe(String(fiveRights[0]));
    await desk.runFor(4800);
    await expectBar(two, barRightFor(180, 1));
    await expectBar(five, barRightFor(80, 2));

    await two.stop();
    await desk.runFor(3000);
    await expectBar(two, barRightFor(180, 1));
    await expectBar(five, barRightFor(130, 2));
    expect(await two.score()).toBe('7'); // Elapsed 180: bonus 7, one right
    expect(await five.score()).toBe('');
    expect(await two.marks()).toEqual(['circle', ...Array(8).fill('cross')]);
    expect(await five.marks()).toEqual(Array(9).fill('none'));

    await five.stop();
    expect(await five.score()).toBe('20'); // Elapsed 260: bonus 5, two right, doubled
    expect(await five.marks()).toEqual(['circle', 'circle', ...Array(7).fill('cross')]);
    expect(await two.score()).toBe('7');
});

test('a window dragged to the corners of the page keeps its whole title bar on it', async ({ desk }) => {
    const screen = await desk.openChallenge(4);
    const [width, height] = await desk.evaluate(() => [document.documentElement.clientWidth, document.documentElement.clientHeight]);
    // The pointer to each corner, from where it holds the title bar: the window would go past the edge.
    for (const [x, y] of [
        [width - 1, height - 1],
        [1, 1],
        [width - 1, 1],
        [1, height - 1],
    ]) {
        const held = await screen.titlebar.rect();
        await screen.drag(x - (held.x + 30), y - (held.y + held.height / 2));
        const bar = await screen.titlebar.rect();
        const where = `dragged to (${x}, ${y})`;
        expect(bar.x, where).toBeGreaterThanOrEqual(0);
        expect(bar.y, where).toBeGreaterThanOrEqual(0);
        expect(bar.x + bar.width, where).toBeLessThanOrEqual(width);
        expect(bar.y + bar.height, where).toBeLessThanOrEqual(height);
    }
});

for (const [way, close] of [
    ['its close box', (screen) => screen.closeBox.click()],
    ['お　わ　り', (screen) => screen.control('Command4').click()],
]) {
    test(`a screen closed by ${way} goes for good and opens again fresh`, async ({ desk }) => {
        const screen = await desk.openChallenge(6);
        await screen.chooseSpeed('はやい');
        await screen.start();
        await screen.answer(1, '7');
        await desk.runFor(500);
        await close(screen);
        expect(await screen.element.exists()).toBe(false);
        expect(await desk.windowNames()).toEqual(['Form1']);
        expect(await desk.evaluate(() => document.querySelectorAll('#desk canvas').length), 'no canvas left: nothing was drawn on the menu').toBe(0);
        // Its timer went with it: time passes without a tick anywhere.
        await desk.runFor(6000);

        const again = await desk.openChallenge(6);
        expect(await desk.windowNames()).toEqual(['Form1', 'Form7']);
        await expectFresh(again);
        await again.start();
        await desk.runFor(1800);
        await expectBar(again, barRightFor(30, 1));
    });
}

test('a menu button brings its open screen to the front as it was', async ({ desk }) => {
    const one = await desk.openChallenge(1);
    await one.start();
    const deal = await one.addends();
    await one.answer(1, '42');
    await desk.runFor(3000);
    const three = await desk.openChallenge(3);
    expect(await desk.frontWindowAt(...SCREEN_SPOT)).toBe('Form4');
    await desk.runFor(1800);

    await desk.openChallenge(1);
    expect(await desk.frontWindowAt(...SCREEN_SPOT)).toBe('Form11');
    expect(await desk.windowNames()).toEqual(['Form1', 'Form11', 'Form4']);
    expect(await one.addends()).toEqual(deal);
    expect(await one.answerBox(1).value()).toBe('42');
    await expectBar(one, barRightFor(80, 1));
    await desk.runFor(1200);
    await expectBar(one, barRightFor(100, 1));

    // Clicking a window brings it to the front too.
    await desk.menu.raise();
    expect(await desk.frontWindowAt(100, 200)).toBe('Form1');
    await desk.openChallenge(3);
    expect(await desk.frontWindowAt(...SCREEN_SPOT)).toBe('Form4');
    expect(await three.colourAt(TRACK_FREE_X, 400)).toEqual(SCREEN_BACKGROUND);
});

for (const [way, end] of [
    ['おわり', (desk) => desk.menu.control('Command10').click()],
    ["the menu's close box", (desk) => desk.menu.closeBox.click()],
]) {
    test(`${way} closes every window, and はじめから starts again as at first load`, async ({ desk }) => {
        const first = await desk.openChallenge(8);
        await first.start();
        await desk.runFor(300);
        await desk.openChallenge(1);
        // A screen's design names no face: it has the one the restart button has.
        const screenFaces = await first.client.css('font-family');
        await desk.menu.raise();
        await end(desk);

        expect(await desk.windowNames()).toEqual([]);
        const restart = desk.restart();
        expect(await restart.text()).toBe('はじめから');
        expect(await restart.visible()).toBe(true);
        expect(await restart.css('font-family'), 'the faces of a window whose design names none').toBe(screenFaces);
        // Nothing else shows on the desk: only the button and what holds it.
        const shown = await desk.evaluate(() => {
            const deskElement = document.querySelector('#desk');
            const button = deskElement.querySelector('button[data-name="restart"]');
            return [...deskElement.querySelectorAll('*')]
                .filter((e) => !e.contains(button) && !button.contains(e))
                .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
                .map((e) => e.outerHTML.slice(0, 80));
        });
        expect(shown).toEqual([]);
        await desk.runFor(6000);

        await restart.click();
        expect(await desk.menu.isShown()).toBe(true);
        expect(await desk.windowNames()).toEqual(['Form1']);
        expect(await restart.exists()).toBe(false);
        expect(await desk.evaluate(() => document.body.dataset.ready)).toBe('1');
        expect(await desk.focusedName()).toBe('Command1');
        const client = await desk.menu.client.on((c) => {
            const r = c.getBoundingClientRect();
            const d = document.querySelector('#desk').getBoundingClientRect();
            return [r.left - d.left, r.top - d.top, r.width, r.height];
        });
        expect(client).toEqual([4, 23, 332, 460]);
        const again = await desk.openChallenge(8);
        await expectFresh(again);
        expect(await again.colourAt(TRACK_FREE_X, 400)).not.toEqual(WHITE);
    });
}

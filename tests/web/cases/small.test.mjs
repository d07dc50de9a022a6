// A phone held upright (a coarse pointer): one window at a time, scaled to
// the screen's width, never scrolling sideways.
// Taps are touches where the engine delivers them (Chromium, Firefox).
import { expect, needs, test } from './pikora.mjs';

test.use({ viewport: { width: 360, height: 640 }, hasTouch: true });
needs('narrowViewport');
needs('coarsePointer');

async function viewportBox(win) {
    return win.element.on((e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
    });
}

async function expectNoSidewaysScroll(desk) {
    const { scrollWidth, innerWidth } = await desk.evaluate(() => ({
        scrollWidth: document.scrollingElement.scrollWidth,
        innerWidth: window.innerWidth,
    }));
    expect(scrollWidth, 'no horizontal scroll').toBeLessThanOrEqual(innerWidth);
}

test('at 360 x 640 the menu and a screen fit the width and still play', async ({ desk }) => {
    const viewport = await desk.evaluate(() => document.querySelector('meta[name="viewport"]')?.content ?? '');
    expect(viewport).toContain('width=device-width');
    expect(viewport, 'pinch-zoom stays allowed').not.toMatch(/user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b/);

    await expectNoSidewaysScroll(desk);
    const menu = await viewportBox(desk.menu);
    expect(menu.left).toBeGreaterThanOrEqual(0);
    expect(menu.right).toBeLessThanOrEqual(360);

    const screen = await desk.openChallenge(3);
    await expectNoSidewaysScroll(desk);
    const box = await viewportBox(screen);
    expect(box.left).toBeGreaterThanOrEqual(0);
    expect(box.right).toBeLessThanOrEqual(360);
    expect(box.top).toBeGreaterThanOrEqual(0);
    expect(box.bottom).toBeLessThanOrEqual(640);
    // Evenly, and no smaller than 0.9 of the design.
    const screenScale = (await screen.client.rect()).width / 385;
    expect(screenScale).toBeGreaterThanOrEqual(0.9);
    expect(Math.abs((await screen.client.rect()).height / 386 - screenScale)).toBeLessThan(0.01);

    await screen.control('Command2').tap();
    const rights = await screen.rightAnswers();
    await screen.answer(1, String(rights[0]), 'ime');
    await screen.answer(2, String(rights[1]));
    await desk.runFor(4410);
    await screen.control('Command3').tap();
    expect(await screen.marks()).toEqual(['circle', 'circle', ...Array(7).fill('cross')]);
    expect(await screen.score()).toBe('18'); // Elapsed 73: bonus 9, two right
    await expectNoSidewaysScroll(desk);
});

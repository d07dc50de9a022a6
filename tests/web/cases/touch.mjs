// Touch screens and computers as the page meets them, and what a finger does
// on them. The touch contexts use Chromium's touch emulation (hasTouch,
// isMobile): engines without it skip the files that use them.
import { expect } from './pikora.mjs';

export const TOUCH_ONLY_IN_CHROMIUM = 'hasTouch and isMobile contexts are Chromium features';

// The menu and one challenge screen with their title bars, in CSS pixels of the design.
export const LAYOUT = { width: 457, height: 484 };

const touch = (width, height, deviceScaleFactor = 2) => ({
    viewport: { width, height },
    hasTouch: true,
    isMobile: true,
    deviceScaleFactor,
});
export const TABLET_LANDSCAPE = touch(1024, 768);
export const TABLET_PORTRAIT = touch(768, 1024);
export const PHONE = touch(360, 640);
export const SPLIT_SCREEN = touch(520, 560); // a tablet sharing its screen: the desk leaves no room
export const COMPUTER = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
export const COMPUTER_ZOOMED = { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 }; // 1280 x 800 at 200 %

export const keypad = (page) => page.locator('#keypad');
export const keys = (page) => page.getByRole('group', { name: 'すうじのキー' });
export const key = (page, name) => page.locator(`#keypad [data-key="${name}"]`);
export const keypadToggle = (page) => page.locator('#keypad [data-name="keypad-toggle"]');

// A finger on the middle of an element.
export async function tap(page, locator) {
    const r = await locator.boundingBox();
    expect(r, 'something to tap').not.toBeNull();
    await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// Taps the keys one after the other: digits as a string, others by name.
export async function tapKeys(page, ...names) {
    for (const name of names.flatMap((n) => (/^\d+$/.test(n) ? [...n] : [n]))) await tap(page, key(page, name));
}

export async function viewportBox(locator) {
    return locator.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    });
}

// How many viewport pixels one CSS pixel of the design takes: the screen's client width against its design.
export async function deskScale(screen) {
    return (await viewportBox(screen.client)).width / 385;
}

// Touch screens and computers as the page meets them, and what a finger does
// on them. The touch contexts use Chromium's touch emulation (hasTouch,
// isMobile): the cases that use them say onlyOn(['chromium'], TOUCH_ONLY_IN_CHROMIUM)
// and skip on the other engines with that reason.
import { Control, expect } from './pikora.mjs';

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
export const TALL_PHONE = touch(390, 844);
export const PHONE_LANDSCAPE = touch(844, 390);
export const SPLIT_PORTRAIT = touch(507, 768); // a tablet held upright, its screen shared
export const SPLIT_SCREEN = touch(520, 560); // a tablet sharing its screen: the desk leaves no room
export const COMPUTER = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
export const COMPUTER_ZOOMED = { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 }; // 1280 x 800 at 200 %

// The keypad's parts, as the helpers' controls.
export const keypad = (desk) => new Control(desk, '#keypad', 'keypad');
export const key = (desk, name) => new Control(desk, `#keypad [data-key="${name}"]`, `key ${name}`);
export const keypadToggle = (desk) => new Control(desk, '#keypad [data-name="keypad-toggle"]', 'keypad-toggle');
// The strip of titles, and its button for a window.
export const strip = (desk) => new Control(desk, '#strip', 'strip');
export const stripButton = (win) => new Control(win.desk, `#strip [data-window="${win.name}"]`, `strip ${win.name}`);

// Playwright's page of a desk, window or control: Chromium only, as the other
// engines' tabs have none.
function playwrightPage(thing) {
    if (thing.tab.engine !== 'chromium') throw new Error(`Playwright's page is the chromium engine's only, not ${thing.tab.engine}'s`);
    return thing.tab.page;
}

// Playwright's locator of a window or control of the helpers, by its selector,
// for Playwright's own checks (roles, accessible names, waiting assertions).
export const locate = (thing) => playwrightPage(thing).locator(thing.selector);

// The keys as a screen reader finds them: the group by its accessible name.
export const keys = (desk) => playwrightPage(desk).getByRole('group', { name: 'すうじのキー' });

// A finger on the middle of an element (Chromium's touch screen).
export async function tap(thing) {
    const r = await locate(thing).boundingBox();
    expect(r, 'something to tap').not.toBeNull();
    await playwrightPage(thing).touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// Taps the keys one after the other: digits as a string, others by name.
export async function tapKeys(desk, ...names) {
    for (const name of names.flatMap((n) => (/^\d+$/.test(n) ? [...n] : [n]))) await tap(key(desk, name));
}

// An element's box in CSS pixels of the viewport (run in the page).
export const boxOf = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
};

// A window's or control's box in CSS pixels of the viewport, in every engine.
export const viewportBox = (thing) => thing.on(boxOf);

// How many viewport pixels one CSS pixel of the design takes: the screen's client width against its design.
export async function deskScale(screen) {
    return (await viewportBox(screen.client)).width / 385;
}

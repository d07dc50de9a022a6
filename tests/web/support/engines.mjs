// The three engines the page is played in, each through its own driver, all
// with Debian's browsers and none downloaded:
// - chromium: Playwright over the DevTools protocol.
// - firefox: Firefox ESR over WebDriver BiDi, which it speaks itself (Puppeteer).
// - webkit: WebKitGTK's MiniBrowser under WebKitWebDriver, WebDriver classic (Selenium).
//
// Each engine gives the cases one kind of tab (open, run, mouse, keys, touch,
// viewport), so a case is written once. What an engine cannot do it names in
// LACKS, and a case that needs it skips there saying why (needs() in
// cases/pikora.mjs).
//
// Differences kept here, not in the cases:
// - The fake clock goes in before the page's scripts: Playwright's init
//   script, a BiDi preload script, and for WebKit, whose classic driver has no
//   preload, a script element the test server puts first in the page's head.
// - Committed text (what an input method sends at the end of a composition):
//   Chromium's Input.insertText; elsewhere the editing command that inserts
//   text, which fires the same input event with no key around it.
// - Touch: Chromium and Firefox deliver touch events; WebKitGTK's driver turns
//   touch actions into mouse events, so a tap there is a mouse click.
// - WebKitWebDriver answers an action before the page has had its events, so
//   each WebKit action waits until the page has counted them.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { chromium } from '@playwright/test';
import puppeteer from 'puppeteer-core';
import { Builder } from 'selenium-webdriver';
import { Command, Name } from 'selenium-webdriver/lib/command.js';
import { chromiumPath, freePort, waitFor } from './paths.mjs';

export const ENGINES = ['chromium', 'webkit', 'firefox'];

// What a case may need beyond the common tab, by the engines that lack it.
export const LACKS = {
    chromium: {},
    firefox: {
        composition: 'WebDriver BiDi has no way to send an input method composition',
        coarsePointer: 'its touch emulation leaves the pointer fine: (pointer: coarse) never matches',
    },
    webkit: {
        composition: 'WebDriver classic has no way to send an input method composition',
        pixelRatio: 'WebKitWebDriver cannot set the device pixel ratio of its browser',
        narrowViewport: "MiniBrowser's window is never narrower than 447 px, so no phone-sized viewport",
        coarsePointer: 'WebKitWebDriver cannot make the pointer a coarse one, as a touch screen has',
    },
};

// Runs fn(arg) in the tab's page, fn's source and arg's JSON being all that
// crosses to the browser, the same in every driver.
export function evaluate(tab, fn, arg) {
    return tab.run(`(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`);
}

// Does `act`, then waits until the page has had one more event of `type` (one
// the page counts, support/fake-clock.mjs) than it had before.
async function untilPageHas(tab, type, act, failure) {
    const count = () => evaluate(tab, (t) => window.__pikoraInput[t], type);
    const before = await count();
    await act();
    await waitFor(async () => (await count()) > before, 5_000, failure, 5);
}

const splitKey = (combo) => {
    const parts = combo.split('+');
    return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
};

// --- Chromium ---------------------------------------------------------------

// A tab of the two drivers whose pages speak the same mouse, touch and
// keyboard: Playwright's for Chromium, Puppeteer's for Firefox.
class PageTab {
    constructor(engine, context, page) {
        this.engine = engine;
        this.context = context;
        this.page = page;
    }
    run(expression) {
        return this.page.evaluate(expression);
    }
    async click(x, y) {
        await this.page.mouse.click(x, y);
    }
    async mouseMove(x, y) {
        await this.page.mouse.move(x, y);
    }
    async mouseDown() {
        await this.page.mouse.down();
    }
    async mouseUp() {
        await this.page.mouse.up();
    }
    async tap(x, y) {
        await this.page.touchscreen.tap(x, y);
    }
    // The page has its resize event at the next frame, when the driver has long
    // returned: a new size is set when the page has had that event.
    async setViewport(width, height) {
        const same = await evaluate(this, ([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height]);
        if (same) return this.resizeViewport(width, height);
        await untilPageHas(this, 'resize', () => this.resizeViewport(width, height), () => `the page had no resize to ${width} x ${height}`);
    }
    async type(text) {
        await this.page.keyboard.type(text);
    }
    async close() {
        await this.context.close();
    }
}

class ChromiumTab extends PageTab {
    constructor(context, page) {
        super('chromium', context, page);
    }
    async open(url, preload) {
        await this.page.addInitScript({ content: preload });
        await this.page.goto(url);
    }
    async press(combo) {
        await this.page.keyboard.press(combo);
    }
    async insertText(text) {
        await this.page.keyboard.insertText(text);
    }
    resizeViewport(width, height) {
        return this.page.setViewportSize({ width, height });
    }
    // Chromium's own input method events: the key that starts a composition
    // arrives as "Process" (229), as a real input method's does.
    async cdp() {
        this.session ??= await this.context.newCDPSession(this.page);
        return this.session;
    }
    async processKey() {
        const cdp = await this.cdp();
        const key = { key: 'Process', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
        await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
        await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
    async compose(text) {
        await this.processKey();
        await (await this.cdp()).send('Input.imeSetComposition', {
            text,
            selectionStart: text.length,
            selectionEnd: text.length,
        });
    }
    async commitComposition(text) {
        await this.processKey();
        await (await this.cdp()).send('Input.insertText', { text });
    }
    async cancelComposition() {
        await this.processKey();
        await (await this.cdp()).send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    }
}

async function launchChromium() {
    const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true });
    return {
        async newTab({ viewport, deviceScaleFactor, hasTouch, isMobile }) {
            const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch, isMobile, locale: 'ja-JP' });
            return new ChromiumTab(context, await context.newPage());
        },
        close: () => browser.close(),
    };
}

// --- Firefox ----------------------------------------------------------------

class FirefoxTab extends PageTab {
    constructor(context, page) {
        super('firefox', context, page);
    }
    async open(url, preload) {
        // Over BiDi this is script.addPreloadScript: it runs before the page's own.
        await this.page.evaluateOnNewDocument(preload);
        await this.page.goto(url);
    }
    // Firefox makes the click of a tap a moment after the touch has ended, when
    // the driver has long returned: a tap is done when its click has come.
    async tap(x, y) {
        await untilPageHas(this, 'click', () => super.tap(x, y), () => `no click came of the tap at ${x}, ${y}`);
    }
    async press(combo) {
        const { modifiers, key } = splitKey(combo);
        for (const m of modifiers) await this.page.keyboard.down(m);
        await this.page.keyboard.press(key);
        for (const m of modifiers.reverse()) await this.page.keyboard.up(m);
    }
    async insertText(text) {
        await evaluate(this, (t) => document.execCommand('insertText', false, t), text);
    }
    resizeViewport(width, height) {
        const current = this.page.viewport() ?? {};
        return this.page.setViewport({ ...current, width, height });
    }
}

async function launchFirefox() {
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.PIKORA_FIREFOX ?? '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            'intl.accept_languages': 'ja-JP',
            'intl.locale.requested': 'ja-JP',
            // On two busy cores a touch's end can reach the gesture detector
            // past its tap time, and the tap then makes no click: a driver's
            // tap is a tap however slowly it arrives.
            'apz.max_tap_time': 10_000,
            'ui.click_hold_context_menus.delay': 10_000,
        },
    });
    return {
        async newTab({ viewport, deviceScaleFactor, hasTouch, isMobile }) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ ...viewport, deviceScaleFactor, hasTouch, isMobile });
            return new FirefoxTab(context, page);
        },
        close: () => browser.close(),
    };
}

// --- WebKit -----------------------------------------------------------------

// W3C key values of the keys the cases press.
const WEBDRIVER_KEYS = {
    Shift: '\uE008',
    Control: '\uE009',
    Alt: '\uE00A',
    Meta: '\uE03D',
    Tab: '\uE004',
    Enter: '\uE007',
    Escape: '\uE00C',
    Backspace: '\uE003',
    ArrowLeft: '\uE012',
    ArrowUp: '\uE013',
    ArrowRight: '\uE014',
    ArrowDown: '\uE015',
    Home: '\uE011',
    End: '\uE010',
};
const webdriverKey = (name) => WEBDRIVER_KEYS[name] ?? name;

class WebKitTab {
    constructor(driver, closing) {
        this.engine = 'webkit';
        this.driver = driver;
        this.closing = closing;
    }
    // WebKitWebDriver answers before the page has had the events: each
    // sequence waits until the page has counted what it sent.
    async actions(sources) {
        const want = {};
        for (const source of sources)
            for (const action of source.actions) {
                const type = { pointerDown: 'pointerdown', pointerUp: 'pointerup', keyUp: 'keyup' }[action.type];
                if (type) want[type] = (want[type] ?? 0) + 1;
            }
        const before = await evaluate(this, () => ({ ...window.__pikoraInput }));
        await this.driver.execute(new Command(Name.ACTIONS).setParameter('actions', sources));
        const seen = () =>
            evaluate(this, ({ before, want }) => Object.entries(want).every(([type, n]) => window.__pikoraInput[type] >= before[type] + n), {
                before,
                want,
            });
        await waitFor(seen, 5_000, () => `the page never had the events sent: ${JSON.stringify(want)}`, 5);
    }
    pointer(type, actions) {
        return this.actions([{ type: 'pointer', id: type, parameters: { pointerType: type }, actions }]);
    }
    async open(url, preload, startTime) {
        // The test server puts the clock in, asked by the address (support/static-server.mjs).
        const address = new URL(url);
        address.searchParams.set('preload', startTime === undefined ? 'real-time' : String(startTime));
        await this.driver.get(address.href);
    }
    run(expression) {
        return this.driver.executeScript(`return ${expression};`);
    }
    async click(x, y) {
        try {
            await this.pointer('mouse', [
                { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
                { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 },
            ]);
        } catch (error) {
            const view = await evaluate(this, () => [
                window.innerWidth,
                window.innerHeight,
                [...document.querySelectorAll('section.window')].map((w) => `${w.dataset.name}@${w.style.left},${w.style.top}`).join(' '),
            ]);
            throw new Error(`a click at (${x}, ${y}) in a ${view.join(' x ')} viewport: ${error.name} ${error.message}`);
        }
    }
    async mouseMove(x, y) {
        await this.pointer('mouse', [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 }]);
    }
    async mouseDown() {
        await this.pointer('mouse', [{ type: 'pointerDown', button: 0 }]);
    }
    async mouseUp() {
        await this.pointer('mouse', [{ type: 'pointerUp', button: 0 }]);
    }
    // WebKitGTK's driver makes mouse events of a touch.
    async tap(x, y) {
        await this.pointer('touch', [
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
        ]);
    }
    async keys(list) {
        await this.actions([{ type: 'key', id: 'keyboard', actions: list }]);
    }
    async press(combo) {
        const { modifiers, key } = splitKey(combo);
        const down = [...modifiers, key].map((k) => ({ type: 'keyDown', value: webdriverKey(k) }));
        const up = [key, ...modifiers.reverse()].map((k) => ({ type: 'keyUp', value: webdriverKey(k) }));
        await this.keys([...down, ...up]);
    }
    async type(text) {
        await this.keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
    }
    async insertText(text) {
        await evaluate(this, (t) => document.execCommand('insertText', false, t), text);
    }
    // The window is sized so that its page gets the asked size.
    async setViewport(width, height) {
        const window = this.driver.manage().window();
        const inner = () => evaluate(this, () => [window.innerWidth, window.innerHeight]);
        const fits = async () => {
            const [w, h] = await inner();
            return w === width && h === height;
        };
        for (let attempt = 0; attempt < 3; ++attempt) {
            const [innerWidth, innerHeight] = await inner();
            if (innerWidth === width && innerHeight === height) return;
            const rect = await window.getRect();
            await window.setRect({ width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
            // The page learns its new size a little after the window has it.
            if (await waitFor(fits, 2_000, () => '', 10).then(() => true, () => false)) return;
        }
        const got = await evaluate(this, () => [window.innerWidth, window.innerHeight]);
        throw new Error(`WebKit's viewport stays ${got.join(' x ')}, not ${width} x ${height}`);
    }
    async close() {
        await this.closing();
    }
}

// Closes a tab's window and leaves its browser for the next tab: a fresh
// window takes its place first, as a session ends with its last window.
async function swapWindow(driver) {
    const mine = await driver.getWindowHandle();
    await driver.switchTo().newWindow('window');
    const next = await driver.getWindowHandle();
    await driver.switchTo().window(mine);
    await driver.close();
    await driver.switchTo().window(next);
}

// Where Debian puts WebKitGTK's MiniBrowser: beside the library, under its multiarch folder.
function miniBrowserPath() {
    if (process.env.PIKORA_MINIBROWSER) return process.env.PIKORA_MINIBROWSER;
    for (const arch of readdirSync('/usr/lib')) {
        const path = `/usr/lib/${arch}/webkit2gtk-4.1/MiniBrowser`;
        if (existsSync(path)) return path;
    }
    throw new Error('no MiniBrowser: install Debian\'s "webkit2gtk-driver" (scripts/install-deps.sh) or set PIKORA_MINIBROWSER');
}

// WebKitWebDriver answers a new session only once the browser it started has
// connected to it: a MiniBrowser that dies on its way up (seen now and then on
// a loaded machine) leaves the request unanswered for good, and the case hung
// in its set-up until its own timeout. A session gets a deadline far past the
// second it takes; past it, that driver goes with every browser it started, and
// a fresh one is asked once more.
const SESSION_DEADLINE = 30_000;

async function startWebKitDriver() {
    const port = await freePort();
    // A process group of its own, so that the browsers it starts go with it.
    const server = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
        stdio: ['ignore', 'ignore', 'pipe'],
        detached: true,
    });
    let log = '';
    server.stderr.on('data', (d) => (log += d));
    const url = `http://127.0.0.1:${port}`;
    const stop = async () => {
        if (server.exitCode !== null || server.signalCode !== null) return;
        const gone = new Promise((resolve) => server.once('exit', resolve));
        process.kill(-server.pid, 'SIGTERM');
        await gone;
    };
    try {
        await waitFor(async () => (await fetch(`${url}/status`).catch(() => null))?.ok, 10_000, () => `WebKitWebDriver did not start: ${log}`);
    } catch (error) {
        await stop();
        throw error;
    }
    return { url, log: () => log, stop };
}

async function launchWebKit({ oneBrowser }) {
    if (!process.env.DISPLAY) throw new Error('WebKit needs the X display tests/web/run.sh starts');
    let server = await startWebKitDriver();
    const session = async () => {
        for (let attempt = 1; ; ++attempt) {
            const building = new Builder()
                .usingServer(server.url)
                .withCapabilities({
                    browserName: 'MiniBrowser',
                    'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation'] },
                })
                .build();
            let timer;
            const deadline = new Promise((resolve) => (timer = setTimeout(resolve, SESSION_DEADLINE, null)));
            const driver = await Promise.race([building, deadline]).finally(() => clearTimeout(timer));
            if (driver) return driver;
            building.catch(() => {}); // the driver's end fails the request
            const log = server.log();
            await server.stop();
            if (attempt === 2) throw new Error(`WebKitWebDriver made no session in ${SESSION_DEADLINE / 1000} s, twice: ${log.slice(-2000)}`);
            server = await startWebKitDriver();
        }
    };
    // With `oneBrowser`, the session kept for the next tab (see launch()).
    let kept = null;
    const start = async () => {
        const driver = await session();
        // WebKit times a script with the page's own timers, which run on the
        // fake clock: a hold of the page thread past the limit would end the
        // script that holds it. The test's timeout still catches a hang.
        await driver.manage().setTimeouts({ script: 3_600_000 });
        return driver;
    };
    const quit = async (driver) => {
        if (driver === kept) kept = null;
        await driver.quit().catch(() => {});
    };
    return {
        async newTab({ viewport, deviceScaleFactor }) {
            if (deviceScaleFactor !== 1) throw new Error(LACKS.webkit.pixelRatio);
            const driver = oneBrowser ? (kept ??= await start()) : await start();
            const tab = new WebKitTab(driver, () => (oneBrowser ? swapWindow(driver) : quit(driver)));
            try {
                await tab.setViewport(viewport.width, viewport.height);
            } catch (error) {
                await quit(driver);
                throw error;
            }
            return tab;
        },
        close: async () => {
            if (kept) await quit(kept);
            await server.stop();
        },
    };
}

// Each tab is a browser's fresh context, sharing nothing with another tab's,
// in Chromium and Firefox. In WebKit, whose driver has no such contexts, each
// tab is a browser of its own; with `oneBrowser` the tabs share one, each in
// a fresh window: starting MiniBrowser is most of a short case's time. There
// a page's worker and caches stay in the browser after its tab, kept for its
// origin: a caller that asks for one browser gives each tab an origin of its
// own (a port of its own).
export function launch(engine, { oneBrowser = false } = {}) {
    switch (engine) {
        case 'chromium':
            return launchChromium();
        case 'firefox':
            return launchFirefox();
        case 'webkit':
            return launchWebKit({ oneBrowser });
        default:
            throw new Error(`no engine "${engine}": one of ${ENGINES.join(', ')}`);
    }
}

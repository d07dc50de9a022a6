// A new build reaching a page as a school's plain static server hands it out
// (Last-Modified only, the old files gone when the new ones are copied in):
// in the background, taking over only when no game runs, never mixing two
// builds in one page nor leaving it blank, and playable offline after; and
// the page's content security policy refused nothing on the way.
import { Desk, START_TIME, expect, fullWidth, test } from './pikora.mjs';
import { evaluate } from '../support/engines.mjs';
import { preloadScript } from '../support/fake-clock.mjs';
import { makeBuild } from '../support/builds.mjs';
import { PARKED, deployServer } from '../support/deploy-server.mjs';
import { siteFolder, waitFor } from '../support/paths.mjs';

const HOUR = 60 * 60 * 1000;

// The tests' script, with every refusal of the page's policy watched from
// before the page's first script.
// A load the test has asked to park stops there, in the page's first script,
// until the server answers (deployServer's PARKED).
const PRELOAD = `${preloadScript(START_TIME.getTime())}
window.__pikoraRefused = [];
document.addEventListener('securitypolicyviolation', (e) => window.__pikoraRefused.push(e.effectiveDirective + ' ' + e.blockedURI));
if (sessionStorage.getItem('pikora-park')) {
    sessionStorage.removeItem('pikora-park');
    const request = new XMLHttpRequest();
    request.open('GET', '${PARKED}', false);
    request.send();
}`;

// What the page shows: which build's script (which asks for its own wasm
// only), ready or not, and what went wrong.
const shown = (tab) =>
    evaluate(tab, () => ({
        ready: document.body?.dataset.ready === '1',
        script: document.querySelector('script[src^="pikora."]')?.getAttribute('src') ?? null,
        errors: window.__pikoraErrors ?? ['no error collector on the page'],
        refused: window.__pikoraRefused ?? ['no policy watch on the page'],
    }));

const whole = (build) => ({ ready: true, script: build.script, errors: [], refused: [] });

// The site's worker as the page sees it.
const workers = (tab) =>
    evaluate(tab, async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return {
            active: registration?.active?.state ?? null,
            waiting: Boolean(registration?.waiting),
            installing: Boolean(registration?.installing),
            controlled: Boolean(navigator.serviceWorker.controller),
            caches: (await caches.keys()).map((name) => name.split(' ')[0]).sort(),
        };
    });

async function until(tab, condition, what) {
    let last = null;
    await waitFor(
        async () => condition((last = await workers(tab))),
        30_000,
        () => `${what}: the worker stays ${JSON.stringify(last)}`,
    );
}
const settledOn = (build) => (w) => w.active === 'activated' && !w.waiting && !w.installing && w.caches.includes(build.cache);

// Waits until the page loaded since `mark` is ready.
async function ready(tab) {
    const loaded = () =>
        evaluate(tab, () => window.__pikoraLoad === undefined && document.body?.dataset.ready === '1').catch(() => false);
    await waitFor(loaded, 30_000, () => 'the page never got ready');
}

async function startReload(tab) {
    await evaluate(tab, () => {
        window.__pikoraLoad = 'before';
        queueMicrotask(() => location.reload());
    });
}

async function reload(tab) {
    await startReload(tab);
    await ready(tab);
}

// A first visit, then a reload, so that the worker has the page.
async function visit(tab, server) {
    await tab.open(server.url, PRELOAD, START_TIME.getTime());
    await ready(tab);
    const workerless = !(await evaluate(tab, () => 'serviceWorker' in navigator));
    test.skip(workerless, 'this engine gives its automated pages no service worker');
    await until(tab, (w) => w.active === 'activated', 'the first visit installs the worker');
    await reload(tab);
    await until(tab, (w) => w.controlled, 'the worker has the page');
}

// As the page does every hour; not waited for, as some engines answer only
// once the new build is installed.
const lookForUpdate = (tab) =>
    evaluate(tab, () => {
        navigator.serviceWorker.getRegistration().then((registration) => registration.update());
    });

async function withServer(first, body) {
    const server = await deployServer(first.folder, { preload: PRELOAD });
    try {
        await body(server);
    } finally {
        await server.close();
    }
}

// A whole game on challenge n, every row answered right.
async function playGame(desk, n) {
    const screen = await desk.openChallenge(n);
    await screen.start();
    const rights = await screen.rightAnswers();
    for (let k = 1; k <= 9; ++k) await screen.answer(k, fullWidth(rights[k - 1]), 'ime');
    await desk.runFor(1000);
    await screen.stop();
    expect(await screen.marks()).toEqual(Array(9).fill('circle'));
    return screen;
}

test('a new build reaches the page within two reloads from a server that sends only Last-Modified, and plays offline', async ({ tab }) => {
    const builds = [makeBuild(siteFolder()), makeBuild(siteFolder(), 'two'), makeBuild(siteFolder(), 'three')];
    await withServer(builds[0], async (server) => {
        await visit(tab, server);
        expect(await shown(tab)).toEqual(whole(builds[0]));
        for (const next of builds.slice(1)) {
            server.deploy(next.folder);
            await reload(tab);
            await until(tab, settledOn(next), 'the new build takes over once the page is at rest');
            await reload(tab);
            expect(await shown(tab), 'the second reload shows the new build').toEqual(whole(next));
        }
        // The build before stays for pages of it still open; older ones go.
        expect((await workers(tab)).caches).toEqual([builds[1].cache, builds[2].cache].sort());
        expect(server.log.filter((line) => line.endsWith('404'))).toEqual([]);

        await server.close();
        await reload(tab);
        expect(await shown(tab), 'offline').toEqual(whole(builds[2]));
        const desk = new Desk(tab);
        await playGame(desk, 4);
        await desk.menu.control('Command10').click();
        await desk.restart().click();
        expect(await desk.windowNames()).toEqual(['Form1']);
        expect(await shown(tab), 'offline, after a whole game').toEqual(whole(builds[2]));
    });
});

test('a game in progress goes on while a new build waits, which takes over when the game stops', async ({ tab }) => {
    const [first, second] = [makeBuild(siteFolder()), makeBuild(siteFolder(), 'game')];
    await withServer(first, async (server) => {
        await visit(tab, server);
        const desk = new Desk(tab);
        await evaluate(tab, () => (window.__pikoraSameLoad = true));
        const screen = await desk.openChallenge(6);
        await screen.start();
        await desk.runFor(500);

        server.deploy(second.folder);
        await lookForUpdate(tab);
        await until(tab, (w) => w.waiting, 'the new build is fetched in the background');
        const rights = await screen.rightAnswers();
        for (let k = 1; k <= 9; ++k) await screen.answer(k, String(rights[k - 1]));
        const bar = await screen.barEnd();
        await desk.runFor(1000);
        expect(await workers(tab), 'no take-over during a game').toMatchObject({ waiting: true });
        expect(await screen.barEnd(), 'the clock goes on').toBeGreaterThan(bar);

        await screen.stop();
        await until(tab, settledOn(second), 'the new build takes over once the game has stopped');
        // The page goes on as it was: the same load, the marks and score still shown.
        expect(await evaluate(tab, () => window.__pikoraSameLoad)).toBe(true);
        expect(await screen.marks()).toEqual(Array(9).fill('circle'));
        expect(Number(await screen.score())).toBeGreaterThan(0);
        expect(await shown(tab)).toEqual(whole(first));
    });
});

test('a page left open learns of a new build within the hour and starts it when the child starts again', async ({ tab }) => {
    const [first, second] = [makeBuild(siteFolder()), makeBuild(siteFolder(), 'hour')];
    await withServer(first, async (server) => {
        await visit(tab, server);
        const desk = new Desk(tab);
        await evaluate(tab, () => (window.__pikoraSameLoad = true));
        server.deploy(second.folder);
        // In steps: WebKit's driver times its scripts with the page's timers, the fake clock's.
        for (let passed = 0; passed < HOUR; passed += 20_000) await desk.runFor(20_000);
        await until(tab, settledOn(second), 'the hourly look finds the new build');
        expect(await evaluate(tab, () => window.__pikoraSameLoad), 'nothing on the screen goes by itself').toBe(true);
        expect(await shown(tab)).toEqual(whole(first));

        await desk.menu.control('Command10').click();
        await evaluate(tab, () => (window.__pikoraLoad = 'before'));
        // Clicked from within: the click starts a new page, which WebKit's
        // driver would wait on for events that only the old one counted.
        await desk.restart().on((button) => button.click());
        await ready(tab);
        expect(await shown(tab), 'starting again starts the new build').toEqual(whole(second));
        expect(await desk.windowNames()).toEqual(['Form1']);
    });
});

// Out of sight is told to the page as the browser tells it, its visibility
// and the event, since no driver here hides a tab.
const hide = (tab) =>
    evaluate(tab, () => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });

test('a page out of sight starts the new build only when it shows just its menu', async ({ tab }) => {
    const [first, second] = [makeBuild(siteFolder()), makeBuild(siteFolder(), 'hidden')];
    await withServer(first, async (server) => {
        await visit(tab, server);
        const desk = new Desk(tab);
        server.deploy(second.folder);
        for (let passed = 0; passed < HOUR; passed += 20_000) await desk.runFor(20_000);
        await until(tab, settledOn(second), 'the hourly look finds the new build');

        const screen = await desk.openChallenge(2);
        await evaluate(tab, () => (window.__pikoraSameLoad = true));
        await hide(tab);
        expect(await evaluate(tab, () => window.__pikoraSameLoad), 'an open screen stays as it is').toBe(true);
        expect(await shown(tab)).toEqual(whole(first));

        await evaluate(tab, () => (window.__pikoraLoad = 'before'));
        // お　わ　り, clicked from within as the restart above: the menu alone again.
        await screen.control('Command4').on((button) => button.click());
        await ready(tab);
        expect(await shown(tab), 'with only the menu left, out of sight').toEqual(whole(second));
    });
});

// The new build's install is held at the server on its wasm, and let go at
// each point of a reload; whichever build the page gets, it gets all of it.
for (const moment of ['before the reload', 'as the reload starts', 'once the reloaded page runs']) {
    test(`a load spanning the take-over, released ${moment}, shows one build whole`, async ({ tab }) => {
        const [first, second] = [makeBuild(siteFolder()), makeBuild(siteFolder(), `race-${moment.length}`)];
        await withServer(first, async (server) => {
            await visit(tab, server);
            const held = server.hold(`/${second.wasm}`);
            server.deploy(second.folder);
            await lookForUpdate(tab);
            await held.reached;
            if (moment === 'before the reload') held.release();
            await startReload(tab);
            if (moment === 'as the reload starts') held.release();
            if (moment === 'once the reloaded page runs')
                await waitFor(() => evaluate(tab, () => window.__pikoraLoad === undefined).catch(() => false), 30_000, () => 'no reload');
            held.release();
            await ready(tab);
            const page = await shown(tab);
            expect([first.script, second.script]).toContain(page.script);
            expect(page).toEqual(whole(page.script === first.script ? first : second));
            // Not asked here: when the new build then takes over, which
            // Chromium may hold for a while after the worker has asked (the
            // cases above wait for it where nothing raced), and what reached
            // the server, which WebKit sometimes asks for a file of the
            // build before while the new worker activates (harmless to the
            // page, and why the README says to keep that build's files).
        });
    });
}

// The riskiest moment, held still: a reload whose page came from the build
// before, stopped before its first script while the new build finishes
// installing. The new build must not take over under it (its files would go
// from under it, or mix with the new ones); a page in a second tab, at rest,
// watches.
test('a load parked while the new build installs finishes whole on its own build, and the take-over waits for it', async ({ engine, tab }) => {
    test.skip(!tab.context?.newPage, `the ${engine} tab of these tests opens no second tab in its browser`);
    // Seen in 1 run of 4: Chromium leaves the new worker waiting after it has
    // asked to take over, until the next start of a page, so the last step
    // cannot be waited for there.
    test.skip(engine === 'chromium', 'Chromium at times holds the asked-for take-over until a page starts again');
    const [first, second] = [makeBuild(siteFolder()), makeBuild(siteFolder(), 'parked')];
    await withServer(first, async (server) => {
        await visit(tab, server);
        const watcher = new tab.constructor(tab.context, await tab.context.newPage());
        await watcher.open(server.url, PRELOAD, START_TIME.getTime());
        await ready(watcher);

        const installing = server.hold(`/${second.wasm}`);
        server.deploy(second.folder);
        await lookForUpdate(watcher);
        await installing.reached;
        const parked = server.hold(PARKED);
        await evaluate(tab, () => sessionStorage.setItem('pikora-park', '1'));
        await startReload(tab);
        await parked.reached;
        installing.release();
        await until(watcher, (w) => w.waiting, 'the new build installs');

        parked.release();
        await ready(tab);
        expect(await shown(tab), 'the parked load, on the build it started with').toEqual(whole(first));
        await until(tab, settledOn(second), 'the new build takes over once the parked page is at rest');
        await reload(tab);
        expect(await shown(tab)).toEqual(whole(second));
        expect(server.log.filter((line) => line.endsWith('404'))).toEqual([]);
    });
});

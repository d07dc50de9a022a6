import { defineConfig } from '@playwright/test';
import { ENGINES } from './support/engines.mjs';
import { repoRoot } from './support/paths.mjs';

// PIKORA_ENGINES picks engines by name (run.sh sets it); every case runs on each.
const engines = (process.env.PIKORA_ENGINES || ENGINES.join(',')).split(',').filter(Boolean);
for (const engine of engines) if (!ENGINES.includes(engine)) throw new Error(`no engine "${engine}": one of ${ENGINES}`);

export default defineConfig({
    testDir: './cases',
    // A folder per run's engines: a run empties its folder first, and the
    // engines' tests run side by side.
    outputDir: `${repoRoot}/build/web-test-results/${engines.join('-')}`,
    globalSetup: './support/global-setup.mjs',
    fullyParallel: true,
    workers: Number(process.env.PIKORA_WEB_WORKERS ?? 2),
    forbidOnly: true,
    retries: 0,
    // Time in the page is the fake clock's; these limits only catch a hang. The
    // longest case, every caption of all nine screens, took 31 s on two busy
    // cores, so they leave room for a slow machine.
    timeout: 120_000,
    expect: { timeout: 15_000 },
    reporter: [['list'], ['./support/skip-reporter.mjs']],
    // WebKitGTK's web process now and then crashes, or its driver loses an
    // event, on a heavily loaded machine, and Firefox's driver once lost a
    // tap's click on two busy cores: a case there gets one more try, and the
    // list marks a case that needed it as flaky.
    projects: engines.map((engine) => ({ name: engine, use: { engine }, retries: engine === 'chromium' ? 0 : 1 })),
    use: {
        // Playwright's own browser is Debian's Chromium, and only for the chromium engine.
        browserName: 'chromium',
        viewport: { width: 1280, height: 720 },
        deviceScaleFactor: 1,
        hasTouch: false,
        isMobile: false,
        locale: 'ja-JP',
        trace: 'off',
        // A control that never becomes clickable fails its test soon, not at the test's timeout.
        actionTimeout: 15_000,
    },
});

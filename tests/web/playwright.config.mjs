import { defineConfig } from '@playwright/test';
import { chromiumPath, repoRoot } from './support/paths.mjs';

export default defineConfig({
    testDir: './cases',
    outputDir: `${repoRoot}/build/web-test-results`,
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
    reporter: [['list']],
    use: {
        browserName: 'chromium',
        headless: true,
        launchOptions: { executablePath: chromiumPath() },
        viewport: { width: 1280, height: 720 },
        deviceScaleFactor: 1,
        locale: 'ja-JP',
        trace: 'off',
        screenshot: 'only-on-failure',
        // A control that never becomes clickable fails its test soon, not at the test's timeout.
        actionTimeout: 15_000,
    },
});

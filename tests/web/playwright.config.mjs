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
    timeout: 30_000,
    expect: { timeout: 5_000 },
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
        actionTimeout: 5_000,
    },
});

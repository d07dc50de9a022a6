// Checks that there is a site to play (each case serves it to its own tab)
// and starts the X display WebKit needs; the returned function stops it,
// whether the tests passed or not.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { siteFolder } from './paths.mjs';
import { startDisplay } from './display.mjs';

export default async function globalSetup(config) {
    const site = siteFolder();
    if (!existsSync(join(site, 'index.html')))
        throw new Error(`no site in ${site}: build it first with "make web"`);
    const needsDisplay = config.projects.some((p) => p.use.engine === 'webkit');
    const display = needsDisplay ? await startDisplay() : null;
    if (display) {
        process.env.DISPLAY = display.display;
        process.env.XDG_RUNTIME_DIR = display.runtime;
        delete process.env.WAYLAND_DISPLAY;
    }
    return async () => {
        await display?.stop();
    };
}

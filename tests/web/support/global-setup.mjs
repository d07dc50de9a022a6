// Serves the built site for the whole run; the returned function stops it,
// whether the tests passed or not.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { serveFolder } from './static-server.mjs';
import { siteFolder } from './paths.mjs';
import { startDisplay } from './display.mjs';

export default async function globalSetup(config) {
    const site = siteFolder();
    if (!existsSync(join(site, 'index.html')))
        throw new Error(`no site in ${site}: build it first with "make web"`);
    const server = await serveFolder(site);
    // Workers start after this and inherit the address.
    process.env.PIKORA_SITE_URL = server.url;
    const needsDisplay = config.projects.some((p) => p.use.engine === 'webkit');
    const display = needsDisplay ? await startDisplay() : null;
    if (display) {
        process.env.DISPLAY = display.display;
        process.env.XDG_RUNTIME_DIR = display.runtime;
        delete process.env.WAYLAND_DISPLAY;
    }
    return async () => {
        await display?.stop();
        await server.close();
        if (server.failures.length) throw new Error(`the page asked for what the site lacks:\n${server.failures.join('\n')}`);
    };
}

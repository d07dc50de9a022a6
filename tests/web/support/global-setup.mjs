// Serves the built site for the whole run; the returned function stops it,
// whether the tests passed or not.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { serveFolder } from './static-server.mjs';
import { siteFolder } from './paths.mjs';

export default async function globalSetup() {
    const site = siteFolder();
    if (!existsSync(join(site, 'index.html')))
        throw new Error(`no site in ${site}: build it first with "make web"`);
    const server = await serveFolder(site);
    // Workers start after this and inherit the address.
    process.env.PIKORA_SITE_URL = server.url;
    return () => server.close();
}

import { chromium } from '@playwright/test';
import { serveFolder } from './support/static-server.mjs';
const server = await serveFolder(process.argv[2]);
const url = server.url ?? `http://127.0.0.1:${server.port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
for (const [w, h, touch] of [[1280, 800, false], [1024, 768, true], [768, 1024, true], [390, 844, true], [360, 640, true]]) {
  const ctx = await browser.newContext({ viewport: { width: w, height: h }, hasTouch: touch, isMobile: touch });
  const page = await ctx.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => logs.push('error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 20000 }).catch(() => logs.push('no ready'));
  await page.screenshot({ path: `/tmp/cr-menu-${w}x${h}.png` });
  const b = page.locator('[data-name="Command3"]').first();
  if (touch) await b.tap(); else await b.click();
  await page.waitForTimeout(300);
  const start = page.getByRole('button', { name: 'スタート' });
  if (touch) await start.tap(); else await start.click();
  await page.waitForTimeout(1200);
  await page.keyboard.type('7');
  await page.waitForTimeout(600);
  await page.screenshot({ path: `/tmp/cr-game-${w}x${h}.png` });
  console.log(w, h, logs.join(' | ') || 'no console output');
  await ctx.close();
}
await browser.close();
await server.close?.();
process.exit(0);

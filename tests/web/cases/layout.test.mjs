// Where things sit and what they say: the design's twips as CSS pixels, the
// captions and title bars as a child reads them.
import { MENU_BACKGROUND, SCREEN_BACKGROUND, SCREEN_NAMES, TWIPS_PER_PX, expect, fullWidth, test } from './pikora.mjs';

// [name, left, top, width, height] in twips of the client area.
const MENU_CONTROLS = [
    ['Label1', 120, 240, 4695, 375],
    ...Array.from({ length: 9 }, (_, i) => [`Command${i + 1}`, 840, 840 + 600 * i, 3135, 405]),
    ['Command10', 3360, 6240, 1335, 495],
];
const SCREEN_CONTROLS = [
    ...Array.from({ length: 9 }, (_, i) => [`Text${i + 1}`, 2400, 1150 + 500 * i, 400, 420]),
    ['Label1', 240, 1200, 900, 250],
    ['Label18', 1450, 5200, 300, 250],
    ['Label27', 1900, 5200, 300, 255],
    ['Frame1', 4000, 1200, 1600, 1215],
    ['Option1', 4240, 1530, 1200, 285], // placed in the frame, at (240, 330) of it
    ['Option2', 4240, 2000, 1200, 285],
    ['Command2', 4000, 2500, 1600, 490],
    ['Command3', 4000, 3100, 1600, 490],
    ['Text10', 4300, 4300, 650, 600],
    ['Command4', 4000, 5100, 1600, 490],
];

// Within a pixel: edges are rounded to whole pixels one by one, or not at all.
function expectBox(actual, [name, left, top, width, height]) {
    const want = [left, top, width, height].map((t) => t / TWIPS_PER_PX);
    const got = [actual.left, actual.top, actual.width, actual.height];
    const close = got.every((v, i) => Math.abs(v - want[i]) <= 1);
    expect(close, `${name}: ${JSON.stringify(got)} should be within 1 px of ${JSON.stringify(want)}`).toBe(true);
}

async function clientPlacement(win) {
    return win.element.evaluate((section) => {
        const desk = document.querySelector('#desk').getBoundingClientRect();
        const client = section.querySelector('.client').getBoundingClientRect();
        const bar = section.querySelector('.titlebar').getBoundingClientRect();
        const canvas = section.querySelector('.client canvas.surface');
        const c = canvas.getBoundingClientRect();
        return {
            client: [client.left - desk.left, client.top - desk.top, client.width, client.height],
            bar: { top: bar.top - desk.top, bottom: bar.bottom - desk.top, height: bar.height },
            canvas: [c.left - client.left, c.top - client.top, c.width, c.height],
            backing: [canvas.width, canvas.height],
        };
    });
}

test('menu and screens sit at their designed places and sizes', async ({ desk }) => {
    const screen = await desk.openChallenge(1);

    for (const [win, controls, client, background] of [
        [desk.menu, MENU_CONTROLS, [4, 23, 332, 460], MENU_BACKGROUND],
        [screen, SCREEN_CONTROLS, [71, 23, 385, 386], SCREEN_BACKGROUND],
    ]) {
        // The window's colour, in the corners and between the controls.
        for (const [x, y] of [
            [15, 15],
            [client[2] * TWIPS_PER_PX - 30, client[3] * TWIPS_PER_PX - 30],
            [300, 2000],
        ])
            expect(await win.colourAt(x, y), `${win.name} at (${x}, ${y}) twips`).toEqual(background);
        const placed = await clientPlacement(win);
        expect(placed.client, `${win.name}'s client area on the desk`).toEqual(client);
        expect(placed.canvas, `${win.name}'s surface fills its client area`).toEqual([0, 0, client[2], client[3]]);
        expect(placed.backing, `${win.name}'s backing store at devicePixelRatio 1`).toEqual([client[2], client[3]]);
        expect(placed.bar.height).toBeLessThanOrEqual(23);
        expect(placed.bar.bottom, `${win.name}'s title bar above its client area`).toBeLessThanOrEqual(client[1] + 0.5);
        expect(placed.bar.top).toBeGreaterThanOrEqual(-0.5);
        for (const control of controls) expectBox(await win.box(control[0]), control);
    }
});

test('captions, title bars and names read as designed', async ({ page, desk }) => {
    await expect(page.locator('html')).toHaveAttribute('lang', 'ja');
    await expect(page).toHaveTitle('ぴ　こ　ら');

    const menu = desk.menu;
    await expect(menu.caption).toHaveText('ぴ　こ　ら', { useInnerText: true });
    await expect(page.getByRole('dialog', { name: 'ぴ　こ　ら', exact: true })).toBeVisible();
    await expect(menu.control('Label1')).toHaveText('ちょうせんするぼたんをおしてね！');
    for (let n = 1; n <= 9; ++n)
        await expect(menu.control(`Command${n}`)).toHaveText(`${fullWidth(n)}にちょうせんする`);
    await expect(menu.control('Command10')).toHaveText('おわり');
    await expect(menu.titlebar.locator('img.icon')).toHaveCount(1);
    // The page's own icon, the one index.html names, drawn in the title bar.
    await expect.poll(() => menu.titlebar.locator('img.icon').evaluate((img) => img.naturalWidth)).toBeGreaterThan(0);
    await expect(menu.closeBox).toHaveAttribute('aria-label', 'とじる');
    // Only a close box: no other button in any title bar.
    await expect(menu.titlebar.locator('button')).toHaveCount(1);

    for (let n = 1; n <= 9; ++n) {
        const screen = await desk.openChallenge(n);
        const caption = `${fullWidth(n)}にちょうせん`;
        await expect(screen.element).toHaveAttribute('role', 'dialog');
        await expect(screen.caption).toHaveText(caption, { useInnerText: true });
        await expect(page.getByRole('dialog', { name: caption, exact: true })).toHaveAttribute(
            'data-name',
            SCREEN_NAMES[n - 1],
        );
        await expect(screen.titlebar.locator('button')).toHaveCount(1);
        await expect(screen.closeBox).toHaveAttribute('aria-label', 'とじる');
        await expect(screen.titlebar.locator('img.icon')).toHaveCount(1);
        for (let k = 1; k <= 9; ++k) {
            await expect(screen.control(`Label${k}`)).toHaveText(`${fullWidth(n)}　＋`);
            await expect(screen.control(`Label${18 + k}`)).toHaveText('＝');
            await expect(screen.control(`Label${9 + k}`)).toHaveText('');
            const box = screen.answerBox(k);
            await expect(box).toHaveAttribute('type', 'text');
            await expect(box).toHaveAttribute('inputmode', 'numeric');
            await expect(box).toHaveAttribute('autocomplete', 'off');
            await expect(box).toHaveCSS('text-align', 'right');
            await expect(box).toBeEditable();
            await expect(box).toHaveValue('');
        }
        await expect(screen.control('Frame1').locator('legend')).toHaveText('は　や　さ');
        await expect(screen.control('Option1').locator('xpath=ancestor::label[1]')).toHaveText('ふつう');
        await expect(screen.control('Option2').locator('xpath=ancestor::label[1]')).toHaveText('はやい');
        await expect(screen.control('Option1')).toBeChecked();
        await expect(screen.control('Option2')).not.toBeChecked();
        await expect(screen.control('Command2')).toHaveText('スタート');
        await expect(screen.control('Command3')).toHaveText('ストップ');
        await expect(screen.control('Command4')).toHaveText('お　わ　り');
        await expect(screen.control(n === 1 || n >= 6 ? 'Label29' : 'Label28')).toHaveText('てんすう');
        await expect(screen.control('Text10')).toBeDisabled();
        await expect(screen.control('Text10')).toHaveValue('');
        // The options of one screen form one group, apart from every other screen's.
        const groups = await screen.client
            .locator('input[type="radio"]')
            .evaluateAll((radios) => [...new Set(radios.map((r) => r.name))]);
        expect(groups).toEqual([`${SCREEN_NAMES[n - 1]}-Frame1`]);
    }
    await expect(desk.windows).toHaveCount(10);
});

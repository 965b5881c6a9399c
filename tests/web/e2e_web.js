#!/usr/bin/env node
'use strict';
// The web build in a real browser: the page served on 127.0.0.1 by the server of
// scripts/play-web and played in one engine (Chromium, Firefox or WebKit), the same list in
// each. A failed step saves the page as BUILD_DIR/e2e_web-ENGINE-STEP.png.
//
// Usage: e2e_web.js ENGINE BUILD_DIR [STEP...]   (the steps to run; all of them by default)

const path = require('path');
const {Browsers, sleep} = require('./engines');
const {serve} = require('./server');
const {Game, Failure, check, same, RED, BLACK, YELLOW, WHITE, GREEN, CLIENT} = require('./game');
const {testStored, testInstallable, testOffline, testDownloadShown} = require('./webapp');

const DESKTOP = {width: 1280, height: 800};
// The main window's frame in its own pixels: the client area below its menu bar and the menu.
const FRAME = [726, 602];
const PHONE = {width: 390, height: 844, ratio: 3, touch: true};

function centred(frame, width, height) {
    const [x, y, w, h] = frame;
    return Math.abs(x + w / 2 - width / 2) <= 1 && Math.abs(y + h / 2 - height / 2) <= 1;
}

function edits(window) {
    return window.items.filter(i => i.kind === 'edit');
}

async function testWindow(game) {
    const windows = await game.windows();
    check(same(windows.map(w => w.title), ['Form1']),
          `the windows at start: ${JSON.stringify(windows)}`);
    const [, y, w, h] = game.main.frame;
    check(same(game.main.frame, game.main.client), 'the main window has a frame of its own');
    check(w === CLIENT[0] && y + h - game.menuBottom === CLIENT[1],
          `the client area below the menu is ${w} x ${y + h - game.menuBottom}, not 726 x 582`);
    check(centred(game.main.frame, DESKTOP.width, DESKTOP.height),
          `the main window is not in the middle: ${game.main.frame}`);
    const grid = await game.grid(RED);
    check(same(grid, [5, 5]), `the board at start: ${grid}`);
    check(same(await game.stone(2, 2), WHITE), "the board's cells are not white");
    check(await game.status() === '', `the status at start: ${await game.status()}`);
}

async function testMenuGlyphs(game) {
    const shot = await game.shot();
    const glyphs = [];
    for (const command of ['设置', '开始', '退出', '我的博客']) {
        const grey = shot.grey(game.item(game.main, command).rect);
        const ink = grey.flat().filter(v => v < 128).length;
        check(ink > 20, `no ink in the menu command ${command}`);
        glyphs.push(JSON.stringify(grey.map(row => row.slice(0, row.length >> 1))));
    }
    // A missing glyph is drawn as the same box for every character.
    check(new Set(glyphs).size === glyphs.length, "the menu's Chinese characters look alike");
}

const WIN = [[0, 0], [0, 1], [1, 0], [1, 1], [2, 0], [2, 1], [3, 0], [3, 1], [4, 0]];

async function winForPlayerOne(game, moves = WIN) {
    for (const [i, [column, row]] of moves.entries()) {
        await game.play(column, row);
        if (i < moves.length - 1)
            await game.waitStone(column, row, i % 2 === 0 ? BLACK : YELLOW, `move ${i + 1}`);
    }
    return game.window('Fivegame');
}

async function testGameByMouse(game, page) {
    const box = await winForPlayerOne(game);
    check(box.modal, "the winner's box is not modal");
    const texts = box.items.filter(i => i.text).map(i => i.text);
    check(same(texts, ['第一位选手赢了', '确定']), `the winner's box shows ${texts}`);
    check(centred(box.frame, page.width, page.height),
          `the winner's box is not in the middle: ${box.frame}`);
    check(same(await game.stone(4, 0), BLACK), 'the winning stone is not drawn under the box');
    await game.play(4, 4);
    await sleep(300);
    check(same(await game.stone(4, 4), WHITE), "a click reached the board past the winner's box");
    await game.press(game.item(box, '确定'));
    await game.gone('Fivegame');
    check(await game.status() === '请第二位选手出棋',
          `the status after the win: ${await game.status()}`);
    await game.play(4, 4);
    await sleep(300);
    check(same(await game.stone(4, 4), WHITE), 'the board took a move after the win');
}

async function testStart(game) {
    await game.press(game.item(game.main, '开始'));
    const deadline = Date.now() + 5000;
    while (!same(await game.stone(0, 0), WHITE) && Date.now() < deadline)
        await sleep(50);
    const shot = await game.shot();
    for (let c = 0; c < 5; c++)
        for (let r = 0; r < 5; r++)
            check(same(await game.stone(c, r, shot), WHITE), '开始 left stones on the board');
    check(await game.status() === '请第二位选手出棋', `the status after 开始: ${await game.status()}`);
    // The loser opens the next game.
    await game.play(2, 2);
    await game.waitStone(2, 2, YELLOW, 'the first move after 开始');
}

async function testKeyboard(game) {
    // F10, then Right to 开始, Enter: the board is cleared; the keyboard is back on the board,
    // its cursor on the middle cell.
    await game.key('F10');
    await game.key('Right');
    await game.key('Enter');
    const deadline = Date.now() + 5000;
    while (!same(await game.stone(2, 2), WHITE) && Date.now() < deadline)
        await sleep(50);
    check(same(await game.stone(2, 2), WHITE), 'F10, Right, Enter did not run 开始');
    await game.key('Space');
    await game.waitStone(2, 2, BLACK, 'Space on the board');
    await game.key('Right');
    await game.key('Enter');
    await game.waitStone(3, 2, YELLOW, 'Right and Enter on the board');
    await game.key('Up');
    await game.key('Home');
    await game.key('Space');
    await game.waitStone(0, 1, BLACK, 'Up, Home and Space on the board');
}

async function waitEdit(game, title, index, text, what) {
    const deadline = Date.now() + 2000;
    let shows;
    while ((shows = edits(await game.window(title))[index].text) !== text) {
        if (Date.now() > deadline)
            throw new Failure(`${what}: ${title}'s box ${index} shows ${JSON.stringify(shows)}, ` +
                              `not ${JSON.stringify(text)}`);
        await sleep(50);
    }
}

// Types the text into the window's edit box of that index in place of what it holds, and waits
// until the box shows it. Right after a modal window closes, as on a desktop, the click reaches
// the box: the closed window's loop has returned before the browser delivers the next event.
async function clearAndType(game, title, index, text) {
    const item = edits(await game.window(title))[index];
    const [x, y, w, h] = item.rect;
    await game.at(x + w - 3, y + h / 2);
    for (let i = 0; i < item.text.length + 2; i++)
        await game.key('Backspace');
    if (game.page.touch)
        await game.page.insertText(text);
    else
        await game.page.type(text);
    await waitEdit(game, title, index, text, `${JSON.stringify(text)} typed`);
}

// The window is Qt's active one and the keys go to it.
function checkKeyboardWith(windows, title, after) {
    const active = windows.filter(w => w.active).map(w => w.title);
    const keys = windows.filter(w => w.keys).map(w => w.title);
    check(same(active, [title]) && same(keys, [title]),
          `${after}, the keyboard is with ${active} and the keys go to ${keys}, not ${title}`);
}

function checkKeyboardBack(windows, title, after) {
    checkKeyboardWith(windows, title, `${after}, before any timer ran`);
}

async function testSettings(game, page) {
    await game.press(game.item(game.main, '设置'));
    let setting = await game.window('Setting');
    check(setting.modal, 'the settings dialog is not modal');
    check(same(setting.client.slice(2), [195, 131]),
          `the settings dialog's client area: ${setting.client}`);
    const sizes = edits(setting).map(i => i.text);
    check(same(sizes, ['5', '5']), `the size boxes show ${sizes}`);
    // The chooser from the dialog: two modal loops, one inside the other.
    await game.press(game.item(setting, '线条颜色'));
    const chooser = await game.window('选择颜色');
    check(chooser.modal, 'the colour chooser is not modal');
    game.item(chooser, '确定', 'button');
    game.item(chooser, '取消', 'button');
    const html = edits(chooser).findIndex(i => i.text.startsWith('#'));
    check(edits(chooser)[html].text === '#000000',
          `the chooser opens on ${edits(chooser)[html].text}, not black`);
    await clearAndType(game, '选择颜色', html, '#00ff00');
    checkKeyboardBack(await game.pressBeforeTimers(game.item(chooser, '确定', 'button')),
                      'Setting', 'the colour chooser closed');
    await game.gone('选择颜色');
    setting = await game.window('Setting');
    const swatch = game.item(setting, '线条颜色').rect;
    // The dialog is drawn again once the chooser's loop has returned.
    let shot;
    const drawn = Date.now() + 2000;
    while (!same((shot = await game.shot()).at(swatch[0] + 1, swatch[1] + 1), GREEN) &&
           Date.now() < drawn)
        await sleep(50);
    check(same(shot.at(swatch[0] + 1, swatch[1] + 1), GREEN),
          "the line colour's swatch is not green");
    check(same(await game.grid(RED, shot), [5, 5]), "the board's lines changed before 确定");
    // The range error: the box over the dialog, which stays open.
    await clearAndType(game, 'Setting', 1, '-1');
    await game.press(game.item(setting, '确定', 'button'));
    const box = await game.window('Fivegame');
    check(box.modal, 'the error box is not modal');
    const texts = box.items.filter(i => i.text).map(i => i.text);
    check(same(texts, ['Range check error.', '确定']), `the error box shows ${texts}`);
    check(centred(box.frame, page.width, page.height),
          `the error box is not in the middle: ${box.frame}`);
    const icon = box.items.find(i => i.kind === 'label' && !i.text).rect;
    const reds = async () => {
        const where = await game.shot();
        let red = 0;
        for (let x = icon[0]; x < icon[0] + icon[2]; x += 1 / page.ratio)
            for (let y = icon[1]; y < icon[1] + icon[3]; y += 1 / page.ratio) {
                const [pr, pg, pb] = where.at(x, y);
                red += pr > 180 && pg < 80 && pb < 80 ? 1 : 0;
            }
        return red;
    };
    // The box is listed as soon as it shows, and drawn at the next frame.
    const deadline = Date.now() + 2000;
    while (await reds() <= 50 && Date.now() < deadline)
        await sleep(100);
    check(await reds() > 50, 'the error box has no error icon');
    checkKeyboardBack(await game.pressBeforeTimers(game.item(box, '确定')), 'Setting',
                      "the range error's box closed");
    await game.gone('Fivegame');
    setting = await game.window('Setting');
    check(edits(setting)[1].text === '-1',
          `the dialog kept ${edits(setting)[1].text}, not the user's -1`);
    await clearAndType(game, 'Setting', 1, '6');
    await clearAndType(game, 'Setting', 0, '8');
    await game.press(game.item(setting, '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.waitGrid(GREEN, [8, 6]);
    check(same(grid, [8, 6]), `the board after 8 x 6 and green: ${grid}`);
}

// The dialog shown a second time, by the keyboard, has the keyboard as it had the first time;
// so has it once the chooser over it closes.
async function testSettingsAgain(game) {
    await game.key('F10');
    await game.key('Enter');
    const setting = await game.window('Setting');
    check(setting.active, 'the settings dialog shown again does not have the keyboard: ' +
          JSON.stringify((await game.windows()).map(w => [w.title, w.active])));
    await game.press(game.item(setting, '线条颜色'));
    const chooser = await game.window('选择颜色');
    check(chooser.active, 'the colour chooser shown again does not have the keyboard');
    checkKeyboardBack(await game.pressBeforeTimers(game.item(chooser, '取消', 'button')),
                      'Setting', 'the colour chooser cancelled');
    await game.gone('选择颜色');
    await game.press(game.item(await game.window('Setting'), '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.grid(GREEN);
    check(same(grid, [8, 6]), `the board after the dialog again: ${grid}`);
}

async function testBlog(game, page) {
    const before = (await page.others()).length;
    await game.press(game.item(game.main, '我的博客'));
    const deadline = Date.now() + 10000;
    while ((await page.others()).length <= before) {
        check(Date.now() < deadline, 'no new tab for 我的博客');
        await sleep(100);
    }
    await page.closeOthers();
    check(await page.evaluate('document.title') === 'Form1', "the game's page went away");
    check((await game.windows())[0].title === 'Form1', 'the game stopped with the new tab');
}

async function testExit(game, page) {
    await game.press(game.item(game.main, '退出'));
    await page.waitFor("!document.getElementById('notice').hidden", 10, 'the page to say it ended');
    check(await page.evaluate("document.getElementById('message').textContent") === '游戏已结束。',
          'the page does not say the game has ended');
    check(await page.evaluate("document.getElementById('screen').hidden"),
          "the game's last frame is still shown");
    const again = await page.evaluate("(() => { const r = document.getElementById('again')" +
                                      '.getBoundingClientRect();' +
                                      ' return [r.x + r.width / 2, r.y + r.height / 2]; })()');
    await page.click(...again);
    await page.waitFor("document.title == 'Form1' && typeof pageWindows == 'function' && " +
                       'pageWindows().length == 1', 60, 'the game to start again');
}

async function checkConsole(page) {
    const said = (await page.messages()).filter(
        m => ['error', 'exception', 'assert', 'warning', 'warn'].includes(m[0]));
    check(said.length === 0, `the page's console: ${JSON.stringify(said)}`);
}

async function testLanguage(browsers, address) {
    const page = await browsers.page({...DESKTOP, language: 'en-US'});
    const game = await Game.open(page, address);
    await game.press(game.item(game.main, '设置'));
    const setting = await game.window('Setting');
    await game.press(game.item(setting, '线条颜色'));
    const chooser = await game.window('Select Color');
    game.item(chooser, 'OK', 'button');
    game.item(chooser, 'Cancel', 'button');
    await checkConsole(page);
    await page.close();
}

async function testPhone(browsers, address) {
    const options = browsers.hasTouch() ? PHONE : {...PHONE, touch: false};
    const page = await browsers.page(options);
    const game = await Game.open(page, address);
    const [x, y, w, h] = game.main.frame;
    check(x >= 0 && y >= 0 && x + w <= page.width + 0.5 && y + h <= page.height + 0.5,
          `the window ${game.main.frame} does not fit a page of ${page.width} x ${page.height}`);
    check(Math.abs(w - page.width) <= 1, `the window is ${w} wide on a page ${page.width} wide`);
    check(await page.evaluate("(() => { const c = document.getElementById('screen'); " +
                              'return c.width == Math.round(c.clientWidth * devicePixelRatio); })()'),
          "the canvas is not drawn at the device's pixel ratio");
    const box = await winForPlayerOne(game);
    await game.press(game.item(box, '确定'));
    await game.gone('Fivegame');
    // The dialog by touch.
    await game.press(game.item(game.main, '设置'));
    const setting = await game.window('Setting');
    await clearAndType(game, 'Setting', 1, '7');
    await game.press(game.item(setting, '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.waitGrid(RED, [5, 7]);
    check(same(grid, [5, 7]), `the board after 7 rows by touch: ${grid}`);
    await checkConsole(page);
    await page.close();
}

// The window whole on the page and in its own proportions; the grid crisp (across a line, only
// the line's colour and the cells' white); the first and the last cell played by a click, or by
// a tap on a touch screen.
async function checkFits(game, page, what) {
    await game.refresh();
    const [x, y, w, h] = game.main.frame;
    check(x >= -0.5 && y >= -0.5 && x + w <= page.width + 0.5 && y + h <= page.height + 0.5,
          `${what}: the window ${game.main.frame} is not whole on a page of ` +
          `${page.width} x ${page.height}`);
    // Its own size, 726 x 602 with its menu bar, times the scale that fits.
    const fits = Math.min(1, page.width / FRAME[0], page.height / FRAME[1]);
    check(Math.abs(w - FRAME[0] * fits) <= 1 && Math.abs(h - FRAME[1] * fits) <= 1,
          `${what}: the window is ${w} x ${h}, not ${FRAME[0] * fits} x ${FRAME[1] * fits}`);
    check(centred(game.main.frame, page.width, page.height),
          `${what}: the window ${game.main.frame} is not in the middle`);
    const shot = await game.shot();
    const s = game.scale(), r = page.ratio;
    const lineY = game.menuBottom + (20 + 45) * s;
    const seen = new Set();
    for (let px = Math.floor((game.main.client[0] + (20 + 15) * s) * r);
         px < (game.main.client[0] + (20 + 45) * s) * r; px++)
        seen.add(JSON.stringify(shot.picture.pixel(px, Math.floor(lineY * r))));
    check(same([...seen].sort(), [RED, WHITE].map(c => JSON.stringify(c)).sort()),
          `${what}: a grid line is not crisp: ${[...seen]}`);
}

async function playFirstAndLast(game, what) {
    await game.play(0, 0);
    await game.waitStone(0, 0, BLACK, `${what}: the first cell`);
    await game.play(4, 4);
    await game.waitStone(4, 4, YELLOW, `${what}: the last cell`);
}

// Pages of phones, tablets, laptops and desktops: [width, height, pixel ratio], touch for the
// first four.
const SIZES = [
    [320, 568, 2, true], [390, 844, 1, true], [390, 844, 3, true], [844, 390, 3, true],
    [768, 1024, 1, true], [1024, 560, 1, false], [1280, 720, 1, false], [1920, 1080, 1.5, false],
    [2560, 1440, 2, false],
];

async function testSize(browsers, address, [width, height, ratio, touch]) {
    const what = `${width} x ${height} at ${ratio}`;
    const page = await browsers.page({width, height, ratio, touch: touch && browsers.hasTouch()});
    const game = await Game.open(page, address);
    await checkFits(game, page, what);
    await playFirstAndLast(game, what);
    await checkConsole(page);
    await page.close();
}

// Where every shown window is, whole on the page.
async function checkWindowsWhole(game, page, what) {
    for (const w of await game.windows()) {
        const [x, y, width, height] = w.frame;
        check(x >= -1 && y >= -1 && x + width <= page.width + 1 &&
              y + height <= page.height + 1,
              `${what}: the window ${w.title} ${w.frame} is not whole on the page`);
    }
}

// A phone turned from landscape to portrait and back with the settings dialog open, which goes
// on working; then the game.
async function testTurned(browsers, address) {
    const page = await browsers.page({width: 844, height: 390, ratio: 3,
                                      touch: browsers.hasTouch()});
    const game = await Game.open(page, address);
    await game.press(game.item(game.main, '设置'));
    await game.window('Setting');
    for (const [width, height] of [[390, 844], [844, 390]]) {
        await page.resize(width, height);
        await page.waitFor(`(() => { const f = pageWindows().find(w => w.title == 'Form1').frame; return f[0] + f[2] <= ` +
                           `${width} + 0.5 && f[1] + f[3] <= ${height} + 0.5; })()`, 5,
                           `the window to fit ${width} x ${height}`);
        await checkFits(game, page, `turned to ${width} x ${height}`);
        await checkWindowsWhole(game, page, `turned to ${width} x ${height}`);
        const setting = await game.window('Setting');
        const [mx, my, mw, mh] = game.main.frame;
        const [sx, sy, sw, sh] = setting.frame;
        check(sx >= mx && sy >= my && sx + sw <= mx + mw && sy + sh <= my + mh,
              `turned to ${width} x ${height}: the dialog ${setting.frame} is not over the ` +
              `main window ${game.main.frame}`);
    }
    await clearAndType(game, 'Setting', 0, '6');
    await game.press(game.item(await game.window('Setting'), '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.waitGrid(RED, [6, 5]);
    check(same(grid, [6, 5]), `the board after the dialog, turned: ${grid}`);
    await playFirstAndLast(game, 'turned');
    await checkConsole(page);
    await page.close();
}

// A desktop browser's window made smaller, then larger: at its own size again in the middle.
async function testResized(browsers, address) {
    const page = await browsers.page(DESKTOP);
    const game = await Game.open(page, address);
    for (const [width, height] of [[800, 500], [1600, 1000]]) {
        await page.resize(width, height);
        await page.waitFor(`(() => { const f = pageWindows().find(w => w.title == 'Form1').frame; return ` +
                           `Math.abs(f[0] + f[2] / 2 - ${width / 2}) <= 1 && ` +
                           `f[1] + f[3] <= ${height} + 0.5; })()`, 5,
                           `the window to fit ${width} x ${height}`);
        await checkFits(game, page, `made ${width} x ${height}`);
    }
    check(game.main.frame[2] === CLIENT[0], `the window larger again is ${game.main.frame[2]} ` +
          'wide, not at its own size');
    await playFirstAndLast(game, 'resized');
    await checkConsole(page);
    await page.close();
}

// The menu that shows over the page, once it is there.
function menu(game) {
    return game.page.waitFor("pageWindows().find(w => w.kind == 'menu')", 5, 'a menu');
}

function command(menuWindow, english, chinese) {
    const found = menuWindow.items.find(i => i.kind === 'command' &&
        (i.text.startsWith(english) || i.text.startsWith(chinese)));
    check(found, `no ${english} in the menu: ${JSON.stringify(menuWindow.items.map(i => i.text))}`);
    return found;
}

// An edit box's menu, by a right click or a long press: Select All, then a digit typed replaces
// what the box held; the window under the menu has the keyboard back.
async function selectAllAndType(game, title, index, open, digit) {
    const box = edits(await game.window(title))[index];
    await open(...Game.middle(box));
    const shown = await menu(game);
    await game.press(command(shown, 'Select All', '全选'));
    await game.page.waitFor("!pageWindows().some(w => w.kind == 'menu')", 5, 'the menu to close');
    checkKeyboardWith(await game.windows(), title, 'the menu closed');
    if (game.page.touch) {
        // A phone's keyboard comes back a moment after the menu has gone; the player types
        // on it once it shows.
        await game.page.waitFor(
            "document.activeElement && document.activeElement.tagName == 'INPUT'", 5,
            "the phone's keyboard to come back");
        await game.page.insertText(digit);
    } else
        await game.page.type(digit);
    await waitEdit(game, title, index, digit, `${digit} typed after Select All`);
}

async function testEditMenus(browsers, address) {
    const page = await browsers.page(DESKTOP);
    const game = await Game.open(page, address);
    await game.press(game.item(game.main, '设置'));
    await game.window('Setting');
    await selectAllAndType(game, 'Setting', 0, (x, y) => page.click(x, y, 'right'), '7');
    // The chooser's spin boxes have the same menu.
    await game.press(game.item(await game.window('Setting'), '线条颜色'));
    await game.window('选择颜色');
    const spin = edits(await game.window('选择颜色')).findIndex(i => i.text === '0');
    await selectAllAndType(game, '选择颜色', spin, (x, y) => page.click(x, y, 'right'), '9');
    await game.press(game.item(await game.window('选择颜色'), '取消', 'button'));
    await game.gone('选择颜色');
    await game.press(game.item(await game.window('Setting'), '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.waitGrid(RED, [7, 5]);
    check(same(grid, [7, 5]), `the board after 7 by the menu: ${grid}`);
    await checkConsole(page);
    await page.close();
    if (!browsers.hasTouch())
        return;
    const phone = await browsers.page(PHONE);
    const touched = await Game.open(phone, address);
    await touched.press(touched.item(touched.main, '设置'));
    await touched.window('Setting');
    await selectAllAndType(touched, 'Setting', 1, (x, y) => phone.longPress(x, y), '8');
    await checkConsole(phone);
    await phone.close();
}

// Ctrl+C in one size box and Ctrl+V in the other, through the browser's clipboard.
async function testCopyPaste(browsers, address) {
    const page = await browsers.page(DESKTOP);
    const game = await Game.open(page, address);
    await game.press(game.item(game.main, '设置'));
    await clearAndType(game, 'Setting', 0, '12');
    await game.key('Control+a');
    await game.key('Control+c');
    const rows = edits(await game.window('Setting'))[1];
    await game.at(...Game.middle(rows));
    await game.key('Control+a');
    await game.key('Control+v');
    await waitEdit(game, 'Setting', 1, '12', 'pasted');
    await checkConsole(page);
    await page.close();
}

// The page with the settings dialog open over the main window, as it shows.
async function withSettings(browsers, address, webgl) {
    const page = await browsers.page({...DESKTOP, webgl});
    const game = await Game.open(page, address);
    await game.press(game.item(game.main, '设置'));
    await game.window('Setting');
    // Drawn at the next frame, and its frame at the one after.
    await page.evaluate('new Promise(drawn => requestAnimationFrame(() => ' +
                        'requestAnimationFrame(() => drawn(0))))');
    await sleep(300);
    return {page, game, picture: await page.screenshot()};
}

// Without WebGL the windows are drawn with the same pixels, and the game is played.
async function testWithoutWebGL(browsers, address) {
    const drawn = await withSettings(browsers, address, true);
    await drawn.page.close();
    const {page, game, picture} = await withSettings(browsers, address, false);
    check(!await page.evaluate("!!document.createElement('canvas').getContext('webgl')"),
          'the browser still has WebGL');
    // The edit boxes aside: the one with the focus blinks its cursor.
    const boxes = (await game.windows()).flatMap(w => edits(w)).map(i => i.rect);
    const blinking = (x, y) => boxes.some(([bx, by, bw, bh]) =>
        x >= bx - 2 && x < bx + bw + 2 && y >= by - 2 && y < by + bh + 2);
    let differ = 0;
    for (let i = 0; i < picture.data.length; i += 4) {
        const x = (i / 4) % picture.width / page.ratio, y = Math.floor(i / 4 / picture.width) /
                                                             page.ratio;
        differ += !blinking(x, y) && (picture.data[i] !== drawn.picture.data[i] ||
                                      picture.data[i + 1] !== drawn.picture.data[i + 1] ||
                                      picture.data[i + 2] !== drawn.picture.data[i + 2]) ? 1 : 0;
    }
    check(differ === 0, `${differ} device pixels differ from the page drawn with WebGL`);
    await game.press(game.item(await game.window('Setting'), '确定', 'button'));
    await game.gone('Setting');
    const grid = await game.grid(RED);
    check(same(grid, [5, 5]), `the board without WebGL: ${grid}`);
    const box = await winForPlayerOne(game);
    await game.press(game.item(box, '确定'));
    await game.gone('Fivegame');
    await checkConsole(page);
    await page.close();
}

async function main() {
    const [engine, build, ...only] = process.argv.slice(2);
    if (!engine || !build) {
        console.error('usage: e2e_web.js ENGINE BUILD_DIR [STEP...]');
        process.exit(2);
    }
    const server = await serve(build);
    const browsers = new Browsers(engine);
    const failures = [];
    let ran = 0;
    let page, game;
    try {
        // What only Chromium's DevTools can tell or do: its verdict on installing, a slow
        // network.
        const chromiumOnly = step => {
            if (engine === 'chromium')
                return step();
            console.log(`  only Chromium tells this; not tried in ${engine}`);
            return null;
        };
        page = await browsers.page(DESKTOP);
        game = await Game.open(page, server.address);
        // A step whose failure leaves the page where no later step could start stops the run.
        const steps = [
            ['window', () => testWindow(game), true],
            ['menu glyphs', () => testMenuGlyphs(game)],
            ['game by mouse', () => testGameByMouse(game, page)],
            ['开始', () => testStart(game)],
            ['keyboard', () => testKeyboard(game)],
            ['settings', () => testSettings(game, page), true],
            ['settings again', () => testSettingsAgain(game), true],
            ['我的博客', () => testBlog(game, page)],
            ['stored', () => testStored(page, server.address, build)],
            ['installable', () => chromiumOnly(() => testInstallable(page, server.address))],
            ['退出', () => testExit(game, page), true],
            ['console', () => checkConsole(page)],
            ['language', () => testLanguage(browsers, server.address)],
            ['phone', () => testPhone(browsers, server.address)],
            ...SIZES.map(size => [`size ${size[0]}x${size[1]}@${size[2]}`, async () => {
                if (browsers.wholeRatiosOnly() && !Number.isInteger(size[2])) {
                    console.log(`  ${engine} takes whole pixel ratios only: ${size[2]} not tried`);
                    return;
                }
                await testSize(browsers, server.address, size);
            }]),
            ['turned', () => testTurned(browsers, server.address)],
            ['resized', () => testResized(browsers, server.address)],
            ['edit menus', () => testEditMenus(browsers, server.address)],
            ['copy and paste', () => testCopyPaste(browsers, server.address)],
            ['without WebGL', () => testWithoutWebGL(browsers, server.address)],
            ['offline', () => testOffline(browsers, build, winForPlayerOne)],
            ['download shown', () => chromiumOnly(() => testDownloadShown(browsers, build))],
        ];
        for (const [name, step, stops] of steps) {
            if (only.length && !only.includes(name))
                continue;
            ran++;
            try {
                await step();
                console.log(`ok: ${engine}: ${name}`);
            } catch (failure) {
                failures.push(name);
                console.log(`FAILED: ${engine}: ${name}: ${failure.stack || failure}`);
                const file = path.join(build, `e2e_web-${engine}-${name.replace(/ /g, '_')}.png`);
                try {
                    (await (browsers.last || page).screenshot()).save(file);
                    console.log(`  the page then: ${file}`);
                } catch (e) {
                    // no picture
                }
                if (stops)
                    break;
            }
        }
    } finally {
        await browsers.close();
        server.stop();
    }
    console.log(`${engine}: ${ran - failures.length} passed, ${failures.length} failed`);
    process.exit(failures.length ? 1 : 0);
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});

#!/usr/bin/env node
'use strict';
// Random input for the web build in one engine, for as long as asked: clicks and taps anywhere
// and on the board's cells and the windows' controls, keys, numbers typed, right clicks, long
// presses, the page resized and turned, the program ended and started again. After every event
// the board and the texts are read (what screen readers are told, pageAccessible()) and every
// move is checked with the rules (rules.js). A failure is an abort or a message in the page's
// console, a page that does not answer within a second, or a move the rules disagree with.
//
// Usage: monkey.js ENGINE BUILD_DIR [SECONDS] [SEED]   (120 s and a seed from the clock by
// default); prints events, games, moves, wins and failures, and exits non-zero on a failure.

const path = require('path');
const {Browsers, sleep} = require('./engines');
const {serve} = require('./server');
const {Rules, readCell, SIDES} = require('./rules');

// A small, seeded generator: a run can be played again.
function generator(seed) {
    let state = seed >>> 0;
    const next = () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    return {
        next,
        int: (low, high) => low + Math.floor(next() * (high - low + 1)),
        pick: list => list[Math.floor(next() * list.length)],
    };
}

const KEYS = ['Left', 'Right', 'Up', 'Down', 'Home', 'End', 'Space', 'Enter', 'Escape', 'Tab',
              'F10', 'Alt', 'Backspace', 'Delete', 'Control+a', 'Control+c', 'Control+v'];
const TEXTS = ['0', '1', '5', '8', '15', '-1', '-5', '30', '99999999999', '2147483647', '+7',
               ' 6', 'x', '１２', '٣', '00012'];
const PAGES = [[320, 568], [390, 844], [844, 390], [768, 1024], [1024, 560], [1280, 800],
               [1920, 1080], [500, 300]];

class Failure extends Error {}

// What the page shows now, as far as the rules go.
async function observe(page) {
    const started = Date.now();
    const seen = await page.evaluate(`typeof pageAccessible == 'function' ?
        {windows: pageWindows(), accessible: pageAccessible()} : null`);
    const took = Date.now() - started;
    if (seen === null)
        return {ended: true, took};
    const main = seen.windows.find(w => w.title === 'Form1');
    const stones = new Map();
    const cells = [];
    let lastX = -1, lastY = -1;
    for (const window of seen.accessible)
        for (const object of window.objects) {
            const cell = object.role === 'Cell' ? readCell(object.name) : null;
            if (!cell)
                continue;
            cells.push({...cell, rect: object.rect});
            lastX = Math.max(lastX, cell.x);
            lastY = Math.max(lastY, cell.y);
            if (cell.side !== null)
                stones.set(Rules.key(cell.x, cell.y), cell.side);
        }
    const labels = main ? main.items.filter(i => i.kind === 'label') : [];
    return {
        took, windows: seen.windows, main, stones, cells,
        extent: `${lastX}x${lastY}`,
        status: labels.length > 1 ? labels[1].text : '',
        boxes: seen.windows.filter(w => w.title === 'Fivegame')
                   .map(w => w.items.filter(i => i.text).map(i => i.text)),
        cellRects: cells.map(c => c.rect),
    };
}

// Checks the step from what was seen before to what is seen now against the rules.
function check(rules, before, now, counts, page) {
    if (now.took > 1000)
        throw new Failure(`the page took ${now.took} ms to answer`);
    if (before.ended || now.ended)
        return;
    for (const w of now.windows) {
        const [x, y, width, height] = w.frame;
        // Within a pixel of the page's, as the program's pixels scaled round to the page's.
        if (x < -1 || y < -1 || x + width > page.width + 1 || y + height > page.height + 1)
            throw new Failure(`the window ${w.title || w.kind} ${w.frame.map(Math.round)} is ` +
                              `not whole on a page of ${page.width} x ${page.height}`);
    }
    const added = [], changed = [];
    for (const [key, side] of now.stones)
        if (!rules.stones.has(key))
            added.push([key, side]);
        else if (rules.stones.get(key) !== side)
            changed.push(key);
    const removed = [...rules.stones.keys()].filter(key => !now.stones.has(key));
    // A new game, or a board of another size: the stones are taken as they show.
    if (now.extent !== before.extent || (now.stones.size === 0 && rules.stones.size > 0)) {
        rules.resync(now.stones, now.stones.size === 0 && now.extent === before.extent);
        if (now.stones.size === 0)
            counts.games++;
        return;
    }
    if (changed.length || removed.length)
        throw new Failure(`stones changed or went away: ${changed.concat(removed).join(' ')}`);
    if (added.length > 1)
        throw new Failure(`${added.length} stones from one event: ${added.map(a => a[0])}`);
    if (added.length === 1) {
        const [key, side] = added[0];
        const [x, y] = key.split(',').map(Number);
        const wrong = rules.move(x, y, side);
        if (wrong)
            throw new Failure(`${wrong} (at ${key})`);
        counts.moves++;
        if (now.status !== rules.prompt())
            throw new Failure(`after a move at ${key} the status is ${now.status}, not ` +
                              rules.prompt());
        const box = now.boxes.some(texts => texts[0] === rules.winner(side));
        if (rules.won !== box)
            throw new Failure(rules.won ? `five in a line at ${key} and no winner's box`
                                        : `a winner's box without five in a line: ${now.boxes}`);
        if (rules.won)
            counts.wins++;
        return;
    }
    if (now.status !== before.status && now.status.endsWith('出棋错误,请重新出棋') &&
        now.status !== rules.refusal())
        throw new Failure(`a refusal names the wrong side: ${now.status}`);
    if (now.status !== before.status && now.status.startsWith('请') &&
        now.status !== rules.prompt())
        throw new Failure(`the status prompts the wrong side: ${now.status}`);
}

// Now and then a line of five is aimed at, move by move among the other events, so that games
// are won as well as played: the cells to play, by their names' column and row.
let plan = [];

function cellAt(seen, x, y) {
    return seen.cells.find(c => c.x === x && c.y === y);
}

// One random event; returns what it was.
async function act(page, random, seen, log) {
    const touch = page.touch;
    const at = (x, y) => {
        // On the page: a finger or a pointer cannot be beyond its last pixel.
        x = Math.min(Math.max(x, 0), page.width - 1);
        y = Math.min(Math.max(y, 0), page.height - 1);
        log.push(`${touch ? 'tap' : 'click'} ${Math.round(x)},${Math.round(y)}`);
        return touch ? page.tap(x, y) : page.click(x, y);
    };
    if (!plan.length && seen.cells && random.next() < 0.03) {
        const columns = Math.max(...seen.cells.map(c => c.x)) + 1;
        const rows = Math.max(...seen.cells.map(c => c.y)) + 1;
        if (columns >= 5 && rows >= 2) {
            const c = random.int(0, columns - 5), r = random.int(0, rows - 2);
            for (let k = 0; k < 5; k++)
                plan.push([c + k, r], [c + k, r + 1]);
        }
    }
    if (plan.length && random.next() < 0.6) {
        const [x, y] = plan.shift();
        const cell = seen.cells && cellAt(seen, x, y);
        if (cell) {
            const [cx, cy, w, h] = cell.rect;
            return at(cx + w / 2, cy + h / 2);
        }
        plan = [];
    }
    const roll = random.next();
    // The menu's commands have their own share below.
    const items = (seen.windows || []).flatMap(
        w => w.items.filter(i => i.kind !== 'command' || w.kind === 'menu'));
    // A player answers the window in front more often than anything else.
    const front = (seen.windows || []).filter(w => w.modal && w.title !== 'Form1');
    const buttons = front.flatMap(w => w.items.filter(i => i.kind === 'button'));
    if (buttons.length && random.next() < 0.4) {
        const [x, y, w, h] = random.pick(buttons).rect;
        return at(x + w / 2, y + h / 2);
    }
    if (roll < 0.3 && seen.cellRects && seen.cellRects.length) {
        const [x, y, w, h] = random.pick(seen.cellRects);
        return at(x + random.next() * w, y + random.next() * h);
    }
    if (roll < 0.42)
        return at(random.next() * page.width, random.next() * page.height);
    if (roll < 0.55 && items.length) {
        const [x, y, w, h] = random.pick(items).rect;
        return at(x + w / 2, y + h / 2);
    }
    if (roll < 0.7) {
        const key = random.pick(KEYS);
        log.push(`key ${key}`);
        return page.key(key);
    }
    if (roll < 0.76) {
        const text = random.pick(TEXTS);
        log.push(`text ${JSON.stringify(text)}`);
        return touch ? page.insertText(text) : page.type(text);
    }
    if (roll < 0.8) {
        const [x, y] = [random.next() * page.width, random.next() * page.height];
        log.push(`right click ${Math.round(x)},${Math.round(y)}`);
        return page.click(x, y, 'right');
    }
    if (roll < 0.83 && touch) {
        const edits = items.filter(i => i.kind === 'edit');
        const [x, y, w, h] = edits.length ? random.pick(edits).rect
                                          : [0, 0, page.width, page.height];
        log.push(`long press ${Math.round(x + w / 2)},${Math.round(y + h / 2)}`);
        return page.longPress(x + w / 2, y + h / 2);
    }
    if (roll < 0.89) {
        const [width, height] = roll < 0.87 ? random.pick(PAGES) : [page.height, page.width];
        log.push(`page ${width} x ${height}`);
        await page.resize(width, height);
        // The page tells the program of its new size as it lays itself out, before it draws.
        return page.evaluate('new Promise(drawn => requestAnimationFrame(() => ' +
                             'requestAnimationFrame(() => drawn(0))))');
    }
    // The menu's commands, now and then: a new game, the settings; rarely the blog's page or
    // the end of the program.
    const commands = seen.main ? seen.main.items.filter(i => i.kind === 'command') : [];
    const name = roll < 0.915 ? '开始' : roll < 0.94 ? '设置' : roll < 0.945 ? '我的博客'
               : roll < 0.947 ? '退出' : null;
    const command = commands.find(i => i.text === name);
    if (command) {
        const [x, y, w, h] = command.rect;
        return at(x + w / 2, y + h / 2);
    }
    if (seen.cellRects && seen.cellRects.length) {
        const [x, y, w, h] = random.pick(seen.cellRects);
        return at(x + w / 2, y + h / 2);
    }
    return undefined;
}

async function main() {
    const [engine, build, seconds = '120', seedText] = process.argv.slice(2);
    if (!engine || !build) {
        console.error('usage: monkey.js ENGINE BUILD_DIR [SECONDS] [SEED]');
        process.exit(2);
    }
    const seed = seedText ? Number(seedText) : Date.now() % 1000000;
    const random = generator(seed);
    const server = await serve(build);
    const browsers = new Browsers(engine);
    const counts = {events: 0, games: 1, moves: 0, wins: 0, runs: 1};
    const failures = [];
    const deadline = Date.now() + Number(seconds) * 1000;
    const page = await browsers.page({width: 390, height: 844, ratio: 3,
                                      touch: browsers.hasTouch()});
    await page.go(server.address + 'FiveGame.html');
    await page.waitFor("typeof pageAccessible == 'function'", 60, 'the game to start');
    let rules = new Rules();
    let seen = await observe(page);
    let said = 0;
    // The last events, told with a failure.
    const log = [];
    try {
        while (Date.now() < deadline && failures.length < 5) {
            try {
                if (seen.ended) {
                    // Ended by its exit command: started again as a player would.
                    const again = await page.evaluate(
                        "(() => { const b = document.getElementById('again'); if (b.hidden) " +
                        'return null; const r = b.getBoundingClientRect(); ' +
                        'return [r.x + r.width / 2, r.y + r.height / 2]; })()');
                    if (again) {
                        await page.click(...again);
                        await page.waitFor("typeof pageAccessible == 'function'", 60,
                                           'the game to start again');
                        counts.runs++;
                        counts.games++;
                        rules = new Rules();
                    }
                } else {
                    log.push(`[${page.width}x${page.height}: ` +
                             `${(seen.windows || []).map(w => w.title || w.kind).join(", ")}]`);
                    await act(page, random, seen, log);
                }
                counts.events++;
                if (log.length > 100)
                    log.splice(0, log.length - 20);
                // The program answers an event before the browser hands it the next one; a
                // frame later it has drawn.
                await sleep(20);
                // A page 我的博客 opened is closed, as a player would, before anything else.
                if ((await page.others()).length)
                    await page.closeOthers();
                const now = await observe(page);
                check(rules, seen, now, counts, page);
                seen = now;
                const messages = (await page.messages()).filter(
                    m => ['error', 'exception', 'assert', 'warning', 'warn'].includes(m[0]));
                if (messages.length > said) {
                    said = messages.length;
                    throw new Failure(`the console: ${JSON.stringify(messages.slice(-3))}`);
                }
                if (await page.evaluate("document.getElementById('message').textContent" +
                                        ".startsWith('程序出错')"))
                    throw new Failure('the program aborted');
            } catch (failure) {
                failures.push(String(failure.message || failure));
                console.log(`FAILED after ${counts.events} events: ${failure.message}\n` +
                            `  the last events: ${log.slice(-16).join('; ')}`);
                try {
                    (await page.screenshot()).save(path.join(build,
                        `monkey-${engine}-${failures.length}.png`));
                } catch (e) {
                    // no picture
                }
                // Played on from what shows, whatever it was.
                try {
                    seen = await observe(page);
                    rules.resync(seen.stones || new Map(), false);
                } catch (e) {
                    failures.push(`the page stopped answering: ${e.message}`);
                    break;
                }
            }
        }
    } finally {
        await browsers.close();
        server.stop();
    }
    console.log(`${engine}, seed ${seed}, ${seconds} s: ${counts.events} events, ` +
                `${counts.runs} runs, ${counts.games} games, ${counts.moves} moves, ` +
                `${counts.wins} wins, ${failures.length} failures`);
    process.exit(failures.length ? 1 : 0);
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});

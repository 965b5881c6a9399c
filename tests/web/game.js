'use strict';
// The game's page in a browser's tab, as the browser test sees it: the windows as the page's
// window system tells them (pageWindows()), the board read from the page's pixels.

const {sleep} = require('./engines');

const RED = [255, 0, 0], BLACK = [0, 0, 0], YELLOW = [255, 255, 0];
const WHITE = [255, 255, 255], GREEN = [0, 255, 0];
// The main window's client area below its menu, and the board's geometry, in its own pixels.
const CLIENT = [726, 582];
const MARGIN = 20, CELL = 30;

class Failure extends Error {}

function check(condition, what) {
    if (!condition)
        throw new Failure(what);
}

function same(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}

class Game {
    constructor(page) {
        this.page = page;
    }

    static async open(page, address) {
        const game = new Game(page);
        await page.go(address + 'FiveGame.html');
        await page.waitFor("document.title == 'Form1' && typeof pageWindows == 'function'", 60,
                           'the main window to show');
        await game.refresh();
        const menu = game.main.items.filter(i => i.kind === 'command').map(i => i.text);
        check(same(menu, ['设置', '开始', '退出', '我的博客']), `the menu's commands: ${menu}`);
        return game;
    }

    // Reads the main window's place again (after the page changed size).
    async refresh() {
        this.main = await this.window('Form1');
        const command = this.main.items.find(i => i.kind === 'command');
        this.menuBottom = command.rect[1] + command.rect[3];
    }

    windows() {
        return this.page.evaluate('pageWindows()');
    }

    window(title, seconds = 10) {
        return this.page.waitFor(`pageWindows().find(w => w.title == ${JSON.stringify(title)})`,
                                 seconds, `a window titled ${title}`);
    }

    gone(title, seconds = 10) {
        return this.page.waitFor(
            `!pageWindows().some(w => w.title == ${JSON.stringify(title)})`, seconds,
            `the window titled ${title} to close`);
    }

    static item(window, text, kind) {
        const found = window.items.find(i => i.text === text && (!kind || i.kind === kind));
        if (!found)
            throw new Failure(`no ${JSON.stringify(text)} in the window ${window.title}: ` +
                              JSON.stringify(window.items));
        return found;
    }

    item(window, text, kind) {
        return Game.item(window, text, kind);
    }

    static middle(item) {
        const [x, y, w, h] = item.rect;
        return [x + w / 2, y + h / 2];
    }

    // A click, or a tap on a touch screen.
    async at(x, y) {
        if (this.page.touch)
            await this.page.tap(x, y);
        else
            await this.page.click(x, y);
    }

    press(item) {
        return this.at(...Game.middle(item));
    }

    // Clicks the item within one task of the page, and gives the windows as they are once the
    // program has given control back, before the browser has run any of its timers: what a key
    // typed at once would meet, for the browser hands over input before timers.
    async pressBeforeTimers(item) {
        const [x, y] = Game.middle(item);
        // The mouse's own pointer, which the program captures while a button is down: each
        // engine numbers it its own way.
        await this.page.evaluate(`window.testMouse = new Promise(found =>
            document.getElementById('screen').addEventListener('pointermove',
                e => found(e.pointerId), {once: true})), 0`);
        await this.page.move(x + 1, y);
        await this.page.move(x, y);
        return this.page.evaluate(`testMouse.then(pointerId => {
            const canvas = document.getElementById('screen');
            for (const [type, buttons] of [['pointerdown', 1], ['pointerup', 0]])
                canvas.dispatchEvent(new PointerEvent(type, {bubbles: true, cancelable: true,
                    pointerId, pointerType: 'mouse', isPrimary: true, button: 0, buttons,
                    clientX: ${x}, clientY: ${y}}));
            // The loops' stacks are put back in microtasks.
            let after = Promise.resolve();
            for (let i = 0; i < 8; i++)
                after = after.then(() => 0);
            return after.then(() => pageWindows());
        })`);
    }

    async status() {
        const labels = (await this.window('Form1')).items.filter(i => i.kind === 'label');
        return labels[1].text;
    }

    // CSS pixels to the main window's own.
    scale() {
        return this.main.frame[2] / CLIENT[0];
    }

    cell(column, row) {
        const s = this.scale();
        return [this.main.client[0] + (MARGIN + CELL * column + CELL / 2) * s,
                this.menuBottom + (MARGIN + CELL * row + CELL / 2) * s];
    }

    play(column, row) {
        return this.at(...this.cell(column, row));
    }

    async shot() {
        return new Shot(await this.page.screenshot(), this.page.ratio);
    }

    async stone(column, row, shot) {
        return (shot || await this.shot()).at(...this.cell(column, row));
    }

    async waitStone(column, row, colour, what, seconds = 5) {
        const deadline = Date.now() + seconds * 1000;
        for (;;) {
            const seen = await this.stone(column, row);
            if (same(seen, colour))
                return;
            if (Date.now() > deadline)
                throw new Failure(`${what}: cell (${column}, ${row}) shows ${seen}, not ${colour}`);
            await sleep(50);
        }
    }

    // The grid's columns and rows, counted from its lines of that colour on the board.
    async grid(colour, shot) {
        shot = shot || await this.shot();
        const s = this.scale();
        const left = this.main.client[0] + MARGIN * s, top = this.menuBottom + MARGIN * s;
        // Along a row and a column just inside the grid's first cells.
        const rowY = top + 5 * s, columnX = left + 5 * s;
        const across = shot.runs(colour, left - 2 * s, rowY, this.main.client[0] + CLIENT[0] * s,
                                 rowY);
        const down = shot.runs(colour, columnX, top - 2 * s, columnX,
                               this.main.client[1] + this.main.client[3] - MARGIN * s);
        return [across - 1, down - 1];
    }

    async waitGrid(colour, expected, seconds = 10) {
        const deadline = Date.now() + seconds * 1000;
        let seen;
        while (!same(seen = await this.grid(colour), expected) && Date.now() < deadline)
            await sleep(100);
        return seen;
    }

    // The keyboard, once the page has it: a key the page receives before anything on it has
    // been pressed goes to the page, which gives it to the program.
    key(name) {
        return this.page.key(name);
    }
}

// A screenshot, addressed in CSS pixels.
class Shot {
    constructor(picture, ratio) {
        this.picture = picture;
        this.ratio = ratio;
    }

    at(x, y) {
        return this.picture.pixel(x * this.ratio, y * this.ratio);
    }

    // How many separate runs of the colour a straight line from one point to the other crosses.
    runs(colour, x0, y0, x1, y1) {
        const r = this.ratio;
        const steps = Math.floor(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) * r);
        let count = 0, inside = false;
        for (let i = 0; i <= steps; i++) {
            const x = x0 * r + (x1 - x0) * r * i / steps, y = y0 * r + (y1 - y0) * r * i / steps;
            const now = same(this.picture.pixel(x, y), colour);
            count += now && !inside ? 1 : 0;
            inside = now;
        }
        return count;
    }

    // The rectangle's pixels, in grey levels, row by row.
    grey(rect) {
        const [x, y, w, h] = rect.map(v => v * this.ratio);
        return this.picture.grey(x, y, w, h);
    }
}

module.exports = {Game, Shot, Failure, check, same, RED, BLACK, YELLOW, WHITE, GREEN, CLIENT};

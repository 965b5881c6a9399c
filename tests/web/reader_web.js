#!/usr/bin/env node
'use strict';
// What a browser's screen reader is given of the game: Chromium's own accessibility tree, as
// its DevTools protocol gives it (Accessibility.getFullAXTree), read after each step of a game
// played by keyboard, by a reader's actions on the elements and by the mouse: the roles and
// names, the focused node, the live region's text; and at a phone's size each cell's element
// over its cell, so that a touch reader exploring under a finger finds it. A failed step saves
// the page as BUILD_DIR/reader_web-STEP.png.
//
// Usage: reader_web.js BUILD_DIR [STEP...]   (the steps to run; all of them by default)

const path = require('path');
const {Browsers, sleep} = require('./engines');
const {serve} = require('./server');
const {Game, Failure, check, same} = require('./game');

const DESKTOP = {width: 1280, height: 800};
const PHONE = {width: 390, height: 844, ratio: 3, touch: true};
const ONE = '第一位选手', TWO = '第二位选手';

// Chromium's tree of the page, the nodes a reader is shown (not those it ignores).
class Tree {
    constructor(nodes) {
        this.nodes = nodes.filter(n => !n.ignored);
        this.byId = new Map(nodes.map(n => [n.nodeId, n]));
    }

    static async read(page) {
        const {nodes} = await page.cdp.send('Accessibility.getFullAXTree');
        return new Tree(nodes);
    }

    static role(node) {
        return node.role && node.role.value;
    }

    static named(node) {
        return node.name ? node.name.value : '';
    }

    static property(node, name) {
        const found = (node.properties || []).find(p => p.name === name);
        return found ? found.value.value : undefined;
    }

    all(role, name) {
        return this.nodes.filter(n => Tree.role(n) === role &&
                                      (name === undefined || Tree.named(n) === name));
    }

    one(role, name) {
        const found = this.all(role, name);
        check(found.length === 1, `${found.length} nodes ${role} ${JSON.stringify(name)}, ` +
              `not one; the tree: ${this.outline()}`);
        return found[0];
    }

    // The focused node within the page (the page itself is focused too).
    focused() {
        return this.nodes.filter(n => Tree.property(n, 'focused') &&
                                      Tree.role(n) !== 'RootWebArea');
    }

    // The shown nodes under the node, itself included.
    under(node) {
        const out = [];
        const visit = n => {
            if (!n)
                return;
            if (!n.ignored)
                out.push(n);
            for (const id of n.childIds || [])
                visit(this.byId.get(id));
        };
        visit(node);
        return out;
    }

    // The text of a live region the program speaks through: the second for its messages, the
    // first for the name of what has the focus, told again; as a reader says it, trimmed.
    live(which = 1) {
        const regions = this.nodes.filter(n => Tree.role(n) === 'status' &&
                                               Tree.property(n, 'live') === 'polite');
        check(regions.length === 2, `${regions.length} polite live regions, not two`);
        return this.under(regions[which]).filter(n => Tree.role(n) === 'StaticText')
            .map(Tree.named).join('').trim();
    }

    outline() {
        return JSON.stringify(this.nodes.filter(n => !['generic', 'none', 'InlineTextBox']
            .includes(Tree.role(n))).map(n => `${Tree.role(n)}:${Tree.named(n)}`));
    }
}

// Waits until the tree satisfies the test (which throws a Failure otherwise); gives the tree.
async function awaitTree(page, test, seconds = 5) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const tree = await Tree.read(page);
        try {
            test(tree);
            return tree;
        } catch (error) {
            if (!(error instanceof Failure) || Date.now() > deadline)
                throw error;
        }
        await sleep(50);
    }
}

// The focused node, by its role and name, and the live region's text, if given.
function expect(role, name, live) {
    return tree => {
        const focused = tree.focused();
        check(focused.length === 1 && Tree.role(focused[0]) === role &&
              Tree.named(focused[0]) === name,
              `the focus is on ${JSON.stringify(focused.map(n => [Tree.role(n), Tree.named(n)]))}` +
              `, not ${role} ${JSON.stringify(name)}`);
        if (live !== undefined)
            check(tree.live() === live, `the live region says ${JSON.stringify(tree.live())}, ` +
                  `not ${JSON.stringify(live)}`);
    };
}

async function after(game, key, role, name, live) {
    await game.key(key);
    return awaitTree(game.page, expect(role, name, live));
}

// A reader's action on the element of that role and name: the browser gives it a click.
async function readerPress(page, role, name) {
    const node = (await awaitTree(page, tree => tree.one(role, name))).one(role, name);
    const {object} = await page.cdp.send('DOM.resolveNode', {backendNodeId: node.backendDOMNodeId});
    await page.cdp.send('Runtime.callFunctionOn', {objectId: object.objectId,
                                                   functionDeclaration: 'function() { this.click(); }'});
}

// A reader's new text for an edit box, as a reader's "set value" gives it: the value and an
// input event.
async function readerSetText(page, name, text) {
    const node = (await awaitTree(page, tree => tree.one('textbox', name))).one('textbox', name);
    const {object} = await page.cdp.send('DOM.resolveNode', {backendNodeId: node.backendDOMNodeId});
    await page.cdp.send('Runtime.callFunctionOn', {
        objectId: object.objectId, arguments: [{value: text}],
        functionDeclaration: `function(text) { this.value = text;
            this.dispatchEvent(new InputEvent('input', {bubbles: true,
                inputType: 'insertReplacementText', data: text})); }`});
}

// A reader that moves its focus onto the element itself, as a reader takes its user into an
// edit box to type.
async function readerFocus(page, role, name) {
    const node = (await awaitTree(page, tree => tree.one(role, name))).one(role, name);
    await page.cdp.send('DOM.focus', {backendNodeId: node.backendDOMNodeId});
}

function cellNames(tree) {
    return tree.all('gridcell').map(Tree.named);
}

function boardCells(columns, rows, filled = {}) {
    const names = [];
    for (let r = 1; r <= rows; r++)
        for (let c = 1; c <= columns; c++)
            names.push(`第${c}列第${r}行，${filled[`${c},${r}`] || '空'}`);
    return names;
}

async function testStart(game) {
    const tree = await awaitTree(game.page, expect('gridcell', '第3列第3行，空', `请${ONE}出棋`));
    tree.one('application', '');
    tree.one('group', 'Form1');
    const bar = tree.one('menubar', '');
    check(same(tree.under(bar).filter(n => Tree.role(n) === 'menuitem').map(Tree.named),
               ['设置', '开始', '退出', '我的博客']), `the menu: ${tree.outline()}`);
    const board = tree.one('grid', '棋盘');
    check(board.description && board.description.value === '5列 × 5行',
          `the board's description: ${JSON.stringify(board.description)}`);
    check(tree.under(board).filter(n => Tree.role(n) === 'row').length === 5,
          `the board's rows: ${tree.outline()}`);
    check(same(cellNames(tree), boardCells(5, 5)), `the board's cells: ${cellNames(tree)}`);
    // The status panel's texts, the second empty at start.
    tree.one('StaticText', '状态:');
}

async function testKeys(game) {
    // The edge, and back.
    for (const [key, name] of [['Right', '第4列第3行，空'], ['Right', '第5列第3行，空'],
                               ['Home', '第1列第3行，空'], ['End', '第5列第3行，空'],
                               ['Home', '第1列第3行，空']])
        await after(game, key, 'gridcell', name);
    // At the edge the cell keeps its node and the focus, and its name is told again.
    const before = (await Tree.read(game.page)).focused()[0].backendDOMNodeId;
    await game.key('Left');
    await awaitTree(game.page, tree => {
        expect('gridcell', '第1列第3行，空')(tree);
        check(tree.focused()[0].backendDOMNodeId === before, 'Left at the edge moved the focus');
        check(tree.live(0) === '第1列第3行，空', `told again: ${JSON.stringify(tree.live(0))}`);
    });
    const told = await after(game, 'Space', 'gridcell', `第1列第3行，${ONE}`, `请${TWO}出棋`);
    check(told.live(0) === `第1列第3行，${ONE}`, `told again: ${JSON.stringify(told.live(0))}`);
    await after(game, 'Space', 'gridcell', `第1列第3行，${ONE}`, `${TWO}出棋错误,请重新出棋`);
    await after(game, 'Up', 'gridcell', '第1列第2行，空');
    await after(game, 'Space', 'gridcell', `第1列第2行，${TWO}`, `请${ONE}出棋`);
    // An element that has gone stays a moment (platform/web/PageReader.js).
    await awaitTree(game.page, tree => check(
        same(cellNames(tree), boardCells(5, 5, {'1,3': ONE, '1,2': TWO})),
        `the cells: ${cellNames(tree)}`));
}

async function testReaderPressCell(game) {
    // A reader's press on a cell plays it, wherever the cursor is.
    await readerPress(game.page, 'gridcell', '第4列第5行，空');
    await awaitTree(game.page, tree => {
        check(tree.all('gridcell', `第4列第5行，${ONE}`).length === 1,
              `the pressed cell: ${cellNames(tree)}`);
        check(tree.live() === `请${TWO}出棋`, `the live region: ${tree.live()}`);
    });
}

async function testMenu(game) {
    await after(game, 'F10', 'menuitem', '设置');
    await after(game, 'Right', 'menuitem', '开始');
    await after(game, 'Right', 'menuitem', '退出');
    await after(game, 'Escape', 'gridcell', `第4列第5行，${ONE}`);
    // 开始 by a reader's press: the board cleared.
    await readerPress(game.page, 'menuitem', '开始');
    await awaitTree(game.page, tree => check(same(cellNames(tree), boardCells(5, 5)),
                                             `the cells after 开始: ${cellNames(tree)}`));
}

async function testWin(game) {
    // Whoever opens after 开始 plays row 1 and wins, the other plays row 2; by the mouse.
    const status = await game.status();
    const opener = status.includes(ONE) ? ONE : TWO, other = opener === ONE ? TWO : ONE;
    const moves = [[0, 0], [0, 1], [1, 0], [1, 1], [2, 0], [2, 1], [3, 0], [3, 1], [4, 0]];
    for (const [i, [c, r]] of moves.entries()) {
        await game.play(c, r);
        if (i < moves.length - 1)
            await awaitTree(game.page, tree => check(
                tree.all('gridcell', `第${c + 1}列第${r + 1}行，${i % 2 ? other : opener}`)
                    .length === 1, `move ${i + 1}: ${cellNames(tree)}`));
    }
    // The winning stone in the live region, then the box with the focus.
    const tree = await awaitTree(game.page, expect('button', '确定', `第5列第1行，${opener}`));
    const box = tree.one('alertdialog', 'Fivegame');
    check(box.description && box.description.value === `${opener}赢了`,
          `the box's description: ${JSON.stringify(box.description)}`);
    check(tree.under(box).some(n => Tree.property(n, 'focused')),
          "the focus is not in the winner's box");
    check(Tree.property(box, 'modal') === true, "the winner's box is not modal");
    await after(game, 'Enter', 'gridcell', `第5列第1行，${opener}`, `请${other}出棋`);
    await awaitTree(game.page, tree => check(tree.all('alertdialog').length === 0,
                                             'the box stayed'));
}

async function testSettings(game) {
    await game.key('F10');
    let tree = await after(game, 'Enter', 'textbox', '列数');
    const dialog = tree.one('dialog', 'Setting');
    check(Tree.property(dialog, 'modal') === true, 'the settings dialog is not modal');
    const inside = tree.under(dialog);
    const texts = inside.filter(n => Tree.role(n) === 'StaticText').map(Tree.named);
    for (const text of ['大小:', 'X'])
        check(texts.includes(text), `no ${text} in the dialog: ${texts}`);
    const boxes = inside.filter(n => Tree.role(n) === 'textbox');
    check(same(boxes.map(n => [Tree.named(n), n.value && n.value.value]),
               [['列数', '5'], ['行数', '5']]), `the size boxes: ${tree.outline()}`);
    const buttons = inside.filter(n => Tree.role(n) === 'button').map(Tree.named);
    for (const button of ['线条颜色，#ff0000', '确定'])
        check(buttons.includes(button), `no button ${button} in the dialog: ${buttons}`);
    await after(game, 'Tab', 'textbox', '行数');
    await after(game, 'Tab', 'button', '确定');
    // A swatch pressed by a reader: the chooser, its colour grids' cells by colour.
    await readerPress(game.page, 'button', '线条颜色，#ff0000');
    tree = await awaitTree(game.page, tree => {
        tree.one('dialog', '选择颜色');
        check(tree.focused().length === 1 && Tree.role(tree.focused()[0]) === 'gridcell',
              `the chooser's focus: ${JSON.stringify(tree.focused().map(Tree.named))}`);
    });
    check(tree.all('gridcell').some(n => Tree.named(n) === '#ffffff'),
          `no #ffffff among the chooser's cells: ${cellNames(tree)}`);
    check(tree.all('dialog').length === 2, 'the settings dialog went with the chooser over it');
    await game.key('Escape');
    await awaitTree(game.page, tree => check(tree.all('dialog', '选择颜色').length === 0,
                                             'the chooser stayed'));
    // The range error: a reader's text in a size box, its box and its button.
    await readerSetText(game.page, '列数', '-1');
    await game.page.waitFor("pageWindows().find(w => w.title == 'Setting')" +
                            ".items.filter(i => i.kind == 'edit')[0].text == '-1'", 5,
                            "the reader's text in the program's box");
    await readerPress(game.page, 'button', '确定');
    tree = await awaitTree(game.page, tree => {
        check(tree.all('alertdialog', 'Fivegame').length === 1, 'no range error box');
        expect('button', '确定')(tree);
    });
    const error = tree.one('alertdialog', 'Fivegame');
    check(tree.under(error).some(n => Tree.property(n, 'focused')),
          "the focus is not in the range error's box");
    check(error.description && error.description.value === 'Range check error.',
          `the error box's description: ${JSON.stringify(error.description)}`);
    await game.key('Enter');
    await awaitTree(game.page, tree => {
        check(tree.all('alertdialog').length === 0, "the range error's box stayed");
        expect('button', '确定')(tree);
    });
    // A new size: the board's cells and description follow.
    await readerSetText(game.page, '列数', '8');
    // The other box by its user's typing, once the reader has moved there: the program's focus
    // follows the reader's, and the keys go where the reader is.
    await readerFocus(game.page, 'textbox', '行数');
    await game.page.waitFor("pageAccessible().find(w => w.title == 'Setting').objects" +
                            ".some(o => o.name == '行数' && o.focused)", 5,
                            "the program's focus on the box the reader moved to");
    await game.key('Control+a');
    await game.page.type('6');
    await game.page.waitFor("pageWindows().find(w => w.title == 'Setting')" +
                            ".items.filter(i => i.kind == 'edit')[1].text == '6'", 5,
                            "the text typed in the program's box");
    await awaitTree(game.page, expect('textbox', '行数'));
    await readerPress(game.page, 'button', '确定');
    tree = await awaitTree(game.page, tree => {
        check(tree.all('dialog').length === 0, 'the dialog stayed');
        const board = tree.one('grid', '棋盘');
        check(board.description && board.description.value === '8列 × 6行',
              `the board's description: ${JSON.stringify(board.description)}`);
        // The cursor stays where it was, on the last stone.
        const focused = tree.focused();
        check(focused.length === 1 && Tree.role(focused[0]) === 'gridcell' &&
              Tree.named(focused[0]).startsWith('第5列第1行，'),
              `the focus after the new size: ${JSON.stringify(focused.map(Tree.named))}`);
        // The stones stay; the new columns and row are empty.
        const cells = cellNames(tree);
        const fresh = cells.filter(name => /^第[678]列|第6行/.test(name));
        check(cells.length === 48 && fresh.length === 48 - 25 &&
              fresh.every(n => n.endsWith('，空')), `the cells at 8 x 6: ${cells}`);
    });
}

// Each cell's element over its cell at a phone's size, where the page is scaled down: a touch
// reader explores by where the elements lie.
async function testPhoneBounds(browsers, address) {
    const page = await browsers.page(PHONE);
    const game = await Game.open(page, address);
    const tree = await awaitTree(page, expect('gridcell', '第3列第3行，空'));
    const scale = game.scale();
    check(scale < 0.6, `the page is not scaled down at 390 x 844: ${scale}`);
    const cells = tree.all('gridcell');
    check(cells.length === 25, `${cells.length} cells at the phone's size`);
    for (const node of cells) {
        const [, c, r] = /^第(\d+)列第(\d+)行/.exec(Tree.named(node)).map(Number);
        const {model} = await page.cdp.send('DOM.getBoxModel', {backendNodeId: node.backendDOMNodeId});
        const q = model.border;
        const [left, top, right, bottom] = [q[0], q[1], q[4], q[5]];
        const [x, y] = game.cell(c - 1, r - 1);
        const side = 30 * scale;
        check(Math.abs((left + right) / 2 - x) <= 1 && Math.abs((top + bottom) / 2 - y) <= 1 &&
              Math.abs(right - left - side) <= 1 && Math.abs(bottom - top - side) <= 1,
              `the cell (${c}, ${r}) lies at ${[left, top, right, bottom]}, its square ` +
              `${side} wide around (${x}, ${y})`);
    }
    // The sighted player's tap still reaches the board through them.
    await game.play(1, 1);
    await awaitTree(page, tree => check(tree.all('gridcell', `第2列第2行，${ONE}`).length === 1,
                                        `the tapped cell: ${cellNames(tree)}`));
    await page.close();
}

async function main() {
    const [build, ...only] = process.argv.slice(2);
    if (!build) {
        console.error('usage: reader_web.js BUILD_DIR [STEP...]');
        process.exit(2);
    }
    const server = await serve(path.resolve(build));
    const browsers = new Browsers('chromium');
    const failures = [];
    let ran = 0;
    try {
        const page = await browsers.page(DESKTOP);
        const game = await Game.open(page, server.address);
        const steps = [
            ['start', () => testStart(game), true],
            ['keys', () => testKeys(game), true],
            ['reader presses a cell', () => testReaderPressCell(game)],
            ['menu', () => testMenu(game), true],
            ['win', () => testWin(game), true],
            ['settings', () => testSettings(game)],
            ['phone bounds', () => testPhoneBounds(browsers, server.address)],
        ];
        for (const [name, step, stops] of steps) {
            if (only.length && !only.includes(name))
                continue;
            ran++;
            try {
                await step();
                console.log(`ok: ${name}`);
            } catch (failure) {
                failures.push(name);
                console.log(`FAILED: ${name}: ${failure.stack || failure}`);
                const file = path.join(build, `reader_web-${name.replace(/ /g, '_')}.png`);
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
    console.log(`${ran - failures.length} passed, ${failures.length} failed`);
    process.exit(failures.length ? 1 : 0);
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});

'use strict';
// The game's rules written plainly, as the browser's random-input run checks every move with
// them (the desktop tests' oracles/RulesModel.h, for what the page shows): whose turn it is, the
// stones, five in a line, and the status texts.

const SIDES = ['第一位选手', '第二位选手'];

// A cell's name as screen readers are told it: "第3列第2行，第一位选手" (column, row, content).
const CELL = /^第(\d+)列第(\d+)行，(.*)$/;

function readCell(name) {
    const m = CELL.exec(name);
    if (!m)
        return null;
    const side = SIDES.indexOf(m[3]);
    return {x: Number(m[1]) - 1, y: Number(m[2]) - 1, side: side >= 0 ? side : null};
}

class Rules {
    constructor() {
        // The side that made the last move: player two, so that player one opens.
        this.lastMover = 1;
        this.stones = new Map();
        this.won = false;
    }

    static key(x, y) {
        return `${x},${y}`;
    }

    sideToMove() {
        return 1 - this.lastMover;
    }

    prompt() {
        return `请${SIDES[this.sideToMove()]}出棋`;
    }

    refusal() {
        return `${SIDES[this.sideToMove()]}出棋错误,请重新出棋`;
    }

    winner(side) {
        return `${SIDES[side]}赢了`;
    }

    // Five or more of the side's stones in a line through (x, y).
    fiveThrough(x, y, side) {
        for (const [dx, dy] of [[1, 0], [0, 1], [1, 1], [1, -1]]) {
            let run = 1;
            for (const sign of [1, -1])
                for (let k = 1; k < 5 && this.stones.get(Rules.key(x + sign * k * dx,
                                                                   y + sign * k * dy)) === side;
                     k++)
                    run++;
            if (run >= 5)
                return true;
        }
        return false;
    }

    // The move a new stone of that side at (x, y) is: what is wrong with it, or null. The
    // stone is then on the board, and the turn passed.
    move(x, y, side) {
        if (this.won)
            return 'a stone was played after the game was won';
        if (side !== this.sideToMove())
            return `${SIDES[side]} played, but it was ${SIDES[this.sideToMove()]}'s turn`;
        this.stones.set(Rules.key(x, y), side);
        this.lastMover = side;
        this.won = this.fiveThrough(x, y, side);
        return null;
    }

    // The board as it shows now, after a change the rules do not make (a new game, a new
    // size): the stones are taken as they are; the turn stays.
    resync(stones, cleared) {
        this.stones = stones;
        if (cleared)
            this.won = false;
    }
}

module.exports = {Rules, readCell, SIDES};

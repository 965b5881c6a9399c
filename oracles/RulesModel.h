#pragma once
// The board's rules written plainly, as the oracle the tests and the fuzzer compare the board
// with: stones in a map, sizes as the properties hold them, and for each operation the log
// entries a LoggingBoard must write.

#include "LoggingBoard.h"

#include <QStringList>

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

struct TRulesModel {
    using Pixel = std::int64_t;

    Pixel Columns = 5, Rows = 5, CellWidth = 30, HDistance = 20, VDistance = 20;
    TLastPlayer LastPlayer = LpP2;
    std::map<std::pair<Pixel, Pixel>, std::uint8_t> Stones;
    // What a success handler does to the turn: nothing, or hand it to this side.
    std::optional<TLastPlayer> SuccessHandsTurnTo;

    // While a size is negative no cell is addressable; otherwise the cells match the sizes.
    bool Exists(Pixel x, Pixel y) const {
        return Columns >= 0 && Rows >= 0 && x >= 0 && y >= 0 && x < Columns && y < Rows;
    }
    std::uint8_t At(Pixel x, Pixel y) const {
        const auto found = Stones.find({x, y});
        return found == Stones.end() ? 0 : found->second;
    }
    // What the board's Cell(x, y) reads.
    std::uint8_t Reads(Pixel x, Pixel y) const { return Exists(x, y) ? At(x, y) : 0; }

    // Does some window of five cells along one of the four lines through (x, y) hold v in
    // every cell, (x, y) counting as v?
    bool FiveThrough(Pixel x, Pixel y, std::uint8_t v) const {
        static constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto &d : Directions)
            for (int start = -4; start <= 0; ++start) {
                bool all = true;
                for (int k = start; k < start + 5 && all; ++k) {
                    const Pixel cx = x + k * d[0], cy = y + k * d[1];
                    all = k == 0 || (Exists(cx, cy) && At(cx, cy) == v);
                }
                if (all)
                    return true;
            }
        return false;
    }

    // A placement through AddP1Chessman or AddP2Chessman: whether it is accepted.
    bool Place(Pixel x, Pixel y, std::uint8_t value) {
        if (!Exists(x, y) || At(x, y) != 0)
            return false;
        Stones[{x, y}] = value;
        return true;
    }

    // One move at cell (x, y): the log it writes.
    QStringList Move(Pixel x, Pixel y) {
        const TLastPlayer mover = LastPlayer == LpP2 ? LpP1 : LpP2;
        if (!Place(x, y, static_cast<std::uint8_t>(mover + 1)))
            return {EventEntry("error", LastPlayer)};
        LastPlayer = mover;
        QStringList log{QStringLiteral("repaint"), EventEntry("success", LastPlayer)};
        if (SuccessHandsTurnTo)
            LastPlayer = *SuccessHandsTurnTo;
        if (FiveThrough(x, y, static_cast<std::uint8_t>(LastPlayer + 1)))
            log << EventEntry("win", LastPlayer);
        return log;
    }

    // A left press at (x, y) of the board's pixels: the log it writes. The far edges of the
    // grid belong to it; an inner line belongs to the cell right of or below it.
    QStringList Press(Pixel x, Pixel y) {
        const Pixel h = HDistance, v = VDistance, w = CellWidth;
        if (x < h || x > h + Columns * w || y < v || y > v + Rows * w || w == 0)
            return {};
        return Move((x - h) / w, (y - v) / w);
    }

    struct TResize {
        bool Throws;
        QStringList Log;
    };
    // A write of Rows (rows true) or Columns: a negative value is stored and refused; a valid
    // one resizes the cells once both sizes are valid.
    TResize Resize(bool rows, std::int32_t value) {
        Pixel &field = rows ? Rows : Columns;
        if (value == field)
            return {false, {}};
        field = value;
        if (value < 0)
            return {true, {}};
        if (Columns >= 0 && Rows >= 0)
            for (auto stone = Stones.begin(); stone != Stones.end();)
                stone = stone->first.first >= Columns || stone->first.second >= Rows
                            ? Stones.erase(stone)
                            : std::next(stone);
        return {false, {QStringLiteral("repaint")}};
    }

    // "开始": every addressable cell empties; the turn stays.
    QStringList ReStart() {
        if (Columns >= 0 && Rows >= 0)
            Stones.clear();
        return {QStringLiteral("repaint")};
    }
};

# A blind player's game by keyboard, as e2e_orca (Orca, on Linux) and e2e_uia (what UI
# Automation gives a Windows screen reader, under Wine) both play it, with what the reader must
# be given after each step, in order: at start the board's name and size, the cursor's cell and
# who opens the game; every arrow, Home and End, at the edge too; every move, the stone and then
# the status, the refusal of a taken cell included; the winning stone, then the box and not the
# status; after the box, the menu, the settings dialog and "开始", the cursor's cell and the
# status again; the menu's commands, the dialog's named size boxes and "确定", its colour
# swatches pressed as buttons and clicked, the chooser named each time, and its colour grids; a
# new size, and the board named again, once.
#
# Sourced after the harnesses, with transcript.sh's functions over the reader's utterances and
#   reader_start               starts the game under $lang, the reader listening
#   reader_press PATH          the reader's "Press" (AT-SPI) or Invoke (UI Automation) on the
#                              element a path finds (atspi_driver.py's paths)
#   reader_await PATH COUNT    waits until the path finds COUNT elements
#   reader_set_text PATH TEXT  the reader replaces an edit box's text
# and $lang set. blind_game plays it; blind_game_end ends the program by "退出".

blind_game() {
    local column click
    # Qt's own texts follow the locale.
    case $lang in
    zh_CN*) ok=确定 chooser=选择颜色 ;;
    *) ok=OK chooser='Select Color' ;;
    esac
    one=第一位选手 two=第二位选手
    # What the status panel says is passed on as a notification; Orca names it as one.
    notice='.*'

    speech_mark
    reader_start
    echo "start: the board named with its size, once, then the cursor's cell and who opens:"
    await_speech 'Form1' '棋盘' '5列 × 5行' '第3列第3行，空' "$notice请${one}出棋"

    echo "the cursor, at the edge too:"
    say_after Right '第4列第3行，空'
    say_after Right '第5列第3行，空'
    say_after Right '第5列第3行，空'
    say_after Home '第1列第3行，空'
    say_after End '第5列第3行，空'
    say_after Home '第1列第3行，空'

    echo "a game by keyboard, with a refused move:"
    say_after space "第1列第3行，$one" "$notice请${two}出棋"
    say_after space "第1列第3行，$one" "$notice${two}出棋错误,请重新出棋"
    say_after Up '第1列第2行，空'
    say_after Up '第1列第1行，空'
    say_after space "第1列第1行，$two" "$notice请${one}出棋"
    # Player one fills row 3, player two row 1.
    for column in 2 3 4; do
        say_after Down "第${column}列第1行|第$((column - 1))列第2行"
        say_after Down "第$((column - 1))列第3行，$one"
        say_after Right "第${column}列第3行，空"
        say_after space "第${column}列第3行，$one" "$notice请${two}出棋"
        say_after Up "第${column}列第2行，空"
        say_after Up "第${column}列第1行，空"
        say_after space "第${column}列第1行，$two" "$notice请${one}出棋"
    done
    say_after Down '第4列第2行，空'
    say_after Down "第4列第3行，$one"
    say_after Right '第5列第3行，空'
    echo "the winning move:"
    say_after space "${notice}第5列第3行，$one" ".*${one}赢了" ".*$ok"
    refute_speech "$notice请${two}出棋"

    echo "the box closed, the board stopped:"
    say_after Return "第5列第3行，$one" "$notice请${two}出棋"
    # A stopped board still reads: the cursor moves, nothing is played.
    say_after Left "第4列第3行，$one"
    say_after space "第4列第3行，$one"

    echo "the menu:"
    say_after F10 '设置'
    say_after Right '开始'
    say_after Right '退出'
    say_after Left '开始'
    say_after Escape "第4列第3行，$one" "$notice请${two}出棋"

    echo "the settings dialog:"
    say_after F10 '设置'
    say_after Return 'Setting' '列数' '5'
    say_after Tab '行数' '5'
    say_after Tab '确定'
    # The swatches take no keyboard focus; a screen reader finds them by name and presses them.
    speech_mark
    reader_press 'dialog:Setting/push button:线条颜色，#ff0000'
    await_speech "$chooser" '#ffffff'
    echo "the chooser:"
    say_after Right '#d6d6d6'
    say_after Down '#ffe7c7'
    say_after Tab '#ffffff'
    say_after Right '#ffffff'
    say_after Escape 'Setting|确定'
    reader_await "dialog:$chooser" 0
    echo "the chooser opened by clicks, named each time:"
    dialog=$(await_window '^Setting$' 10) || fail "no window Setting on the screen"
    for click in 1 2 3; do
        speech_mark
        dialog_click "${dialog_line_colour[@]}"
        await_speech "$chooser" '#'
        say_after Escape 'Setting|确定'
        reader_await "dialog:$chooser" 0
    done
    say_after space "第4列第3行，$one" "$notice请${two}出棋"
    reader_await dialog:Setting 0
    # A browser's Orca names the table the focus comes back into, each time: a harness whose
    # reader does so sets board_named_on_return.
    [ -n "${board_named_on_return:-}" ] || refute_speech '棋盘'

    echo "开始:"
    speech_mark
    xdotool key F10
    await_speech '设置'
    say_after Right '开始'
    say_after Return "第4列第3行，空" "$notice请${two}出棋"

    echo "a new size: the board named again, once:"
    say_after F10 '设置'
    # The dialog's focus is where it was left: on 确定.
    say_after Return 'Setting' '确定'
    reader_set_text 'dialog:Setting/text:列数' 8
    reader_set_text 'dialog:Setting/text:行数' 6
    speech_mark
    reader_press 'dialog:Setting/push button:确定'
    await_speech 'Form1' '棋盘' '8列 × 6行' '第4列第3行，空' "$notice请${two}出棋"
    say_after Right '第5列第3行，空'
    refute_speech '棋盘'
}

blind_game_end() {
    reader_press 'menu item:退出'
    await_exit 退出
    echo "ended by 退出"
}

// The yardstick for the game's start-up time and memory: a bare main window with the game's
// menu captions and status texts (title aside), and nothing else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BareWindow"));
    for (const char *caption : {"设置", "开始", "退出", "我的博客"})
        window.menuBar()->addAction(QString::fromUtf8(caption));

    auto *state = new QLabel(QStringLiteral("状态:"));
    state->setFixedWidth(50);
    window.statusBar()->addWidget(state);
    // The game's second panel is empty until the first move.
    window.statusBar()->addWidget(new QLabel, 1);

    window.setCentralWidget(new QWidget);
    // The same outer size as the game's window: 726 x 582 below the menu bar.
    window.resize(726, 582 + window.menuBar()->sizeHint().height());
    // Shown at that size wherever it runs: show() would fill the page in a browser.
    window.setVisible(true);
    return QApplication::exec();
}

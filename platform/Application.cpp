#include "Application.h"

#include "Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// What the toolkit says while it starts is held back: if it finds no display, one line of
// ours replaces its messages; otherwise they are passed on as they came.
struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

const char *StartingProgram = "";
QtMessageHandler PassOn = nullptr;
std::vector<THeldMessage> Held;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr,
                     "%s: no display to open the game window on. To run it without a screen: "
                     "xvfb-run -a %s\n",
                     StartingProgram, StartingProgram);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg) {
        qInstallMessageHandler(PassOn);
        qt_message_output(type, context, text);
        return;
    }
    Held.push_back({type, context.category != nullptr ? context.category : "", text});
}

} // namespace

TApplication::TApplication(int &argc, char **argv) {
    StartingProgram = argc > 0 ? argv[0] : "FiveGame";
    PassOn = qInstallMessageHandler(HoldStartupMessage);
    FApplication = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(PassOn);
    for (const THeldMessage &message : std::exchange(Held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.c_str());
        qt_message_output(message.Type, context, message.Text);
    }
}

TApplication::~TApplication() {
    for (auto form = FForms.rbegin(); form != FForms.rend(); ++form)
        delete form->data();
}

int TApplication::Run() {
    if (FMainForm != nullptr)
        FMainForm->show();
    return QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

QString TitleFromFileName(const QString &fileName) {
    QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return TitleFromFileName(QCoreApplication::applicationFilePath());
}

QString ErrorBoxText(const std::exception &error) {
    QString text = dynamic_cast<const std::bad_alloc *>(&error) != nullptr
                       ? QStringLiteral("Out of memory")
                       : QString::fromUtf8(error.what());
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

namespace {

void ShowErrorBox(const QString &text) {
    ShowModalBox(text, biError);
}

} // namespace

void ShowException(const std::exception &error) {
    ShowErrorBox(ErrorBoxText(error));
}

void ShowExceptionLater(const std::exception &error) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns the queued call.
    QTimer::singleShot(0, [text = ErrorBoxText(error)] { ShowErrorBox(text); });
}

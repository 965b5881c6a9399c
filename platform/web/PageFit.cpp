#include "platform/web/PageFit.h"

#include "platform/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Where a frame goes to lie whole on the page: as near where it is as it can, its top left
// corner kept on the page where the frame is larger.
QPoint Inside(const QRect &Page, const QRect &Frame) {
    return {std::max(Page.left(), std::min(Frame.left(), Page.right() + 1 - Frame.width())),
            std::max(Page.top(), std::min(Frame.top(), Page.bottom() + 1 - Frame.height()))};
}

class TPageFit : public QObject {
public:
    explicit TPageFit(QWidget *Form) : QObject(Form), FForm(Form) {
        connect(Form->screen(), &QScreen::geometryChanged, this, &TPageFit::Fit);
        qApp->installEventFilter(this);
    }

    void Fit() {
        QScreen *page = FForm->screen();
        // The page in CSS pixels, the platform's own measure, which no scale changes.
        const QSize css = page->handle()->geometry().size();
        const QSize form = FForm->frameGeometry().size();
        if (css.isEmpty() || form.isEmpty())
            return;
        const qreal scale = std::min({qreal(1), qreal(css.width()) / form.width(),
                                      qreal(css.height()) / form.height()});
        // Every window keeps its place in the program's own pixels; the scale only changes how
        // many of the page's pixels those are.
        std::vector<std::pair<QWidget *, QRect>> shown;
        if (FForm->isVisible())
            shown.emplace_back(FForm, FForm->frameGeometry());
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != FForm && window->isVisible() && window->windowHandle() != nullptr)
                shown.emplace_back(window, window->frameGeometry());
        if (!qFuzzyCompare(QHighDpiScaling::factor(page), scale)) {
            QHighDpiScaling::setScreenFactor(page, scale);
            // The windows keep their places in the program's pixels, which the platform's
            // windows keep in the page's until told anew. Told directly, so that nothing sees
            // a window move: it has not, in the program's pixels.
            for (auto &[window, frame] : shown)
                if (QPlatformWindow *native = window->windowHandle()->handle())
                    native->setGeometry(
                        QHighDpi::toNativeWindowGeometry(window->geometry(), window->windowHandle()));
        }
        const QRect area = page->geometry();
        const QPoint centred = CentredOn(area, form);
        if (!FForm->isVisible()) {
            FForm->move(centred);
            return;
        }
        // The others go with the main form, as they were placed over it. Their decorations
        // are as many of the page's pixels as before, so more of the program's on a smaller
        // page.
        const QPoint moved = centred - shown.front().second.topLeft();
        for (auto &[window, frame] : shown) {
            const QRect decorated = window->windowHandle()->frameGeometry();
            const QPoint to = Inside(area, QRect(frame.topLeft() + moved, decorated.size()));
            if (to != decorated.topLeft())
                MoveFrameTo(window, to, nullptr);
            window->update();
        }
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        // Wherever a window is put (shown again where it was left before the page became
        // smaller, say, or dragged by its title bar), it stays whole on the page.
        if ((Event->type() == QEvent::Move || Event->type() == QEvent::Show) &&
            Watched->isWidgetType() && Watched != FForm) {
            auto *window = static_cast<QWidget *>(Watched);
            if (window->isWindow() && window->isVisible() && window->windowHandle() != nullptr) {
                const QRect frame = window->windowHandle()->frameGeometry();
                const QPoint whole = Inside(window->screen()->geometry(), frame);
                if (whole != frame.topLeft())
                    MoveFrameTo(window, whole, nullptr);
            }
        }
        return false;
    }

private:
    QWidget *FForm;
};

} // namespace

void KeepFittedToPage(QWidget *MainForm) {
    (new TPageFit(MainForm))->Fit();
}

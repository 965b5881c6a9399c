#include "platform/web/PageReader.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The elements themselves are made, placed and focused by the page's side,
// platform/web/PageReader.js; this side tells it what there is, all of it each time.

// clang-format off
EM_JS(void, reader_start, (), {
    Module.pageReader.start();
});

EM_JS(void, reader_apply, (const char *json), {
    Module.pageReader.apply(UTF8ToString(json));
});

EM_JS(void, reader_withdraw, (), {
    Module.pageReader.withdraw();
});
// clang-format on

namespace {

// Bounds on what one telling holds, whatever the program shows.
constexpr int MostDepth = 32;
constexpr int MostObjects = 5000;

// What an object becomes on the page: nothing (with what is inside it), its children alone
// (a pane, a client area), or an element of that tag and role. A name given as the element's
// text rather than as its label: Orca reads a table cell's text but not its label.
struct TShape {
    enum { Skip, Children, Element } Kind = Children;
    const char *Tag = "div";
    const char *Role = "";
    bool NamedByText = false;
    // Whether what is inside it is left out: what a reader takes as one thing.
    bool Leaf = false;
};

TShape ShapeOf(QAccessible::Role Role, const QString &Name) {
    using R = QAccessible::Role;
    switch (Role) {
    // A group in the page's one application (platform/web/PageReader.js), whose name a reader
    // says as the focus comes into it.
    case R::Window:
        return {TShape::Element, "div", "group"};
    case R::Dialog:
        return {TShape::Element, "div", "dialog"};
    case R::AlertMessage:
        return {TShape::Element, "div", "alertdialog"};
    case R::MenuBar:
        return {TShape::Element, "div", "menubar"};
    case R::PopupMenu:
        return {TShape::Element, "div", "menu"};
    case R::MenuItem:
        return {TShape::Element, "div", "menuitem", true, true};
    case R::Table:
        return {TShape::Element, "div", "grid"};
    case R::Cell:
        return {TShape::Element, "div", "gridcell", true, true};
    case R::PushButton:
    case R::ButtonMenu:
    case R::ButtonDropDown:
        return {TShape::Element, "button", "", true, true};
    case R::CheckBox:
        return {TShape::Element, "div", "checkbox", true, true};
    case R::RadioButton:
        return {TShape::Element, "div", "radio", true, true};
    case R::EditableText:
        return {TShape::Element, "input", "", false, true};
    case R::SpinBox:
        return {TShape::Element, "input", "spinbutton", false, true};
    case R::Slider:
        return {TShape::Element, "div", "slider", false, true};
    case R::ComboBox:
        return {TShape::Element, "div", "combobox", false, true};
    case R::List:
        return {TShape::Element, "div", "listbox"};
    case R::ListItem:
        return {TShape::Element, "div", "option", true, true};
    case R::StaticText:
        return {TShape::Element, "div", "", true, true};
    case R::Graphic:
        return {TShape::Element, "div", "img", false, true};
    case R::PageTabList:
        return {TShape::Element, "div", "tablist"};
    case R::PageTab:
        return {TShape::Element, "div", "tab", true, true};
    case R::StatusBar:
    case R::Grouping:
        return Name.isEmpty() ? TShape{} : TShape{TShape::Element, "div", "group"};
    // Told by other means (the live region) or of nothing a reader acts on.
    case R::Notification:
    case R::ScrollBar:
    case R::Separator:
    case R::TitleBar:
    case R::ToolTip:
    case R::Sound:
    case R::Caret:
    case R::Cursor:
    case R::Indicator:
        return {TShape::Skip};
    case R::Client:
    case R::Pane:
    case R::Splitter:
    case R::LayeredPane:
    case R::Border:
    case R::Whitespace:
    case R::ToolBar:
    case R::Application:
        return {};
    default:
        return Name.isEmpty() ? TShape{} : TShape{TShape::Element, "div", "", true, true};
    }
}

// A rectangle in logical pixels of the screen, in the page's CSS pixels.
QJsonArray OnPage(const QRect &Logical) {
    const qreal scale = QHighDpiScaling::factor(QGuiApplication::primaryScreen());
    return {Logical.x() * scale, Logical.y() * scale, Logical.width() * scale,
            Logical.height() * scale};
}

QJsonArray Union(const QJsonArray &Rects) {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const QJsonValue &value : Rects) {
        const QJsonArray r = value.toArray();
        const double x = r[0].toDouble(), y = r[1].toDouble();
        const double w = r[2].toDouble(), h = r[3].toDouble();
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, x + w) : x + w;
        bottom = any ? std::max(bottom, y + h) : y + h;
        any = true;
    }
    return {left, top, right - left, bottom - top};
}

// An element's key: its object's id, but a table's cell's place, which the cell keeps while
// the program makes it anew (docs/accessibility.md, "In a browser").
QString Key(QAccessibleInterface *Object) {
    if (QAccessibleTableCellInterface *cell = Object->tableCellInterface())
        if (QAccessibleInterface *table = cell->table())
            return QStringLiteral("%1c%2,%3")
                .arg(QAccessible::uniqueId(table))
                .arg(cell->rowIndex())
                .arg(cell->columnIndex());
    return QString::number(QAccessible::uniqueId(Object));
}

struct TWalk {
    int Count = 0;
};

void Walk(QAccessibleInterface *Object, QJsonArray &Out, int Depth, TWalk &Walked);

void Children(QAccessibleInterface *Object, QJsonArray &Out, int Depth, TWalk &Walked) {
    for (int i = 0; i < Object->childCount(); ++i)
        Walk(Object->child(i), Out, Depth + 1, Walked);
}

// A grid's cells in rows, as the page's grids have them: from its table interface where it has
// one, else its cells put in rows by where they lie.
QJsonArray Rows(QAccessibleInterface *Table, const QString &TableKey, int Depth, TWalk &Walked) {
    std::vector<QJsonArray> rows;
    if (QAccessibleTableInterface *table = Table->tableInterface()) {
        for (int row = 0; row < table->rowCount() && Walked.Count <= MostObjects; ++row) {
            QJsonArray cells;
            for (int column = 0; column < table->columnCount(); ++column)
                Walk(table->cellAt(row, column), cells, Depth + 2, Walked);
            rows.push_back(cells);
        }
    } else {
        QJsonArray cells;
        Children(Table, cells, Depth + 1, Walked);
        std::map<double, QJsonArray> byTop;
        for (const QJsonValue &cell : cells)
            byTop[cell.toObject()[QStringLiteral("b")].toArray()[1].toDouble()].append(cell);
        for (auto &[top, row] : byTop)
            rows.push_back(row);
    }
    QJsonArray out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.append(QJsonObject{{QStringLiteral("k"), TableKey + QStringLiteral("r%1").arg(i)},
                               {QStringLiteral("r"), QStringLiteral("row")},
                               {QStringLiteral("b"), Union(rows[i])},
                               {QStringLiteral("c"), rows[i]}});
    return out;
}

// The object as an element: its key, the Qt object it stands for, tag, role, name (as its
// text or its label), description, value, states and place, and what is inside it.
void Walk(QAccessibleInterface *Object, QJsonArray &Out, int Depth, TWalk &Walked) {
    if (Object == nullptr || !Object->isValid() || Depth > MostDepth || Walked.Count > MostObjects)
        return;
    const QAccessible::State state = Object->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = Object->role();
    const QString name = Object->text(QAccessible::Name);
    const TShape shape = ShapeOf(role, name);
    if (shape.Kind == TShape::Skip)
        return;
    if (shape.Kind == TShape::Children) {
        Children(Object, Out, Depth, Walked);
        return;
    }
    ++Walked.Count;
    const QString key = Key(Object);
    QJsonObject node{{QStringLiteral("k"), key},
                     {QStringLiteral("i"), double(QAccessible::uniqueId(Object))},
                     {QStringLiteral("t"), QLatin1String(shape.Tag)},
                     {QStringLiteral("r"), QLatin1String(shape.Role)},
                     {QString::fromLatin1(shape.NamedByText ? "x" : "n"), name},
                     {QStringLiteral("b"), OnPage(Object->rect())}};
    const QString description = Object->text(QAccessible::Description);
    if (!description.isEmpty())
        node[QStringLiteral("d")] = description;
    if (role == QAccessible::EditableText || role == QAccessible::SpinBox)
        node[QStringLiteral("v")] = Object->text(QAccessible::Value);
    if (role == QAccessible::StaticText)
        node[QStringLiteral("st")] = true;
    QJsonObject states;
    if (state.disabled)
        states[QStringLiteral("disabled")] = true;
    if (state.checkable)
        states[QStringLiteral("checked")] = bool(state.checked);
    if (state.selected)
        states[QStringLiteral("selected")] = true;
    // Qt's boxes do not say they are modal; their windows do.
    const auto *widget = qobject_cast<const QWidget *>(Object->object());
    if (state.modal || (widget != nullptr && widget->isWindow() && widget->isModal()))
        states[QStringLiteral("modal")] = true;
    if (state.readOnly && role == QAccessible::EditableText)
        states[QStringLiteral("readonly")] = true;
    if (state.focusable)
        states[QStringLiteral("focusable")] = true;
    if (!states.isEmpty())
        node[QStringLiteral("s")] = states;
    if (!shape.Leaf) {
        QJsonArray inside;
        if (role == QAccessible::Table)
            inside = Rows(Object, key, Depth, Walked);
        else
            Children(Object, inside, Depth, Walked);
        node[QStringLiteral("c")] = inside;
    }
    Out.append(node);
}

QWindow *WindowOf(QAccessibleInterface *Object) {
    for (int i = 0; Object != nullptr && i < MostDepth; ++i, Object = Object->parent())
        if (QWindow *window = Object->window())
            return window;
    return nullptr;
}

bool Bridged(QAccessibleInterface *Object) {
    return Object != nullptr && Object->isValid() && !Object->state().invisible &&
           ShapeOf(Object->role(), Object->text(QAccessible::Name)).Kind == TShape::Element;
}

class TPageReader : public QObject {
public:
    TPageReader() : QObject(qApp) {
        FSoon.setSingleShot(true);
        FSoon.setInterval(0);
        connect(&FSoon, &QTimer::timeout, this, &TPageReader::Tell);
        connect(QGuiApplication::primaryScreen(), &QScreen::geometryChanged, this,
                &TPageReader::Soon);
        qApp->installEventFilter(this);
    }

    void Soon() {
        if (!FSoon.isActive())
            FSoon.start();
    }

    void Updated(QAccessibleEvent *Event) {
        if (Event->type() == QAccessible::Focus) {
            if (QAccessibleInterface *focus = Event->accessibleInterface()) {
                FFocus = QAccessible::uniqueId(focus);
                Told(focus);
            }
        }
        Soon();
    }

    void Notice(const QString &Text) {
        Step('m', Text);
        Soon();
    }

    void Withdraw() {
        FSoon.stop();
        FSteps.clear();
        FEnded = true;
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        switch (Event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (Watched->isWidgetType() && static_cast<QWidget *>(Watched)->isWindow())
                Soon();
            break;
        // What a key or a click may have changed without the program telling readers.
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::WindowActivate:
            Soon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A focus for the page; one on a new object for the element that has the focus (a cell
    // told again: after a move, a refusal, a key at the edge) is a message of its name, as a
    // reader passes over a focus on what it is on already.
    void Told(QAccessibleInterface *Focus) {
        const QString key = Key(Focus);
        const QAccessible::Id id = QAccessible::uniqueId(Focus);
        if (key == FToldKey && id != FToldId)
            Step('a', Focus->text(QAccessible::Name));
        else
            Step('f', key);
        FToldKey = key;
        FToldId = id;
    }

    void Step(char Kind, const QString &Text) {
        if (Kind == 'f' && !FSteps.empty() && FSteps.back() == std::pair(Kind, Text))
            return;
        FSteps.emplace_back(Kind, Text);
    }

    // Where the program's focus is: the object it told last, while that stands in the window
    // with the keyboard; else the deepest focus of that window.
    QAccessibleInterface *Focus() const {
        QWindow *keys = QGuiApplication::focusWindow();
        if (keys == nullptr)
            return nullptr;
        QAccessibleInterface *told =
            FFocus != 0 ? QAccessible::accessibleInterface(FFocus) : nullptr;
        if (Bridged(told) && WindowOf(told) == keys)
            return told;
        QAccessibleInterface *object = keys->accessibleRoot();
        for (int i = 0; object != nullptr && i < MostDepth; ++i) {
            QAccessibleInterface *inner = object->focusChild();
            if (inner == nullptr || inner == object)
                break;
            object = inner;
        }
        return Bridged(object) ? object : nullptr;
    }

    // Everything shown, the modal windows last, and the focuses and the messages since the last
    // telling.
    void Tell() {
        if (FEnded)
            return;
        std::vector<QWidget *> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowHandle() != nullptr)
                windows.push_back(window);
        std::stable_partition(windows.begin(), windows.end(), [](const QWidget *window) {
            return window->windowModality() == Qt::NonModal;
        });
        QJsonArray shown;
        TWalk walked;
        for (QWidget *window : windows)
            Walk(QAccessible::queryAccessibleInterface(window), shown, 0, walked);
        // Every focus the program told, in turn with its messages, ending where its focus is
        // now: a reader told the board and then its cell names the board first.
        if (QAccessibleInterface *focus = Focus(); focus != nullptr && Key(focus) != FToldKey)
            Told(focus);
        QJsonArray steps;
        for (const auto &[kind, text] : FSteps)
            steps.append(QJsonArray{QString(QLatin1Char(kind)), text});
        FSteps.clear();
        const QJsonObject all{{QStringLiteral("w"), shown}, {QStringLiteral("q"), steps}};
        reader_apply(QJsonDocument(all).toJson(QJsonDocument::Compact).constData());
    }

    QTimer FSoon;
    QAccessible::Id FFocus = 0;
    bool FEnded = false;
    // The focus last told the page: its element and its object.
    QString FToldKey;
    QAccessible::Id FToldId = 0;
    // What the program told since the last telling: focuses ('f', an element's key),
    // messages ('m', the text) and a focus told again ('a', the object's name).
    std::vector<std::pair<char, QString>> FSteps;
};

TPageReader *Reader = nullptr;

void Updated(QAccessibleEvent *Event) {
    if (Reader != nullptr)
        Reader->Updated(Event);
}

// A reader's action on an element, carried out from the event loop as the desktop's bridges
// carry theirs: what it starts (a dialog's loop, say) must not wait inside the page's call.
void Act(unsigned Id, const std::string &Action, const std::string &Text) {
    QMetaObject::invokeMethod(
        qApp,
        [Id, Action, text = QString::fromStdString(Text)] {
            QAccessibleInterface *object = QAccessible::accessibleInterface(Id);
            if (object == nullptr || !object->isValid())
                return;
            if (Action == "text") {
                object->setText(QAccessible::Value, text);
                return;
            }
            QAccessibleActionInterface *actions = object->actionInterface();
            const QStringList names =
                actions != nullptr ? actions->actionNames() : QStringList();
            if (Action == "focus") {
                if (names.contains(QAccessibleActionInterface::setFocusAction()))
                    actions->doAction(QAccessibleActionInterface::setFocusAction());
                return;
            }
            if (actions == nullptr)
                return;
            for (const QString &wanted : {QAccessibleActionInterface::pressAction(),
                                          QAccessibleActionInterface::toggleAction(),
                                          QAccessibleActionInterface::showMenuAction(),
                                          QAccessibleActionInterface::setFocusAction()})
                if (names.contains(wanted)) {
                    actions->doAction(wanted);
                    return;
                }
        },
        Qt::QueuedConnection);
}

} // namespace

EMSCRIPTEN_BINDINGS(page_reader) {
    emscripten::function("readerAct", &Act);
}

void OfferReadersOnPage() {
    reader_start();
    Reader = new TPageReader;
    QAccessible::installUpdateHandler(Updated);
    // Qt's widgets tell their news only while accessibility is active, as a desktop's bridge
    // makes it once a reader is there; here the page is always there.
    if (QPlatformAccessibility *accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        accessibility->setActive(true);
    Reader->Soon();
}

void WithdrawReadersFromPage() {
    if (Reader != nullptr)
        Reader->Withdraw();
    QAccessible::installUpdateHandler(nullptr);
    reader_withdraw();
}

void TellReadersOnPage(const QString &Text) {
    if (Reader != nullptr)
        Reader->Notice(Text);
}

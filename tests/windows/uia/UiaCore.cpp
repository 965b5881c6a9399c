// A stand-in for Windows' UI Automation core, for the tests under Wine alone: Wine 8.0's own
// cannot walk a Qt program's tree (a client that goes to a child freezes the program for good),
// and tells Qt that nobody listens. Built as uiautomationcore.dll, put into the test prefix's
// system32 and enabled for the game alone (WINEDLLOVERRIDES=uiautomationcore=n), it does what Qt
// looks up in the core: takes the windows' providers, answers that clients are listening, and
// takes every event Qt raises. It reads what the element says of itself at that moment, on the
// program's own thread, as the core fetches a client's cached properties, and writes down both
// the event and what a screen reader is given to voice of it. A test client (UiaClient) hands it
// a window's provider through WM_GETOBJECT, as Windows' core asks for one, and sends it commands
// through WM_COPYDATA; it answers the same way.
//
// The log, FIVEGAME_UIA_LOG, has a line for each event, its fields separated by tabs: the event
// (focus, opened, closed, live, property, notification, or "event ID"), then of the element its
// window's name, its role, name, description, value and place in a grid, then what the event
// carries (a property's new value; a notification's kind, processing, text and activity). A
// line "say TEXT" follows for each thing a reader is given to voice, in order: for a focus
// change, the window it lies in when that is another window than the last focus's (and a
// dialog's texts), then the element's name, description and value; the text of a
// notification; the name of a live region that changed. A focus event for the element that
// already has the focus gives nothing, as readers stay on the element they are on.

#include "UiaTypes.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A counted reference to a COM object.
template <class T> class TRef {
public:
    TRef() = default;
    // Takes over a reference.
    explicit TRef(T *Owned) : FP(Owned) {}
    TRef(const TRef &Other) : FP(Other.FP) {
        if (FP != nullptr)
            FP->AddRef();
    }
    TRef(TRef &&Other) noexcept : FP(std::exchange(Other.FP, nullptr)) {}
    TRef &operator=(TRef Other) noexcept {
        std::swap(FP, Other.FP);
        return *this;
    }
    ~TRef() {
        if (FP != nullptr)
            FP->Release();
    }
    // Adds a reference of its own to one borrowed.
    static TRef Borrowed(T *P) {
        if (P != nullptr)
            P->AddRef();
        return TRef(P);
    }
    T *Get() const { return FP; }
    T *operator->() const { return FP; }
    explicit operator bool() const { return FP != nullptr; }
    T **Out() {
        *this = TRef();
        return &FP;
    }
    template <class U> TRef<U> As() const {
        TRef<U> result;
        if (FP != nullptr)
            FP->QueryInterface(__uuidof(U), reinterpret_cast<void **>(result.Out()));
        return result;
    }

private:
    T *FP = nullptr;
};

using TElement = TRef<IRawElementProviderSimple>;
using TFragment = TRef<IRawElementProviderFragment>;

std::string Utf8(const std::wstring &Text) {
    if (Text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

// A field of a line: no tab or line break of its own.
std::wstring Field(std::wstring Text) {
    for (wchar_t &c : Text)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return Text;
}

void WriteLine(const std::wstring &Line) {
    static FILE *log = [] {
        wchar_t path[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"FIVEGAME_UIA_LOG", path, MAX_PATH);
        return length > 0 && length < MAX_PATH ? _wfopen(path, L"ab") : nullptr;
    }();
    if (log == nullptr)
        return;
    const std::string line = Utf8(Line) + "\n";
    std::fwrite(line.data(), 1, line.size(), log);
    std::fflush(log);
}

std::wstring Text(const VARIANT &Value) {
    switch (Value.vt) {
    case VT_BSTR:
        return Value.bstrVal != nullptr ? std::wstring(Value.bstrVal) : std::wstring();
    case VT_I4:
        return std::to_wstring(Value.lVal);
    case VT_BOOL:
        return Value.boolVal != VARIANT_FALSE ? L"true" : L"false";
    case VT_R8:
        return std::to_wstring(Value.dblVal);
    case VT_EMPTY:
        return {};
    default:
        return L"(type " + std::to_wstring(Value.vt) + L")";
    }
}

VARIANT Property(IRawElementProviderSimple *Element, PROPERTYID Id) {
    VARIANT value;
    VariantInit(&value);
    if (Element != nullptr && FAILED(Element->GetPropertyValue(Id, &value)))
        VariantInit(&value);
    return value;
}

std::wstring StringProperty(IRawElementProviderSimple *Element, PROPERTYID Id) {
    VARIANT value = Property(Element, Id);
    std::wstring result = value.vt == VT_BSTR ? Text(value) : std::wstring();
    VariantClear(&value);
    return result;
}

int IntProperty(IRawElementProviderSimple *Element, PROPERTYID Id) {
    VARIANT value = Property(Element, Id);
    const int result = value.vt == VT_I4 ? value.lVal : 0;
    VariantClear(&value);
    return result;
}

bool BoolProperty(IRawElementProviderSimple *Element, PROPERTYID Id) {
    VARIANT value = Property(Element, Id);
    const bool result = value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return result;
}

template <class T> TRef<T> Pattern(IRawElementProviderSimple *Element, PATTERNID Id) {
    TRef<IUnknown> pattern;
    if (Element == nullptr || FAILED(Element->GetPatternProvider(Id, pattern.Out())))
        return {};
    return pattern.template As<T>();
}

std::vector<int> RuntimeId(const TElement &Element) {
    std::vector<int> id;
    const TFragment fragment = Element.As<IRawElementProviderFragment>();
    SAFEARRAY *array = nullptr;
    if (!fragment || FAILED(fragment->GetRuntimeId(&array)) || array == nullptr)
        return id;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        int part = 0;
        SafeArrayGetElement(array, &i, &part);
        id.push_back(part);
    }
    SafeArrayDestroy(array);
    return id;
}

TFragment Navigate(const TFragment &From, NavigateDirection Direction) {
    TFragment to;
    if (From)
        From->Navigate(Direction, to.Out());
    return to;
}

std::vector<TElement> Children(const TElement &Element) {
    std::vector<TElement> children;
    // Bounded: a tree that loops round is reported, not walked for ever.
    for (TFragment child =
             Navigate(Element.As<IRawElementProviderFragment>(), NavigateDirection_FirstChild);
         child && children.size() < 10000; child = Navigate(child, NavigateDirection_NextSibling))
        children.push_back(child.As<IRawElementProviderSimple>());
    return children;
}

// The window an element lies in: the top of its parents.
TElement WindowOf(const TElement &Element) {
    TFragment top = Element.As<IRawElementProviderFragment>();
    for (int depth = 0; top && depth < 1000; ++depth) {
        TFragment parent = Navigate(top, NavigateDirection_Parent);
        if (!parent)
            break;
        top = parent;
    }
    return top ? top.As<IRawElementProviderSimple>() : Element;
}

// An element's role, by the names screen readers on Linux use, so that the tests find
// elements by the same paths under both.
std::wstring RoleName(IRawElementProviderSimple *Element) {
    switch (IntProperty(Element, Uia::ControlTypeProperty)) {
    case Uia::ButtonControl:
        return L"push button";
    case Uia::EditControl:
        return L"text";
    case Uia::ListItemControl:
        return L"list item";
    case Uia::ListControl:
        return L"list";
    case Uia::MenuControl:
        return L"menu";
    case Uia::MenuBarControl:
        return L"menu bar";
    case Uia::MenuItemControl:
        return L"menu item";
    case Uia::SpinnerControl:
        return L"spin button";
    case Uia::StatusBarControl:
        return L"status bar";
    case Uia::TextControl:
        return L"label";
    case Uia::CustomControl:
        return L"unknown";
    case Uia::GroupControl:
        return L"panel";
    case Uia::DataItemControl:
        return L"table cell";
    case Uia::TableControl:
        return L"table";
    case Uia::WindowControl:
        return BoolProperty(Element, Uia::IsDialogProperty) ? L"dialog" : L"frame";
    default:
        return L"control " + std::to_wstring(IntProperty(Element, Uia::ControlTypeProperty));
    }
}

// What an element says of itself, as a reader's cache request has it.
struct TInfo {
    std::wstring Role;
    std::wstring Name;
    std::wstring Description;
    std::wstring Value;
    // Its place in a grid ("row ROW column COLUMN"), or a grid's size ("ROWS x COLUMNS").
    std::wstring Grid;
    std::vector<int> Id;
};

TInfo Read(const TElement &Element) {
    TInfo info;
    info.Role = RoleName(Element.Get());
    info.Name = StringProperty(Element.Get(), Uia::NameProperty);
    info.Description = StringProperty(Element.Get(), Uia::FullDescriptionProperty);
    if (const auto value = Pattern<IValueProvider>(Element.Get(), Uia::ValuePattern)) {
        BSTR text = nullptr;
        if (SUCCEEDED(value->get_Value(&text)) && text != nullptr)
            info.Value = text;
        SysFreeString(text);
    }
    if (const auto item = Pattern<IGridItemProvider>(Element.Get(), Uia::GridItemPattern)) {
        int row = -1;
        int column = -1;
        item->get_Row(&row);
        item->get_Column(&column);
        info.Grid = L"row " + std::to_wstring(row) + L" column " + std::to_wstring(column);
    } else if (const auto grid = Pattern<IGridProvider>(Element.Get(), Uia::GridPattern)) {
        int rows = -1;
        int columns = -1;
        grid->get_RowCount(&rows);
        grid->get_ColumnCount(&columns);
        info.Grid = std::to_wstring(rows) + L" x " + std::to_wstring(columns);
    }
    info.Id = RuntimeId(Element);
    return info;
}

std::wstring Describe(const TInfo &Info) {
    return Info.Role + L":" + Info.Name;
}

void Say(const std::wstring &Text) {
    if (!Text.empty())
        WriteLine(L"say\t" + Field(Text));
}

// What a reader has been given last: the element with the focus and its window.
struct TReader {
    std::vector<int> Focus;
    std::vector<int> Window;
} Reader;

// The texts of a dialog, as a reader reads them when the dialog takes the focus.
void TextsOf(const TElement &Element, std::vector<std::wstring> &Texts) {
    for (const TElement &child : Children(Element)) {
        if (IntProperty(child.Get(), Uia::ControlTypeProperty) == Uia::TextControl) {
            const std::wstring name = StringProperty(child.Get(), Uia::NameProperty);
            if (!name.empty())
                Texts.push_back(name);
        }
        TextsOf(child, Texts);
    }
}

// More: what the event carries, its fields separated by tabs already.
void Record(const std::wstring &Kind, const TElement &Element, const std::wstring &More = {}) {
    const TInfo info = Read(Element);
    const TElement window = WindowOf(Element);
    const TInfo place = Read(window);
    WriteLine(Kind + L"\t" + Field(place.Name) + L"\t" + Field(info.Role) + L"\t" +
              Field(info.Name) + L"\t" + Field(info.Description) + L"\t" + Field(info.Value) +
              L"\t" + Field(info.Grid) + (More.empty() ? L"" : L"\t" + More));
    if (Kind != L"focus" || info.Id == Reader.Focus)
        return;
    Reader.Focus = info.Id;
    std::vector<std::wstring> said;
    if (place.Id != Reader.Window) {
        Reader.Window = place.Id;
        said.push_back(place.Name);
        if (place.Role == L"dialog")
            TextsOf(window, said);
    }
    for (const std::wstring *text : {&info.Name, &info.Description, &info.Value})
        if (std::find(said.begin(), said.end(), *text) == said.end())
            said.push_back(*text);
    for (const std::wstring &text : said)
        Say(text);
}

// The windows' providers, as Qt hands them over.
std::map<HWND, TElement> &Roots() {
    static std::map<HWND, TElement> roots;
    return roots;
}

// The visible top-level windows of this process, nearest first, each asked for its provider.
std::vector<TElement> TopLevels() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) != FALSE)
                reinterpret_cast<std::vector<HWND> *>(found)->push_back( // NOLINT(*int-to-ptr)
                    window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::vector<TElement> tops;
    for (HWND window : windows) {
        Roots().erase(window);
        SendMessageW(window, WM_GETOBJECT, 0, Uia::RootObjectId);
        if (const auto root = Roots().find(window); root != Roots().end())
            tops.push_back(root->second);
    }
    return tops;
}

// The elements a path finds: steps separated by "/", each "role", "role:name" or "role#n" (the
// n-th, from 0), searched anywhere below what the step before found; the first step below, and
// among, the top-level windows.
std::vector<TElement> Find(const std::wstring &Path) {
    std::vector<TElement> found = TopLevels();
    bool first = true;
    std::size_t start = 0;
    while (start <= Path.size()) {
        const std::size_t end = std::min(Path.find(L'/', start), Path.size());
        const std::wstring step = Path.substr(start, end - start);
        start = end + 1;
        std::wstring role = step;
        std::wstring name;
        bool named = false;
        long index = -1;
        if (const std::size_t colon = step.find(L':'); colon != std::wstring::npos) {
            role = step.substr(0, colon);
            name = step.substr(colon + 1);
            named = true;
        } else if (const std::size_t hash = step.rfind(L'#'); hash != std::wstring::npos) {
            role = step.substr(0, hash);
            index = std::wcstol(step.c_str() + hash + 1, nullptr, 10);
        }
        std::vector<TElement> matches;
        const auto consider = [&](const TElement &element) {
            const std::wstring is = RoleName(element.Get());
            if ((is == role || (role == L"alert" && is == L"dialog")) &&
                (!named || StringProperty(element.Get(), Uia::NameProperty) == name))
                matches.push_back(element);
        };
        const auto below = [&](const auto &self, const TElement &element) -> void {
            for (const TElement &child : Children(element)) {
                consider(child);
                self(self, child);
            }
        };
        for (const TElement &element : found) {
            if (first)
                consider(element);
            below(below, element);
        }
        if (index >= 0)
            matches = index < static_cast<long>(matches.size())
                          ? std::vector<TElement>{matches[static_cast<std::size_t>(index)]}
                          : std::vector<TElement>{};
        found = std::move(matches);
        first = false;
    }
    return found;
}

void Tree(const TElement &Element, int Depth, std::wstring &Out) {
    const TInfo info = Read(Element);
    Out += std::wstring(static_cast<std::size_t>(Depth) * 2, L' ') + Describe(info);
    for (const std::wstring *more : {&info.Description, &info.Value, &info.Grid})
        if (!more->empty())
            Out += L" [" + *more + L"]";
    if (BoolProperty(Element.Get(), Uia::HasKeyboardFocusProperty))
        Out += L" (focused)";
    if (!BoolProperty(Element.Get(), Uia::IsEnabledProperty))
        Out += L" (disabled)";
    Out += L"\n";
    for (const TElement &child : Children(Element))
        Tree(child, Depth + 1, Out);
}

// The element with the keyboard's focus in the window that has it.
TElement Focused() {
    const HWND foreground = GetForegroundWindow();
    TopLevels();
    const auto root = Roots().find(foreground);
    if (root == Roots().end())
        return {};
    const auto fragmentRoot = root->second.As<IRawElementProviderFragmentRoot>();
    TFragment focus;
    if (!fragmentRoot || FAILED(fragmentRoot->GetFocus(focus.Out())) || !focus)
        return {};
    return focus.As<IRawElementProviderSimple>();
}

struct TAnswer {
    bool Ok;
    std::wstring Text;
};

TAnswer One(const std::wstring &Path, TElement &Element) {
    const std::vector<TElement> found = Find(Path);
    if (found.size() != 1)
        return {false, Path + L" finds " + std::to_wstring(found.size()) + L" elements"};
    Element = found.front();
    return {true, {}};
}

TAnswer Command(const std::vector<std::wstring> &Words) {
    const std::wstring &verb = Words.front();
    const std::size_t count = Words.size();
    if (verb == L"tree") {
        std::wstring out;
        for (const TElement &top : TopLevels())
            Tree(top, 0, out);
        return {true, out};
    }
    if (verb == L"focused") {
        const TElement focus = Focused();
        return focus ? TAnswer{true, Describe(Read(focus))} : TAnswer{false, L"no focus"};
    }
    if (verb == L"look") {
        // As a reader does when a window comes to the front: it asks for the focus.
        if (const TElement focus = Focused())
            Record(L"focus", focus, L"asked");
        return {true, {}};
    }
    if (verb == L"count" && count == 2)
        return {true, std::to_wstring(Find(Words[1]).size())};
    if (count < 2)
        return {false, L"unknown command: " + verb};
    TElement element;
    if (TAnswer found = One(Words[1], element); !found.Ok)
        return found;
    const TInfo info = Read(element);
    if (verb == L"name" && count == 2)
        return {true, info.Name};
    if (verb == L"description" && count == 2)
        return {true, info.Description};
    if (verb == L"value" && count == 2)
        return {true, info.Value};
    if (verb == L"grid" && count == 2)
        return {!info.Grid.empty(), info.Grid.empty() ? L"no Grid or GridItem pattern" : info.Grid};
    if (verb == L"invoke" && count == 2) {
        const auto invoke = Pattern<IInvokeProvider>(element.Get(), Uia::InvokePattern);
        if (!invoke)
            return {false, Describe(info) + L" offers no Invoke pattern"};
        const HRESULT result = invoke->Invoke();
        return {SUCCEEDED(result), L"Invoke: " + std::to_wstring(result)};
    }
    if (verb == L"set-focus" && count == 2) {
        const TFragment fragment = element.As<IRawElementProviderFragment>();
        const HRESULT result = fragment ? fragment->SetFocus() : E_NOINTERFACE;
        return {SUCCEEDED(result), L"SetFocus: " + std::to_wstring(result)};
    }
    if (verb == L"set-value" && count == 3) {
        const auto value = Pattern<IValueProvider>(element.Get(), Uia::ValuePattern);
        if (!value)
            return {false, Describe(info) + L" offers no Value pattern"};
        const HRESULT result = value->SetValue(Words[2].c_str());
        return {SUCCEEDED(result), L"SetValue: " + std::to_wstring(result)};
    }
    if (verb == L"grid-item" && count == 4) {
        const auto grid = Pattern<IGridProvider>(element.Get(), Uia::GridPattern);
        if (!grid)
            return {false, Describe(info) + L" offers no Grid pattern"};
        TElement item;
        const HRESULT result = grid->GetItem(std::stoi(Words[2]), std::stoi(Words[3]), item.Out());
        if (FAILED(result) || !item)
            return {false, L"GetItem: " + std::to_wstring(result) + L", no element"};
        const TInfo cell = Read(item);
        const auto place = Pattern<IGridItemProvider>(item.Get(), Uia::GridItemPattern);
        TElement container;
        if (place)
            place->get_ContainingGrid(container.Out());
        return {true, cell.Name + L"\t" + cell.Grid + L"\t" +
                          (container ? StringProperty(container.Get(), Uia::NameProperty) : L"")};
    }
    return {false,
            L"unknown command: " + verb + L" with " + std::to_wstring(count - 1) + L" arguments"};
}

constexpr UINT LookMessage = WM_APP + 1;
const wchar_t *const CommandClass = L"FiveGameUiaCoreStandIn";

LRESULT CALLBACK CommandWindow(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == LookMessage) {
        Command({L"look"});
        return 0;
    }
    if (Message != WM_COPYDATA)
        return DefWindowProcW(Window, Message, WParam, LParam);
    // Window messages carry their data as integers.
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(LParam); // NOLINT(*int-to-ptr)
    const std::wstring text(static_cast<const wchar_t *>(data->lpData),
                            data->cbData / sizeof(wchar_t));
    std::vector<std::wstring> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\t', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const TAnswer answer = Command(words);
    COPYDATASTRUCT reply{};
    reply.dwData = answer.Ok ? 0 : 1;
    reply.cbData = static_cast<DWORD>(answer.Text.size() * sizeof(wchar_t));
    reply.lpData = const_cast<wchar_t *>(answer.Text.data());
    SendMessageW(reinterpret_cast<HWND>(WParam), // NOLINT(*int-to-ptr)
                 WM_COPYDATA, reinterpret_cast<WPARAM>(Window), reinterpret_cast<LPARAM>(&reply));
    return TRUE;
}

// The window the test client sends its commands to, made on the program's own thread the first
// time Qt hands over a provider.
HWND CommandWindowHandle() {
    static HWND window = [] {
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&CommandWindow), &self);
        WNDCLASSW type{};
        type.lpfnWndProc = CommandWindow;
        type.hInstance = self;
        type.lpszClassName = CommandClass;
        RegisterClassW(&type);
        return CreateWindowExW(0, CommandClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, self,
                               nullptr);
    }();
    return window;
}

std::wstring EventName(EVENTID Id) {
    switch (Id) {
    case Uia::FocusChangedEvent:
        return L"focus";
    case Uia::WindowOpenedEvent:
        return L"opened";
    case Uia::WindowClosedEvent:
        return L"closed";
    case Uia::LiveRegionChangedEvent:
        return L"live";
    default:
        return L"event " + std::to_wstring(Id);
    }
}

} // namespace

// The client asks with wParam 1 when it comes to a window, as a reader does when a window comes
// to the front; the stand-in then asks for the focus once Qt has answered.
extern "C" __declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                IRawElementProviderSimple *el) {
    if (lParam != Uia::RootObjectId || el == nullptr)
        return 0;
    Roots()[hwnd] = TElement::Borrowed(el);
    const HWND commands = CommandWindowHandle();
    if (wParam == 1)
        PostMessageW(commands, LookMessage, 0, 0);
    return 1;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple **elprov) {
    if (elprov == nullptr)
        return E_INVALIDARG;
    *elprov = nullptr;
    return S_OK;
}

extern "C" __declspec(dllexport) BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationEvent(IRawElementProviderSimple *provider, EVENTID id) {
    if (provider == nullptr)
        return E_INVALIDARG;
    const TElement element = TElement::Borrowed(provider);
    const std::wstring kind = EventName(id);
    Record(kind, element);
    if (id == Uia::LiveRegionChangedEvent)
        Say(StringProperty(provider, Uia::NameProperty));
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple *provider, PROPERTYID id,
                                           VARIANT, VARIANT newValue) {
    if (provider == nullptr)
        return E_INVALIDARG;
    Record(L"property", TElement::Borrowed(provider),
           std::to_wstring(id) + L"=" + Field(Text(newValue)));
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple *provider, NotificationKind kind,
                              NotificationProcessing processing, BSTR displayString,
                              BSTR activityId) {
    if (provider == nullptr)
        return E_INVALIDARG;
    const std::wstring text = displayString != nullptr ? displayString : L"";
    Record(L"notification", TElement::Borrowed(provider),
           L"kind " + std::to_wstring(kind) + L"\tprocessing " + std::to_wstring(processing) +
               L"\t" + Field(text) + L"\t" + Field(activityId != nullptr ? activityId : L""));
    Say(text);
    return S_OK;
}

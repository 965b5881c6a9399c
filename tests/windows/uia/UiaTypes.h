/*
 * Lets a test program receive and query UI Automation providers without the Windows SDK: plain
 * constants for the identifiers, and COM interfaces for the pattern providers. A caller asks an
 * element provider for a pattern by its number, gets an IUnknown back and queries that for the
 * matching interface declared below. The numbers and the method order are a binary contract, so a
 * changed value or a moved method still compiles but fails at run time.
 */
#pragma once
// What the stand-in for UI Automation's core needs of UIA's declarations beyond mingw-w64 10's:
// its uiautomationcore.h has the element providers but none of the pattern providers, and no
// identifier of a property, pattern, event or control type. These are Windows' own values.

#include <windows.h>

#include <ole2.h>
#include <uiautomationcore.h>

enum NotificationKind : int {
    NotificationKind_ItemAdded = 0,
    NotificationKind_ItemRemoved = 1,
    NotificationKind_ActionCompleted = 2,
    NotificationKind_ActionAborted = 3,
    NotificationKind_Other = 4,
};

// The fixed int underlying type keeps the size these values have when they cross a C function
// boundary.
enum NotificationProcessing : int {
    NotificationProcessing_ImportantAll = 0,
    NotificationProcessing_ImportantMostRecent = 1,
    NotificationProcessing_All = 2,
    NotificationProcessing_MostRecent = 3,
    NotificationProcessing_CurrentThenMostRecent = 4,
};

namespace Uia {

// The lParam of WM_GETOBJECT that asks a window for its UI Automation root provider. It is
// negative, so a comparison must keep the sign when the value is narrowed or widened.
constexpr LPARAM RootObjectId = -25;

// The identifier types are all aliases of int, so the compiler accepts a pattern where a property
// is expected. Only the ranges tell them apart: 10000 for patterns, 20000 for events, 30000 for
// properties, 50000 for control types.
constexpr PATTERNID InvokePattern = 10000;
constexpr PATTERNID ValuePattern = 10002;
constexpr PATTERNID GridPattern = 10006;
constexpr PATTERNID GridItemPattern = 10007;
constexpr PATTERNID TablePattern = 10012;

constexpr EVENTID PropertyChangedEvent = 20004;
constexpr EVENTID FocusChangedEvent = 20005;
constexpr EVENTID WindowOpenedEvent = 20016;
constexpr EVENTID WindowClosedEvent = 20017;
constexpr EVENTID LiveRegionChangedEvent = 20024;
constexpr EVENTID NotificationEvent = 20035;

constexpr PROPERTYID ControlTypeProperty = 30003;
constexpr PROPERTYID NameProperty = 30005;
constexpr PROPERTYID HasKeyboardFocusProperty = 30008;
constexpr PROPERTYID IsEnabledProperty = 30010;
constexpr PROPERTYID LiveSettingProperty = 30135;
constexpr PROPERTYID FullDescriptionProperty = 30159;
constexpr PROPERTYID IsDialogProperty = 30174;

// Values that ControlTypeProperty returns, as a VT_I4 variant.
constexpr CONTROLTYPEID ButtonControl = 50000;
constexpr CONTROLTYPEID EditControl = 50004;
constexpr CONTROLTYPEID ListItemControl = 50007;
constexpr CONTROLTYPEID ListControl = 50008;
constexpr CONTROLTYPEID MenuControl = 50009;
constexpr CONTROLTYPEID MenuBarControl = 50010;
constexpr CONTROLTYPEID MenuItemControl = 50011;
constexpr CONTROLTYPEID SpinnerControl = 50016;
constexpr CONTROLTYPEID StatusBarControl = 50017;
constexpr CONTROLTYPEID TextControl = 50020;
constexpr CONTROLTYPEID CustomControl = 50025;
constexpr CONTROLTYPEID GroupControl = 50026;
constexpr CONTROLTYPEID DataItemControl = 50029;
constexpr CONTROLTYPEID WindowControl = 50032;
constexpr CONTROLTYPEID TableControl = 50036;

} // namespace Uia

// The pattern providers the tests use, as Windows' SDK declares them.

MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
// Binds the IID to the type for __uuidof under mingw-w64. It must repeat the string above, with
// the last eight bytes split singly: b4d3-eccb... becomes 0xb4, 0xd3, 0xec, 0xcb.
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75,
                0x99, 0xa2)

MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL * pRetVal) = 0;
};
// By COM's rules the caller frees the string from get_Value with SysFreeString.
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb,
                0xf6, 0x4a)

MIDL_INTERFACE("b17d6187-0907-464b-a168-0ef17a1572b1")
IGridProvider : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                              IRawElementProviderSimple **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowCount(int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int *pRetVal) = 0;
};
// Rows and columns count from zero. The caller releases the element GetItem hands out.
__CRT_UUID_DECL(IGridProvider, 0xb17d6187, 0x0907, 0x464b, 0xa1, 0x68, 0x0e, 0xf1, 0x7a, 0x15, 0x72,
                0xb1)

MIDL_INTERFACE("d02541f1-fb81-4d64-ae32-f520f8a6dbd1")
IGridItemProvider : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE get_Row(int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Column(int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple * *pRetVal) = 0;
};
// get_ContainingGrid yields the grid's element provider, not its IGridProvider, which must be
// requested through GridPattern.
__CRT_UUID_DECL(IGridItemProvider, 0xd02541f1, 0xfb81, 0x4d64, 0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6,
                0xdb, 0xd1)

#include "app/com_verb.h"

#include "run/queue.h"
#include "util/handles.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <new>

// {6F1C4A2E-93B5-4C7D-8E21-5A0B7D3C9F14}; the installer names the same.
const CLSID CLSID_QUEUE_VERB = {0x6F1C4A2E, 0x93B5, 0x4C7D, {0x8E, 0x21, 0x5A, 0x0B, 0x7D, 0x3C, 0x9F, 0x14}};

namespace {

// COM starts the server for a call that is coming: one that never comes
// (the caller gave up) must not keep the process.
constexpr UINT CALL_WAIT_MS = 60000;
// After Execute has returned, the caller lets the object go; until then its
// answer may still be on its way (under Wine a thread of the RPC runtime
// sends it after the call has returned here), and a process that ended
// first would make the call fail in Explorer. A caller that keeps the
// object does not keep the process for long.
constexpr UINT RELEASE_WAIT_MS = 5000;

std::vector<std::wstring> received;
bool executed = false;
// The caller let the object go, executed or not (the selection could not be
// handed, say): nothing more comes, as REGCLS_SINGLEUSE serves one.
bool released = false;

std::vector<std::wstring> pathsOf(IShellItemArray* items)
{
    std::vector<std::wstring> paths;
    DWORD count = 0;
    if (items == nullptr || FAILED(items->GetCount(&count))) {
        return paths;
    }
    paths.reserve(count);
    for (DWORD index = 0; index < count; ++index) {
        IShellItem* item = nullptr;
        if (FAILED(items->GetItemAt(index, &item))) {
            continue;
        }
        const ComOwner<IShellItem> owned(item);
        PWSTR path = nullptr;
        // Items with no file system path (a phone, a library view) are no
        // recordings the engine could read.
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            const UniqueTaskMemory<wchar_t> ownedPath(path);
            paths.emplace_back(path);
        }
    }
    return paths;
}

class QueueVerb final : public IExecuteCommand, public IObjectWithSelection {
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IExecuteCommand)) {
            *object = static_cast<IExecuteCommand*>(this);
        } else if (IsEqualIID(id, IID_IObjectWithSelection)) {
            *object = static_cast<IObjectWithSelection*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IExecuteCommand: the key state, position, window and folder are no
    // part of adding recordings to the list.
    HRESULT STDMETHODCALLTYPE SetKeyState(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetParameters(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetPosition(POINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetShowWindow(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetNoShowUI(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetDirectory(LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Execute() override
    {
        // Only the paths here: Explorer waits for the return, and the
        // hand-over (which may wait for a busy window) follows after it.
        if (!executed) {
            received = pathsOf(selection_.get());
            // Let go of Explorer's items while it waits for this call:
            // later, a release would wait for Explorer to take messages.
            selection_.reset();
            executed = true; // the server's loop ends once the caller has let go
        }
        return S_OK;
    }

    // IObjectWithSelection
    HRESULT STDMETHODCALLTYPE SetSelection(IShellItemArray* items) override
    {
        if (items != nullptr) {
            items->AddRef();
        }
        selection_.reset(items);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSelection(REFIID id, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        return selection_ != nullptr ? selection_->QueryInterface(id, object) : E_FAIL;
    }

private:
    ~QueueVerb() { released = true; }
    std::atomic<ULONG> references_{1};
    ComOwner<IShellItemArray> selection_;
};

class QueueVerbFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A static object: it outlives every reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        QueueVerb* verb = new (std::nothrow) QueueVerb();
        if (verb == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = verb->QueryInterface(id, object);
        verb->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

QueueVerbFactory factory;

bool isEmbeddingSwitch(const wchar_t* argument)
{
    return (argument[0] == L'-' || argument[0] == L'/') && CompareStringOrdinal(argument + 1, -1, L"Embedding", -1, TRUE)
        == CSTR_EQUAL;
}

} // namespace

bool isComServerStart(const wchar_t* commandLine)
{
    int count = 0;
    UniqueLocal<LPWSTR> split(CommandLineToArgvW(commandLine, &count));
    if (split == nullptr) {
        return false;
    }
    for (int index = 1; index < count; ++index) {
        if (isEmbeddingSwitch(split.get()[index])) {
            return true;
        }
    }
    return false;
}

std::vector<std::wstring> receiveVerbSelection()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
        return {};
    }
    DWORD cookie = 0;
    if (SUCCEEDED(CoRegisterClassObject(CLSID_QUEUE_VERB, &factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie))) {
        UINT_PTR timer = SetTimer(nullptr, 0, CALL_WAIT_MS, nullptr);
        bool waitingForRelease = false;
        MSG message;
        while (!released && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == timer) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
            if (executed && !waitingForRelease) {
                waitingForRelease = true;
                KillTimer(nullptr, timer);
                timer = SetTimer(nullptr, 0, RELEASE_WAIT_MS, nullptr);
            }
        }
        KillTimer(nullptr, timer);
        CoRevokeClassObject(cookie);
    }
    CoUninitialize();
    std::vector<std::wstring> paths = std::move(received);
    sortLikeExplorer(paths);
    return paths;
}

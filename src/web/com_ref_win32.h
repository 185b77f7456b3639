#pragma once
// Counted COM references and callback objects for the WebView2 host (mingw has no WRL).
#include <windows.h>

#include <functional>
#include <utility>

namespace brimlet {

template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef& other) : p_(other.p_) { if (p_) p_->AddRef(); }
    ComRef& operator=(ComRef other) { std::swap(p_, other.p_); return *this; }
    ~ComRef() { if (p_) p_->Release(); }
    static ComRef adopt(T* p) { ComRef r; r.p_ = p; return r; }
    // A reference of our own to an object we were handed.
    static ComRef share(T* p) {
        if (p) p->AddRef();
        return adopt(p);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** put() { *this = ComRef(); return &p_; }
    explicit operator bool() const { return p_ != nullptr; }
    template <class U> ComRef<U> query(const IID& iid) const {
        ComRef<U> out;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
        return out;
    }

private:
    T* p_ = nullptr;
};

// IUnknown for one interface of ours, counted and deleted when the last reference goes.
template <class I>
class ComObject : public I {
public:
    explicit ComObject(const IID& iid) : iid_(iid) {}
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, iid_) || IsEqualIID(riid, IID_IUnknown)) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }

private:
    const IID& iid_;
    LONG refs_ = 1;
};

// A WebView2 callback interface (one Invoke of two parameters) served by a function.
template <class I, class A, class B>
class Callback final : public ComObject<I> {
public:
    Callback(const IID& iid, std::function<HRESULT(A, B)> fn) : ComObject<I>(iid), fn_(std::move(fn)) {}
    HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return fn_(a, b); }

private:
    std::function<HRESULT(A, B)> fn_;
};

template <class I, class A, class B>
ComRef<I> callback(const IID& iid, std::function<HRESULT(A, B)> fn) {
    return ComRef<I>::adopt(new Callback<I, A, B>(iid, std::move(fn)));
}

}  // namespace brimlet

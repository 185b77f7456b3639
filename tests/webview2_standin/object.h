#pragma once
// Counted COM objects. Each object of the stand-in has a kind and a number; the log says when
// it is made and when its last reference goes, and the end of the process lists what is left,
// so a test can see that the host released everything.
#include <windows.h>

#include <string>
#include <utility>

#include "stubs.h"

namespace standin {

int object_made(const char* kind, const LONG* refs);
void object_gone(const char* kind, int id);
void log_unknown_interface(const char* kind, int id, REFIID iid);
// Every live object with its count of references, one line.
std::string live_objects();

// An out parameter filled as WebView2 fills them.
template <class T>
HRESULT give(T from, T* to) {
    if (!to) return E_POINTER;
    *to = from;
    return S_OK;
}

inline HRESULT give_flag(bool from, BOOL* to) { return give<BOOL>(from ? TRUE : FALSE, to); }

template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(T* p) : p_(p) { if (p_) p_->AddRef(); }  // NOLINT: shares, as a COM pointer would
    ComRef(const ComRef& other) : ComRef(other.p_) {}
    ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComRef& operator=(ComRef other) { std::swap(p_, other.p_); return *this; }
    ~ComRef() { if (p_) p_->Release(); }
    static ComRef adopt(T* p) { ComRef r; r.p_ = p; return r; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands a reference to the host through an out parameter.
    template <class I>
    HRESULT copy_to(I** out) const {
        if (!out) return E_POINTER;
        *out = p_;
        if (p_) p_->AddRef();
        return S_OK;
    }

private:
    T* p_ = nullptr;
};

template <class Stub>
class Object : public Stub {
public:
    explicit Object(const char* kind) : kind_(kind), id_(object_made(kind, &refs_)) {}
    virtual ~Object() { object_gone(kind_, id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        bool known = IsEqualIID(riid, IID_IUnknown);
        for (const IID* iid : Stub::kChain) known = known || IsEqualIID(riid, *iid);
        if (!known) {
            *out = nullptr;
            log_unknown_interface(kind_, id_, riid);
            return E_NOINTERFACE;
        }
        *out = static_cast<Stub*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    const char* kind() const { return kind_; }
    int id() const { return id_; }
    std::string name() const { return std::string(kind_) + "#" + std::to_string(id_); }

private:
    LONG refs_ = 1;
    const char* kind_;
    int id_;
};

// A new object, owned by the returned reference.
template <class T, class... A>
ComRef<T> make(A&&... args) {
    return ComRef<T>::adopt(new T(std::forward<A>(args)...));
}

}  // namespace standin

#pragma once

// The source side of a drag for the tests (DoDragDrop's IDropSource), living on the stack.

#include <ole2.h>

#include <set>

// It drops when the left button is released and notes every effect the target under the pointer
// reported.
class RecordingDropSource final : public IDropSource {
 public:
  virtual ~RecordingDropSource() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    effects.insert(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  std::set<DWORD> effects;

 private:
  long references = 1;
};

// TEdit and TMemo: text entry over the display's native editors (real typing, selection,
// clipboard and input methods); keys pass through the control's own key handling first.
// Without a display the controls keep their text themselves and edit it through their messages.
#pragma once

#include <memory>

#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/stdctrls/NativeEdit.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

class TCustomEdit : public TCustomControl {
    VESK_CLASS(TCustomEdit, TCustomControl)
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer v);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }
    bool GetModified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }
    // Selection in characters of the text (a line break counts as the characters it has).
    Integer GetSelStart() const;
    void SetSelStart(Integer v);
    Integer GetSelLength() const;
    void SetSelLength(Integer v);
    String GetSelText() const;
    void SetSelText(const String& v);
    void SelectAll();
    void ClearSelection() { SetSelText(String()); }
    void Clear() { SetText(String()); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    TNativeEdit* NativeEditor() const { return FNative.get(); }

    TNotifyEvent OnChange;

protected:
    virtual bool MultiLine() const { return false; }
    // What the editor wants of a key beyond arrows and characters.
    virtual LRESULT DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    // Text as the control keeps it from the native editor's ("\n" lines) and back.
    virtual String FromNative(const String& Text) const { return Text; }
    virtual String ToNative(const String& Text) const { return Text; }
    // Character positions between the control's text and the native editor's.
    virtual Integer FromNativePos(Integer Pos) const { return Pos; }
    virtual Integer ToNativePos(Integer Pos) const { return Pos; }
    void SetNativeSelection(Integer Start, Integer Length);
    // The text with the typed character, or false when the control takes it as nothing.
    virtual bool AcceptChar(TKeyChar& Key);
    virtual void Change();
    virtual TRect TextRect();
    virtual void ApplyNativeState();

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void DoEnter() override;
    void WMSetFocus(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

    void NativeNeeded();
    bool NativeKey(Word VKey, TShiftState Shift, const String& Text);
    void NativeChanged();
    // Replaces the selection with typed text in the control's own copy (no native editor).
    void ReplaceSelection(const std::u32string& Text);

    std::unique_ptr<TNativeEdit> FNative;
    bool FReadOnly = false;
    Integer FMaxLength = 0;
    TBorderStyle FBorderStyle = bsSingle;
    bool FAutoSelect = true;
    bool FModified = false;
    Integer FSelStart = 0, FSelLength = 0;  // without a native editor
    bool FKeyPassed = false, FCharPassed = false;
    bool FInNativeKey = false;  // the key messages now running came from the native editor
    int FSyncing = 0;
};

class TEdit : public TCustomEdit {
    VESK_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* AOwner);
    TKeyChar GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(TKeyChar v);
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase v);
    // The height follows the font.
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    // The password character as form files hold it: one character or empty.
    String GetPasswordCharText() const;
    void SetPasswordCharText(const String& v);

protected:
    bool AcceptChar(TKeyChar& Key) override;
    void Change() override;
    void ApplyNativeState() override;
    void Paint() override;
    void CMFontChanged(TMessage& Message) override;
    void AdjustHeight();

private:
    TKeyChar FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FAutoSize = true;
};

class TMemo;

// The memo's lines: views of its text, which holds "\r\n" between lines. A line break at the
// very end makes no further line.
class TMemoStrings : public TStrings {
    VESK_CLASS(TMemoStrings, TStrings)
public:
    explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}
    int GetCount() const override;
    String Get(int Index) const override;
    void Put(int Index, const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    String GetText() const override;
    void SetText(const String& Value) override;

private:
    std::vector<String> Lines() const;
    void SetLines(const std::vector<String>& Lines);
    TMemo* FMemo;
};

class TMemo : public TCustomEdit {
    VESK_CLASS(TMemo, TCustomEdit)
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    TStrings* GetLines() const { return FLines.get(); }
    void SetLines(TStrings* v) { FLines->Assign(v); }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle v);
    // Enter types a line break (else it goes to the form: the default button).
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool v) { FWantReturns = v; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool v) { FWantTabs = v; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);

protected:
    friend class TMemoStrings;
    bool MultiLine() const override { return true; }
    LRESULT DialogCode() const override;
    String FromNative(const String& Text) const override;
    String ToNative(const String& Text) const override;
    Integer FromNativePos(Integer Pos) const override;
    Integer ToNativePos(Integer Pos) const override;
    bool AcceptChar(TKeyChar& Key) override;
    void ApplyNativeState() override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    std::unique_ptr<TMemoStrings> FLines;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    TAlignment FAlignment = taLeftJustify;
};

}  // namespace vesk

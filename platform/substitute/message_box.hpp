// Message boxes (user32): MessageBoxW and the dialog item lookup.
//
// A box is a "#32770" window of the calling thread, owned by the top-level
// window of the owner given, with a "Static" child (id 0xFFFF) holding the
// text and a "Button" child per button, its id the answer the button gives
// (IDOK, IDCANCEL, ...). It is shown without being activated, so that no
// window of another thread is told of an activation from the box's thread.
// The calling thread waits until a button's command reaches the box
// (WM_COMMAND with the button's id, as a click sends it) or the box is
// closed (WM_CLOSE: IDCANCEL when the box has a Cancel button, IDOK for a
// box with the OK button alone; other boxes cannot be closed so); then the
// box is destroyed and the button's id answered.
#pragma once

#include "types.hpp"

// Buttons.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_TYPEMASK 0x0000000FL
// Icons.
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
// Default button and modality.
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L

// The answers: the ids of the buttons.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#define ERROR_INVALID_MSGBOX_STYLE 1438L

extern "C" {

// The id of the button that answered; 0 on failure (an owner that is no
// window, a button set above MB_CANCELTRYCONTINUE), or when the box was
// destroyed by someone else before it was answered.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The child of a dialog with the control id; NULL when there is none.
HWND GetDlgItem(HWND dialog, int id);
// A child window's control id (GWLP_ID); 0 for a top-level window.
int GetDlgCtrlID(HWND hwnd);

}  // extern "C"

#pragma once
// The host's side of Quarnvale.dll's interface, in plain C so that code of
// either compiler can use it. Behind it (host/msvc/) are the strings and the
// window object of the host's framework library, compiled by clang for
// i686-pc-windows-msvc: laid out and called as Microsoft's compiler lays out
// and calls them.
#ifdef __cplusplus
extern "C" {
#endif

// A host string object (one pointer to its characters) and a host window object.
typedef struct QvHostString QvHostString;
typedef struct QvHostWindow QvHostWindow;

// The names under which the module exports CreatTool's protected constructor
// and destructor and
// bool CreatTool::Creat(CString& name, CString& reserved, CString& dir, CWnd* parent).
#define QV_CONSTRUCTOR_EXPORT "??0CreatTool@@IAE@XZ"
#define QV_DESTRUCTOR_EXPORT "??1CreatTool@@IAE@XZ"
#define QV_CREAT_EXPORT "?Creat@CreatTool@@SA_NAAV?$CStringT@DV?$StrTraitMFC_DLL@DV?$ChTraitsCRT@D@ATL@@@@@ATL@@00PAVCWnd@@@Z"

// Host strings from the host's counting string manager.
QvHostString* QvHostStringNew(const char* text, int length);
// A copy that shares the buffer of `other`, as the host library's copies do.
QvHostString* QvHostStringShare(const QvHostString* other);
// Makes the buffer unshared with room for `room` characters.
void QvHostStringPreallocate(QvHostString* string, int room);
// Locks the buffer, as a host does while it writes through the pointer it got.
char* QvHostStringLockBuffer(QvHostString* string);
const char* QvHostStringText(const QvHostString* string);
int QvHostStringLength(const QvHostString* string);
// The buffer the string points to now.
const void* QvHostStringBuffer(const QvHostString* string);
// Null when the string is sound: its buffer is a live one of the host's
// manager (or the manager's empty string) with a consistent header and a NUL
// after the text; otherwise what is wrong.
const char* QvHostStringProblem(const QvHostString* string);
void QvHostStringDelete(QvHostString* string);

typedef struct QvHostStringCounts {
    long allocations;  // buffers handed out by the manager
    long frees;        // buffers given back
    long badFrees;     // frees of a buffer that was not live (twice, foreign, the empty string)
    long live;         // buffers handed out and not given back
} QvHostStringCounts;
QvHostStringCounts QvHostStringCountsNow(void);

// A window object of the host's framework holding `window` (may be null).
QvHostWindow* QvHostWindowNew(void* window);
void QvHostWindowDelete(QvHostWindow* window);

// Calls the module's Creat through the address of its export.
int QvHostCallCreat(void* creatExport, QvHostString* name, QvHostString* reserved, QvHostString* dir,
                    QvHostWindow* parent);

// Calls the exported constructor or destructor on `object` as that compiler
// calls members (`this` in ECX); the constructor gives back what it returned.
void* QvHostCallConstructor(void* constructorExport, void* object);
void QvHostCallDestructor(void* destructorExport, void* object);

// Memory for the host side, provided by the program that links it.
void* QvHostHeapAlloc(unsigned long size);
void QvHostHeapFree(void* block);

#ifdef __cplusplus
}
#endif

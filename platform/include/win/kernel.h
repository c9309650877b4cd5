// System services: errors, text, profile files, atoms, modules, threads,
// processes, the environment and memory.
#pragma once

#include "win/types.h"

// --- Errors -------------------------------------------------------------
QAPI DWORD GetLastError(void);
QAPI void SetLastError(DWORD code);

// --- Text (ASCII letters only change case; other bytes pass unchanged) ---
// CharLowerA and CharUpperA take a string and convert it in place, returning
// it; a pointer whose high bits are zero is a single character instead, and
// the converted character comes back in the low byte of the result.
QAPI LPSTR CharLowerA(LPSTR text);
QAPI LPSTR CharUpperA(LPSTR text);
QAPI DWORD CharUpperBuffA(LPSTR text, DWORD length);
QAPI DWORD CharLowerBuffA(LPSTR text, DWORD length);
QAPI int lstrcmpiA(LPCSTR a, LPCSTR b);
QAPI int lstrcmpA(LPCSTR a, LPCSTR b);
QAPI int lstrlenA(LPCSTR text);
QAPI LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int size);

// --- The Windows directory ----------------------------------------------
// $QUORVEL_WINDIR, else $XDG_CONFIG_HOME/quorvel, else ~/.config/quorvel;
// created when missing. Returns the length copied, or the size needed
// (with the terminating zero) when the buffer is too small, 0 on failure.
QAPI UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// --- Profile files ------------------------------------------------------
// A file name without a directory lies in the Windows directory.
QAPI UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
QAPI DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                    LPSTR buffer, DWORD size, LPCSTR file);
QAPI BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// The same on win.ini.
QAPI UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
QAPI DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                             DWORD size);
QAPI BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// --- Atoms --------------------------------------------------------------
QAPI ATOM GlobalAddAtomA(LPCSTR name);
QAPI ATOM GlobalFindAtomA(LPCSTR name);
QAPI UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size);
QAPI ATOM GlobalDeleteAtom(ATOM atom);

// --- Modules ------------------------------------------------------------
typedef INT_PTR (*FARPROC)(void);
QAPI HMODULE LoadLibraryA(LPCSTR name);
QAPI FARPROC GetProcAddress(HMODULE module, LPCSTR name);
QAPI BOOL FreeLibrary(HMODULE module);
// NULL names the program itself.
QAPI HMODULE GetModuleHandleA(LPCSTR name);
QAPI DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// --- Handles, threads and waiting ---------------------------------------
typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED 0xFFFFFFFFu

QAPI HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                         LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                         LPDWORD threadId);
QAPI DWORD ResumeThread(HANDLE thread);
QAPI void ExitThread(DWORD exitCode);
QAPI DWORD GetCurrentThreadId(void);
QAPI DWORD GetCurrentProcessId(void);
QAPI BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
QAPI BOOL CloseHandle(HANDLE handle);
QAPI DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
QAPI void Sleep(DWORD milliseconds);
QAPI DWORD GetTickCount(void);

// --- The environment ----------------------------------------------------
QAPI BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
QAPI DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

// --- Processes ----------------------------------------------------------
#define STARTF_USESHOWWINDOW 0x00000001
#define NORMAL_PRIORITY_CLASS 0x00000020

typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

QAPI BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                         LPSECURITY_ATTRIBUTES processAttributes,
                         LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                         DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                         LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation);
QAPI BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// --- Memory -------------------------------------------------------------
typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

QAPI void GlobalMemoryStatus(LPMEMORYSTATUS status);

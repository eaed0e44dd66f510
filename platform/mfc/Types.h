#pragma once
// Fixed-width names of the MFC-style interfaces.
#include <cstdint>

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef unsigned int* PUINT;
typedef unsigned long DWORD;
typedef long LONG;
typedef unsigned long ULONG;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef int BOOL;
typedef char TCHAR;
typedef char* LPSTR;
typedef char* LPTSTR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;

// An iteration cursor of the collections; null marks the end.
typedef void* POSITION;

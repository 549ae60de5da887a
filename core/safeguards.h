// Included last in every source file outside platform/: unsafe or unmapped calls no longer compile.
//
// Unbounded formatting and copies overrun fixed buffers; direct file and folder calls would bypass
// the mapping of the program's Windows-style names.
#pragma once

#define sprintf sprintf_is_unsafe_use_snprintf
#define vsprintf vsprintf_is_unsafe_use_vsnprintf
#define strcpy strcpy_is_unsafe_use_CopyString
#define strcat strcat_is_unsafe_use_AppendString
#define gets gets_is_unsafe
#define fopen fopen_goes_through_platform_OpenFile
#define mkdir mkdir_goes_through_platform_MakeDirectory
#define opendir opendir_goes_through_platform_ListDirectory

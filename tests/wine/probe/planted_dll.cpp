// A stand-in for a system DLL (winmm.dll, shcore.dll, ...) that someone might leave beside the
// program (in a Downloads folder, say), copied under that DLL's name. Loaded into a process, it
// leaves a marker file beside itself that holds its own path; a test then knows that the program
// ran it. It offers the calls the program once imported from winmm, so that a program that
// imports them starts with it and shows the fault.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

extern "C" {

__declspec(dllexport) UINT WINAPI timeBeginPeriod(UINT) { return 0; }
__declspec(dllexport) UINT WINAPI timeEndPeriod(UINT) { return 0; }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  std::wstring marker(path, length);
  marker.resize(marker.find_last_of(L'\\') + 1);
  marker += L"planted-dll-ran";
  HANDLE file = CreateFileW(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  // The DLL's own path, a line of UTF-16, so that the test names which one ran.
  path[length] = L'\n';
  DWORD written = 0;
  WriteFile(file, path, (length + 1) * sizeof(wchar_t), &written, nullptr);
  CloseHandle(file);
  return TRUE;
}

}  // extern "C"

// installer.exe is a windowed program: its console modes still speak through the console of the process
// that started it, a script that redirects its output still reads it, and a caller that waits gets its
// exit code. The runs here have no package, so they end at once with a message and a known code.
//
// A run "from a console" is started by this program itself, started again as a console host: with a new
// console of its own it starts the installer without standard handles (as a console starts a windowed
// program), waits for it, and writes the exit code and the text of its console screen into a file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <tuple>

namespace {

// The code of a run whose installer has no package (-2), and of a bad value of the second argument.
constexpr DWORD kNoPackage = static_cast<DWORD>(-2);
constexpr DWORD kBadSecondArgument = 2;
constexpr const char* kNoPackageText = "The installer is missing the installer binary";
constexpr const char* kBadSecondArgumentText = "Invalid value set to parameter 2";
constexpr const wchar_t* kHostSwitch = L"--console-host";

std::wstring temporaryFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

std::string fileText(const std::wstring& path) {
    std::string text;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

void writeFile(const std::wstring& path, const std::string& text) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(file);
    }
}

std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Starts `commandLine` and waits for it; its exit code. Its standard output and error go to `output`, its
// input nowhere; with no `output`, it has no standard handles at all.
DWORD runAndWait(const std::wstring& commandLine, HANDLE output = nullptr, DWORD flags = 0) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Explicit handles: else the child would get copies of this program's own.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, flags, nullptr, nullptr, &startup,
                          &process))
        return 0xDEADu;
    const bool ended = ::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended ? code : 0xBADu;
}

// The text of this process's console screen up to its cursor, the lines' trailing blanks dropped.
std::string consoleText() {
    HANDLE screen = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::string text;
    if (screen == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(screen, &info))
        return "(no console)";
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD got = 0;
        ::ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &got);
        line.resize(got);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += narrow(line) + "\n";
    }
    ::CloseHandle(screen);
    return text;
}

// The console host: installer arguments after the report file's path.
int hostConsoleRun(const std::wstring& report, const std::wstring& installerCommandLine) {
    const DWORD code = runAndWait(installerCommandLine);
    writeFile(report, std::to_string(code) + "\n" + consoleText());
    return 0;
}

std::wstring installer(const wchar_t* arguments) {
    return L"\"" + std::wstring(INSTALLER_PROGRAM) + L"\" " + arguments;
}

struct ConsoleRun {
    DWORD code = 0;
    std::string screen;
};

// The installer run from a console of its own: its exit code and what its console shows.
ConsoleRun runFromConsole(const wchar_t* arguments) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring report = temporaryFile(L"installer-console-screen.txt");
    ::DeleteFileW(report.c_str());
    const std::wstring host =
        L"\"" + std::wstring(self) + L"\" " + kHostSwitch + L" \"" + report + L"\" " + installer(arguments);
    ConsoleRun run;
    if (runAndWait(host, nullptr, CREATE_NEW_CONSOLE) != 0)
        return run;
    const std::string text = fileText(report);
    run.code = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
    run.screen = text.substr(text.find('\n') + 1);
    ::DeleteFileW(report.c_str());
    return run;
}

} // namespace

TEST(InstallerConsole, IsAWindowsProgram) {
    HMODULE image = ::LoadLibraryExW(INSTALLER_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr) << ::GetLastError();
    // A data-file mapping's handle is the image's address with its low bits set.
    const auto* base = reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(image) & ~uintptr_t(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    ::FreeLibrary(image);
}

TEST(InstallerConsole, ARunStartedFromAConsoleWritesToThatConsoleAndItsCallerGetsTheCode) {
    for (const auto& [arguments, code, text] : {
             std::tuple{L"-gui=0", kNoPackage, kNoPackageText},                     // through the console interface
             std::tuple{L"-gui=0 -quiet=x", kBadSecondArgument, kBadSecondArgumentText}, // before that exists
             std::tuple{L"-auto", kNoPackage, kNoPackageText},                      // quiet: the caller's console only
         }) {
        const ConsoleRun run = runFromConsole(arguments);
        EXPECT_EQ(run.code, code) << narrow(arguments);
        EXPECT_NE(run.screen.find(text), std::string::npos) << narrow(arguments) << ":\n" << run.screen;
    }
}

TEST(InstallerConsole, ARedirectedRunWritesIntoItsFile) {
    const std::wstring path = temporaryFile(L"installer-console-out.txt");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(runAndWait(installer(L"-gui=0"), file), kNoPackage);
    ::CloseHandle(file);
    EXPECT_NE(fileText(path).find(kNoPackageText), std::string::npos) << fileText(path);
    ::DeleteFileW(path.c_str());
}

TEST(InstallerConsole, ABatchFileWaitsForTheRunAndGetsItsOutputAndItsExitCode) {
    const std::wstring batch = temporaryFile(L"installer-console.bat");
    const std::wstring out = temporaryFile(L"installer-console-batch.txt");
    writeFile(batch, "@\"" + narrow(INSTALLER_PROGRAM) + "\" -gui=0 -quiet=x > \"" + narrow(out) +
                         "\" 2>&1\r\n@exit /b %ERRORLEVEL%\r\n");
    EXPECT_EQ(runAndWait(L"cmd.exe /c \"" + batch + L"\"", nullptr, CREATE_NO_WINDOW), kBadSecondArgument);
    EXPECT_NE(fileText(out).find(kBadSecondArgumentText), std::string::npos) << fileText(out);
    ::DeleteFileW(batch.c_str());
    ::DeleteFileW(out.c_str());
}

int main(int argc, char** argv) {
    // The console host's command line: the switch, the report's path in quotes, the installer's command line.
    const std::wstring line = ::GetCommandLineW();
    if (const size_t at = line.find(kHostSwitch); at != std::wstring::npos) {
        const size_t open = line.find(L'"', at);
        const size_t close = line.find(L'"', open + 1);
        if (open != std::wstring::npos && close != std::wstring::npos && close + 2 <= line.size())
            return hostConsoleRun(line.substr(open + 1, close - open - 1), line.substr(close + 2));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

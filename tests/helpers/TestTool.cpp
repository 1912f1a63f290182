// The test tool: a small program that tests copy into a machine (as C:\Tools\tool.exe, say) and have the
// installer run, so that every way of running a program is tested on a real process. It records how it was
// started, writes what it is asked to, waits for or signals named events, and exits with the code it is given.
//
//   tool.exe [options] [other arguments]      (every argument, options too, is recorded)
// The record's head (arguments, folder, environment, input) is written first; then the steps --stdout,
// --stderr, --signal, --wait, --timeout and --sleep run in the order given, each event step adding its line
// to the record (a signal's line before the event is set); "end" comes last, just before the exit.
//     --record=HOSTPATH   append a record of this run to that host file (see tests/helpers/TestToolRecord.h;
//                         without the option, to the file that TEST_TOOL_RECORD names, when it is set):
//                         "run", "arg=" each argument, "cwd=" the host working folder, "env=" each
//                         variable (sorted), "stdin=" each input line with --stdin, "in=", "out=" and "err="
//                         where the standard streams lead (a host path, "/dev/null", a pipe), "event=" results, "end"
//     --stdin             read standard input to its end into the record
//     --stdout=TEXT       write TEXT and a line end to standard output (repeatable)
//     --stderr=TEXT       write TEXT and a line end to standard error (repeatable)
//     --signal=NAME       set the named event NAME of the machine (repeatable, in order with --wait)
//     --wait=NAME         wait for the named event NAME, at most --timeout milliseconds ("event=NAME timeout")
//     --timeout=MS        the limit of the waits that follow (default 30000)
//     --sleep=MS          sleep that long
//     --exit=N            exit with code N (default 0)
// TEST_TOOL_SLEEP (milliseconds), when set, is slept before the steps: for runs whose arguments a test
// cannot choose, such as a program started with "-stop".
// Named events are those of the machine that TARVO_INSTALLER_MACHINE names (as the installer's own children
// inherit it); without that variable they are refused ("event=NAME no machine"), so that a run with a
// reduced environment never opens a machine of the host's user.
#include "platform/Machine.h"
#include "platform/NamedEvents.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool hasOption(std::string_view argument, std::string_view option) {
    return argument.substr(0, option.size()) == option;
}

std::string valueOf(std::string_view argument, std::string_view option) {
    return std::string(argument.substr(option.size()));
}

bool eventsAvailable() {
    const char* machine = std::getenv("TARVO_INSTALLER_MACHINE");
    return machine && *machine;
}

class Record {
public:
    explicit Record(const std::string& path) : path_(path) {}
    // A line is in the file before anything that follows it happens.
    void line(const std::string& text) {
        if (path_.empty())
            return;
        std::ofstream(path_, std::ios::app) << text << "\n";
    }
    void head(int argc, char** argv, const std::vector<std::string>& input) {
        if (path_.empty())
            return;
        std::ofstream record(path_, std::ios::app);
        record << "run\n";
        for (int i = 1; i < argc; ++i)
            record << "arg=" << argv[i] << "\n";
        std::error_code ignored;
        record << "cwd=" << std::filesystem::current_path(ignored).string() << "\n";
        std::vector<std::string> environment;
        for (char** entry = environ; entry && *entry; ++entry)
            environment.emplace_back(*entry);
        std::sort(environment.begin(), environment.end());
        for (const std::string& entry : environment)
            record << "env=" << entry << "\n";
        for (const std::string& text : input)
            record << "stdin=" << text << "\n";
        // Where the standard streams lead ("/dev/null" when discarded, a pipe, a file).
        record << "in=" << std::filesystem::read_symlink("/proc/self/fd/0", ignored).string() << "\n";
        record << "out=" << std::filesystem::read_symlink("/proc/self/fd/1", ignored).string() << "\n";
        record << "err=" << std::filesystem::read_symlink("/proc/self/fd/2", ignored).string() << "\n";
    }

private:
    std::string path_;
};

void signalEvent(const std::string& name, Record& record) {
    std::unique_ptr<Platform::NamedEvent> event;
    if (!eventsAvailable()) {
        record.line("event=" + name + " no machine");
    } else if (Platform::NamedEvent::create(name, event) != 0) {
        record.line("event=" + name + " failed");
    } else {
        record.line("event=" + name + " set");
        event->set();
    }
}

void waitForEvent(const std::string& name, uint32_t timeout, Record& record) {
    std::unique_ptr<Platform::NamedEvent> event;
    if (!eventsAvailable())
        record.line("event=" + name + " no machine");
    else if (Platform::NamedEvent::create(name, event) != 0)
        record.line("event=" + name + " failed");
    else
        record.line("event=" + name + (event->wait(timeout) == 0 ? " signalled" : " timeout"));
}

} // namespace

int main(int argc, char** argv) {
    std::string recordPath;
    bool readInput = false;
    int exitCode = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (hasOption(argument, "--record="))
            recordPath = valueOf(argument, "--record=");
        else if (argument == "--stdin")
            readInput = true;
        else if (hasOption(argument, "--exit="))
            exitCode = std::atoi(argv[i] + std::strlen("--exit="));
    }
    if (recordPath.empty())
        if (const char* recordFile = std::getenv("TEST_TOOL_RECORD"))
            recordPath = recordFile;
    std::vector<std::string> input;
    if (readInput)
        for (std::string line; std::getline(std::cin, line);)
            input.push_back(line);
    Record record(recordPath);
    record.head(argc, argv, input);

    if (const char* pause = std::getenv("TEST_TOOL_SLEEP"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(pause, nullptr, 10)));
    // The steps, in the order of their options.
    uint32_t timeout = 30000;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (hasOption(argument, "--stdout="))
            std::cout << valueOf(argument, "--stdout=") << "\n" << std::flush;
        else if (hasOption(argument, "--stderr="))
            std::cerr << valueOf(argument, "--stderr=") << "\n" << std::flush;
        else if (hasOption(argument, "--signal="))
            signalEvent(valueOf(argument, "--signal="), record);
        else if (hasOption(argument, "--wait="))
            waitForEvent(valueOf(argument, "--wait="), timeout, record);
        else if (hasOption(argument, "--timeout="))
            timeout = static_cast<uint32_t>(std::strtoul(argv[i] + std::strlen("--timeout="), nullptr, 10));
        else if (hasOption(argument, "--sleep="))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(argv[i] + std::strlen("--sleep="), nullptr, 10)));
    }
    record.line("end");
    return exitCode;
}

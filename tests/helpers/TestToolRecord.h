// For tests that run the test tool (tests/helpers/TestTool.cpp): copying the built tool into a machine under
// a Windows name, and reading back the records of its runs.
//
//   installTestTool(host("drive_c/Tools/tool.exe"));
//   ... run "C:\Tools\tool.exe" "--record=" + recordHost ...
//   const std::vector<ToolRun> runs = readToolRuns(recordHost);
//   EXPECT_EQ(runs[0].arguments[1], "two words");
//
// Test programs get the tool's path as TEST_TOOL_PROGRAM (see CMakeLists.txt).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

struct ToolRun {
    std::vector<std::string> arguments;          // argv[1..], options included
    std::string workingDirectory;                // host form
    std::map<std::string, std::string> environment;
    std::vector<std::string> input;              // lines read with --stdin
    std::string inputSource;                     // where the standard streams led: a host path, "/dev/null", ...
    std::string output;
    std::string errorOutput;
    std::vector<std::string> events;             // "NAME set", "NAME signalled", "NAME timeout", ...
    bool complete = false;                       // the record reached its "end" line
};

// Copies the tool to a host path (its folders made), executable.
inline void installTestTool(const std::string& hostPath) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::filesystem::copy_file(TEST_TOOL_PROGRAM, hostPath, std::filesystem::copy_options::overwrite_existing);
}

// The runs recorded in a file, in the order they were appended; none when it does not exist.
inline std::vector<ToolRun> readToolRuns(const std::string& hostPath) {
    std::vector<ToolRun> runs;
    std::ifstream in(hostPath);
    for (std::string line; std::getline(in, line);) {
        if (line == "run") {
            runs.emplace_back();
            continue;
        }
        if (runs.empty())
            continue;
        ToolRun& run = runs.back();
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "arg")
            run.arguments.push_back(value);
        else if (key == "cwd")
            run.workingDirectory = value;
        else if (key == "env") {
            const size_t split = value.find('=');
            run.environment[value.substr(0, split)] = split == std::string::npos ? "" : value.substr(split + 1);
        } else if (key == "stdin")
            run.input.push_back(value);
        else if (key == "in")
            run.inputSource = value;
        else if (key == "out")
            run.output = value;
        else if (key == "err")
            run.errorOutput = value;
        else if (key == "event")
            run.events.push_back(value);
        else if (key == "end")
            run.complete = true;
    }
    return runs;
}

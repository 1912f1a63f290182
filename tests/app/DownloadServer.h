// A local HTTP server for the download tests, started and stopped by the test: Python's http.server on
// 127.0.0.1 and a free port, serving a host folder. Two additions of its own: a path below "/stall/" sends
// its first kilobyte and then nothing more (a stalled transfer, for aborts), and a request in a proxy's form
// ("GET http://host/path") is answered as the path and recorded in the folder's "proxied.txt".
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Processes.h"

class DownloadServer {
public:
    // `root` is a host folder; the server's own files go to `work` (host) and `workOnMachine` (its Windows
    // form on the current machine).
    DownloadServer(const std::string& root, const std::string& work, const std::string& workOnMachine) {
        const std::string script = work + "/server.py";
        std::ofstream(script) << kScript;
        Platform::ProcessStartInfo start;
        start.commandLine = "python3 -u \"" + script + "\" \"" + root + "\"";
        start.standardOutput = workOnMachine + "\\server-out.txt";
        start.standardError = workOnMachine + "\\server-err.txt";
        start.discardInput = true;
        if (Platform::startProcess(start, process_) != 0) {
            ADD_FAILURE() << "cannot start " << start.commandLine;
            return;
        }
        for (int attempt = 0; attempt < 500 && port_.empty(); ++attempt) {
            std::ifstream in(work + "/server-out.txt");
            std::getline(in, port_);
            if (port_.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(port_.empty()) << "the server did not start";
    }

    ~DownloadServer() {
        if (process_.isStarted()) {
            process_.terminate(0);
            process_.wait(10000);
        }
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + "/" + path; }
    std::string address() const { return "127.0.0.1:" + port_; }

private:
    static constexpr const char* kScript = R"(
import http.server, os, sys, time

root = sys.argv[1]

class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith('http://'):
            with open(os.path.join(root, 'proxied.txt'), 'a') as log:
                log.write(self.path + '\n')
            self.path = '/' + self.path.split('/', 3)[3]
        if self.path.startswith('/stall/'):
            self.send_response(200)
            self.send_header('Content-Length', '1048576')
            self.end_headers()
            self.wfile.write(b'x' * 1024)
            self.wfile.flush()
            time.sleep(30)
            return
        super().do_GET()

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)";

    Platform::Process process_;
    std::string port_;
};

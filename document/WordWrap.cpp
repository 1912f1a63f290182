#include "document/WordWrap.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "document/Utf8Text.h"

namespace {

constexpr int64_t kTabWidth = 8;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A stretch of blanks or of non-blanks within one line.
struct Run {
    size_t begin;
    size_t length;
    int64_t width;
    bool blank;
};

bool isSingleBlank(const Run& run) {
    return run.blank && run.length == 1;
}

void splitRuns(std::string_view line, std::vector<Run>& runs) {
    runs.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const bool blank = isBlank(line[i]);
        if (runs.empty() || runs.back().blank != blank)
            runs.push_back(Run{i, 0, 0, blank});
        Run& run = runs.back();
        ++run.length;
        // A character is one column, however many bytes of UTF-8 it takes.
        if (!isUtf8Continuation(line[i]))
            run.width += line[i] == '\t' ? kTabWidth : 1;
    }
}

class LineWriter {
public:
    LineWriter(std::string_view line, const std::vector<Run>& runs, int64_t width, HeapText& out)
        : line_(line), runs_(runs), width_(width), out_(out) {}

    bool layOut() {
        if (runs_.empty())
            return out_.append("\n", 1);
        size_t next = 0;
        while (next < runs_.size()) {
            const size_t end = fittingEnd(next);
            if (end == next) {
                // A run wider than the whole line stands alone.
                if (!writeRun(runs_[next]) || !out_.append("\n", 1))
                    return false;
                ++next;
                continue;
            }
            if (!(end == runs_.size() ? writeLast(next, end) : writeJustified(next, end)))
                return false;
            next = end;
        }
        return true;
    }

private:
    // The end of the runs from `first` on that fit: runs are taken while the width before each stays
    // within the line, and the one that made it pass is given back.
    size_t fittingEnd(size_t first) const {
        size_t end = first;
        int64_t total = 0;
        while (end < runs_.size() && total <= width_)
            total += runs_[end++].width;
        if (total > width_)
            --end;
        return end;
    }

    bool writeRun(const Run& run) {
        return out_.append(line_.data() + run.begin, static_cast<int64_t>(run.length));
    }

    bool writeLast(size_t first, size_t end) {
        if (isSingleBlank(runs_[first]))
            ++first;
        for (size_t i = first; i < end; ++i) {
            if (!writeRun(runs_[i]))
                return false;
        }
        return out_.append("\n", 1);
    }

    // Writes the runs with the line's slack shared out over the single blanks between them, so that the
    // line ends exactly at the width.
    bool writeJustified(size_t first, size_t end) {
        if (isSingleBlank(runs_[first]))
            ++first;
        if (end - first >= 2 && isSingleBlank(runs_[end - 1]))
            --end;
        int64_t used = 0;
        int64_t gaps = 0;
        for (size_t i = first; i < end; ++i) {
            used += runs_[i].width;
            gaps += isSingleBlank(runs_[i]) ? 1 : 0;
        }
        const int64_t slack = width_ - used;
        int64_t gap = 0;
        int64_t added = 0;
        for (size_t i = first; i < end; ++i) {
            if (!writeRun(runs_[i]))
                return false;
            if (!isSingleBlank(runs_[i]))
                continue;
            ++gap;
            const int64_t target = gap * slack / gaps;
            if (!out_.appendRepeated(' ', target - added))
                return false;
            added = target;
        }
        return out_.append("\n", 1);
    }

    std::string_view line_;
    const std::vector<Run>& runs_;
    int64_t width_;
    HeapText& out_;
};

} // namespace

bool wordWrap(std::string_view text, int32_t width, HeapText& out) {
    if (width < 1)
        return false;
    const int64_t start = std::llround(static_cast<double>(text.size()) * 1.5);
    if (!out.reserve(start < 1 ? 1 : (start > HeapText::kMaxCapacity ? HeapText::kMaxCapacity : start)))
        return false;
    std::vector<Run> runs;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        try {
            splitRuns(line, runs);
        } catch (const std::bad_alloc&) {
            // A line's runs are a failed allocation like any other of the output.
            return false;
        }
        if (!LineWriter(line, runs, width, out).layOut())
            return false;
        lineStart = lineEnd + 1;
    }
    return true;
}

/*
 * Handles the semicolon-separated lists and TAB-separated record texts behind the environment and
 * INI actions. List editing works on plain text and leaves letter case alone, while comparing
 * directories touches the disk by creating and deleting a probe file. Splitting treats a run of
 * TABs as one separator, so an empty field in the middle of a record would vanish on reading;
 * fitsActionLog rejects such records beforehand.
 */
#include "actions/EnvironmentActionsLists.h"

#include <cstring>

#include "actions/ActionLog.h"
#include "platform/File.h"
#include "platform/Files.h"

namespace {

// The same name is used for writing through one path and reading through the other, which is what
// makes the comparison work.
constexpr const char* kProbeName = "test$$$$.$$$file";

// Either kind of slash at the end is accepted as it is. An empty directory gives the bare name,
// without a leading backslash.
std::string joinPath(std::string directory, const char* name) {
    if (!directory.empty() && directory.back() != '\\' && directory.back() != '/')
        directory += '\\';
    return directory + name;
}

bool writeProbe(const std::string& path) {
    Platform::File file;
    if (file.open(path, Platform::FileOpenOptions::writing()) != 0)
        return false;
    uint32_t written = 0;
    return file.write("test", 4, written) == 0 && written == 4;
}

} // namespace

std::string appendToList(const std::string& oldText, const std::string& value) {
    const std::string joined = oldText + ";" + value;
    std::string tidy;
    for (const char c : joined) {
        // Drops a semicolon at the start or after another one. "a;;b" with the value "c" becomes
        // "a;b;c", and an empty old text gives just "c". Items already present are not looked for,
        // so duplicates stay.
        if (c == ';' && (tidy.empty() || tidy.back() == ';'))
            continue;
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ';')
        tidy.pop_back();
    return tidy;
}

bool cutListItem(std::string& list, const std::string& added) {
    std::string item = added;
    // An inserted text ends with ";" and stands first; an appended one stands last.
    const bool inserted = !item.empty() && item.back() == ';';
    while (!item.empty() && item.back() == ';')
        item.pop_back();
    if (item.empty())
        return false;
    // npos stands for "not started yet". An inserted text is searched forwards and an appended one
    // backwards. The test for 0 is needed because from - 1 would wrap round to npos and restart
    // the backward search at the end.
    const auto next = [&](size_t from) {
        if (inserted)
            return from == std::string::npos ? list.find(item) : list.find(item, from + 1);
        if (from == 0)
            return std::string::npos;
        return from == std::string::npos ? list.rfind(item) : list.rfind(item, from - 1);
    };
    for (size_t at = next(std::string::npos); at != std::string::npos; at = next(at)) {
        const size_t end = at + item.size();
        // In "C:\ab;C:\a", cutting "C:\a;" first hits position 0, but the character after it is
        // "b", so the search goes on to position 6, where the item ends with the list.
        if ((at != 0 && list[at - 1] != ';') || (end != list.size() && list[end] != ';'))
            continue;
        // An item with something behind it goes together with the following semicolon; the last
        // item takes the preceding one, so "x;y" without "y" leaves "x". A sole item leaves an
        // empty list.
        if (end < list.size())
            list.erase(at, item.size() + 1);
        else
            list.erase(at == 0 ? 0 : at - 1, item.size() + (at == 0 ? 0 : 1));
        return true;
    }
    return false;
}

bool isSameDirectory(const char* item, const char* directory) {
    if (!item || !directory || !*item || !*directory)
        return false;
    const std::string probe = joinPath(item, kProbeName);
    if (!writeProbe(probe))
        return false;
    Platform::File file;
    const bool same = file.open(joinPath(directory, kProbeName), Platform::FileOpenOptions::reading()) == 0;
    // Closed before the deletion, since an open handle can keep Windows from deleting the file.
    file.close();
    Platform::deleteFile(probe);
    return same;
}

bool listHoldsDirectory(const char* list, const char* directory) {
    if (!list || !directory)
        return false;
    std::string searched = directory;
    // Removes the first and last characters; a lone quote becomes an empty text, which
    // isSameDirectory never matches.
    if (!searched.empty() && searched.front() == '"')
        searched = searched.size() >= 2 ? searched.substr(1, searched.size() - 2) : std::string();
    const char* start = list;
    for (;;) {
        const char* end = std::strchr(start, ';');
        std::string item(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
        std::erase(item, '"');
        if (!item.empty() && isSameDirectory(item.c_str(), searched.c_str()))
            return true;
        if (!end)
            return false;
        start = end + 1;
    }
}

KUtils::ErrorRecord* writeRecordText(KUtils::ErrorRecord*& error, PConsole& sink, const char* kind,
                                     const char* fieldText) {
    const std::vector<std::string> fields = splitRecordFields(fieldText);
    // These pointers refer into fields, which therefore has to stay alive and unchanged until
    // writeRecord returns.
    std::vector<const char*> texts;
    for (const std::string& field : fields)
        texts.push_back(field.c_str());
    return ActionLog::writeRecord(error, sink, kind, texts.data(), texts.size());
}

// A null text gives no fields, an empty one gives a single empty field. "a", two TABs and "b" give
// two fields, while a TAB at the end adds an empty last field.
std::vector<std::string> splitRecordFields(const char* fieldText) {
    std::vector<std::string> fields;
    if (!fieldText)
        return fields;
    const char* start = fieldText;
    for (;;) {
        const char* tab = std::strchr(start, '\t');
        fields.emplace_back(start, tab ? static_cast<size_t>(tab - start) : std::strlen(start));
        if (!tab)
            return fields;
        while (*tab == '\t')
            ++tab;
        start = tab;
    }
}

std::string joinRecordFields(const std::vector<std::string>& fields) {
    std::string record;
    for (size_t index = 0; index < fields.size(); ++index) {
        if (index)
            record += '\t';
        record += fields[index];
    }
    return record;
}

bool fitsActionLog(const char* kind, const std::vector<std::string>& fields) {
    // Counts the whole line: the kind "ENV" with the fields "ab" and "c" takes 3 + 2 + 3 + 2 = 10
    // characters, each field being counted with the TAB before it.
    size_t length = std::strlen(kind) + 2; // and CR LF
    for (size_t index = 0; index < fields.size(); ++index) {
        const std::string& field = fields[index];
        if (!ActionLog::isFieldText(field.c_str()) || (field.empty() && index + 1 < fields.size()))
            return false;
        length += field.size() + 1;
    }
    return length <= ActionLog::kMaxLineLength;
}
